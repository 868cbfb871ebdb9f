// What `tavo-text --help` prints: the usage, then every command's synopsis with its
// description indented on the lines below, all within 80 columns. The manual page is made
// from it, so the indents below are its markup: 2 starts a synopsis, 4 continues one, 8 is
// description.
#pragma once

#include "cli/CliCommand.h"

#include <QString>

namespace tavo::cli {

QString HelpText(const CliCommands& commands);

} // namespace tavo::cli
