// tavo-text pdf: the PDF writer on standard input.
#pragma once

#include "cli/CliCommand.h"

namespace tavo::cli {

void addPdfCommands(CliCommands& commands);

} // namespace tavo::cli
