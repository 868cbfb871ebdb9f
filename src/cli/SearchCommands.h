// tavo-text commands of the search: replace-all.
#pragma once

#include "cli/CliCommand.h"

namespace tavo::cli {

void addSearchCommands(CliCommands& commands);

} // namespace tavo::cli
