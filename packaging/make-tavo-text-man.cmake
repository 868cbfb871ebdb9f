# Writes tavo-text.1 from the built program's own --help, so the page lists every command.
execute_process(COMMAND "${TAVO_TEXT}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "tavo-text --help failed")
endif()
string(REGEX REPLACE "\\\\" "\\\\e" help "${help}")
string(REGEX REPLACE "\n\\." "\n\\\\&." help "${help}")
file(WRITE "${OUTPUT}" ".TH TAVO-TEXT 1 \"December 2026\" \"Tavo ${VERSION}\" \"User Commands\"
.SH NAME
tavo-text \\- Tavo's text transforms on standard input and output
.SH SYNOPSIS
.B tavo-text
.I COMMAND
.RI [ ARGUMENTS ]
.RI < input > output
.SH DESCRIPTION
Reads standard input like a file Tavo opens (UTF-8 when valid, otherwise Windows-1252; LF or
CR line breaks become CR LF for the command), runs one command on the whole text and writes
the result to standard output in the input's encoding and line-break style. Messages go to
standard error. A rejected value exits with status 2 and writes nothing to standard output.
.SH COMMANDS
.nf
${help}.fi
.SH SEE ALSO
.BR tavo (1)
")
