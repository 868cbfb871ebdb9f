// The Text menu's transforms as tavo-text commands: each transforms the whole input.
#pragma once

#include "cli/CliCommand.h"

namespace tavo::cli {

void addTextCommands(CliCommands& commands);

} // namespace tavo::cli
