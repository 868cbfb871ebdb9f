// tavo-text's spell commands: the misspelled words of a text, and the suggestions for
// one word.
#pragma once

#include "cli/CliCommand.h"

namespace tavo::cli {

void addSpellCommands(CliCommands& commands);

} // namespace tavo::cli
