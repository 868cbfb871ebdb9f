# Writes tavo-text.1 from the built program's own --help, so the page lists every command.
# The command list's indents are its markup: 2 starts a synopsis, 4 continues it, 8 is the
# description; each command becomes a tagged paragraph that man fills to the terminal
# (ragged, without hyphens, so that options stay whole).
execute_process(COMMAND "${TAVO_TEXT}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "tavo-text --help failed")
endif()
string(FIND "${help}" "\nCommands:\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "tavo-text --help lists no commands")
endif()
math(EXPR start "${start} + 10")
string(SUBSTRING "${help}" ${start} -1 help)
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REPLACE "\n        " "\n" help "${help}")
string(REPLACE "\n    " " " help "${help}")
# An option and its value stay on one line: "[--size POINTS]".
string(REGEX REPLACE "\\[([^] \n]*) ([^] \n]*)\\]" "[\\1\\\\ \\2]" help "${help}")
string(REGEX REPLACE "\n  ([^ \n]+)" "\n.TP\n\\\\fB\\1\\\\fR" help "${help}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
string(REGEX REPLACE "\n\\\\&\\.TP\n" "\n.TP\n" help "${help}")
file(WRITE "${OUTPUT}" ".TH TAVO-TEXT 1 \"December 2026\" \"Tavo ${VERSION}\" \"User Commands\"
.SH NAME
tavo-text \\- Tavo's text transforms on standard input and output
.SH SYNOPSIS
.B tavo-text
.I COMMAND
.RI [ ARGUMENTS ]
.RI \"< \" input \" > \" output
.br
.B tavo-text
.BR \\-\\-help \" | \" \\-\\-version
.SH DESCRIPTION
Reads standard input like a file Tavo opens (UTF-8 when valid, otherwise Windows-1252; LF or
CR line breaks become CR LF for the command), runs one command on the whole text and writes
the result to standard output in the input's encoding and line-break style. Messages go to
standard error. A rejected value exits with status 2 and writes nothing to standard output.
.SH COMMANDS
.nh
.ad l${help}.hy
.ad b
.SH SEE ALSO
.BR tavo (1)
")
