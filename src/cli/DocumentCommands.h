// tavo-text commands for HTML, numbers in words, readability and the keyphrase cipher.
#pragma once

#include "cli/CliCommand.h"

namespace tavo::cli {

void addDocumentCommands(CliCommands& commands);

} // namespace tavo::cli
