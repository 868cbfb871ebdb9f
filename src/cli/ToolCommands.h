// tavo-text commands for the tools: the calculator driven by its keys and the date
// formatter.
#pragma once

#include "cli/CliCommand.h"

namespace tavo::cli {

void addToolCommands(CliCommands& commands);

} // namespace tavo::cli
