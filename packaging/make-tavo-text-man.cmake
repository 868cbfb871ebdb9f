# Writes tavo-text.1 from the built program's own --help, so the page lists every command.
# The command list's indents are its markup: 2 starts a synopsis, 4 continues it, 8 is the
# description; each command becomes a tagged paragraph that man fills to the terminal
# (ragged, without hyphens, so that options stay whole).
execute_process(COMMAND "${TAVO_TEXT}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "tavo-text --help failed")
endif()
string(FIND "${help}" "\nOptions of every command:\n" optionsStart)
string(FIND "${help}" "\nCommands:\n" start)
if(start EQUAL -1 OR optionsStart EQUAL -1)
    message(FATAL_ERROR "tavo-text --help lists no commands or no options")
endif()
math(EXPR optionsStart "${optionsStart} + 26")
math(EXPR optionsLength "${start} - ${optionsStart}")
string(SUBSTRING "${help}" ${optionsStart} ${optionsLength} options)
math(EXPR start "${start} + 10")
string(SUBSTRING "${help}" ${start} -1 help)

# The command list's markup as man's: tagged paragraphs, escapes.
function(to_man text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REPLACE "\n        " "\n" text "${text}")
    string(REPLACE "\n    " " " text "${text}")
    # An option and its value stay on one line: "[--size POINTS]".
    string(REGEX REPLACE "\\[([^] \n]*) ([^] \n]*)\\]" "[\\1\\\\ \\2]" text "${text}")
    string(REGEX REPLACE "\n  ([^ \n]+)" "\n.TP\n\\\\fB\\1\\\\fR" text "${text}")
    string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "${text}")
    string(REGEX REPLACE "\n\\\\&\\.TP\n" "\n.TP\n" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
to_man("${options}" options)
to_man("${help}" help)
file(WRITE "${OUTPUT}" ".TH TAVO-TEXT 1 \"December 2026\" \"Tavo ${VERSION}\" \"User Commands\"
.SH NAME
tavo-text \\- Tavo's text transforms on standard input and output
.SH SYNOPSIS
.B tavo-text
.I COMMAND
.RI [ ARGUMENTS ]
.RI [ OPTIONS ]
.RI \"< \" input \" > \" output
.br
.B tavo-text
.BR \\-\\-help \" | \" \\-\\-version
.SH DESCRIPTION
Reads standard input like a file Tavo opens (UTF-8 when valid, otherwise Windows-1252; LF or
CR line breaks become CR LF for the command), runs one command on the whole text and writes
the result to standard output in the input's encoding and line-break style. The options below
name another encoding for the input or the output, or another line-break style; a character
the output encoding cannot hold exits with status 2, naming the character and its line.
Messages go to standard error. A rejected value exits with status 2 and writes nothing to standard output.
.SH OPTIONS
.nh
.ad l${options}.hy
.ad b
.SH COMMANDS
.nh
.ad l${help}.hy
.ad b
.SH SEE ALSO
.BR tavo (1)
")
