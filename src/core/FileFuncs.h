// Reading a whole text file for a document and taking names apart: the small helpers every
// file operation uses.
#pragma once

#include "core/TextFile.h"

#include <QString>

namespace tavo {

class UiPort;

// The text after the last folder separator; the whole path when it has none. On Linux that
// is '/' only: a backslash is an ordinary character of a file's name there.
QString FileNamePart(const QString& path);

// The text after the first full stop of the file's name (FileNamePart), double quotes
// removed: "a.tar.gz" gives "tar.gz", a name without a full stop "".
// Folder names never count: on Linux most paths run through hidden or versioned folders.
QString FileExtension(const QString& path);

// Whether a name stands for exactly one file. Qt reads file names as UTF-8 on Linux and puts
// U+FFFD for bytes that are not, so such a name, used again, opens or creates a different
// file. Bytes are checked for coming back unchanged; a name that arrives as text (from a
// dialog, a list, the settings, a second start) is refused when it holds U+FFFD, as it
// cannot be told from a mangled one, or when it cannot be written as a file name at all.
bool IsFaithfulFileName(const QByteArray& bytes);
bool IsFaithfulFileName(const QString& name);
// Why such a name is refused, for the message that names it.
QString UnfaithfulFileNameReason();

// The whole file as the program's text (lines separated by CR LF), and the format it was
// read in when `format` is given. A missing file (a folder counts as missing) shows
// "File not found." and gives ""; other read failures give "" without a message.
QString ReadTextFile(UiPort& ui, const QString& path, TextFormat* format = nullptr);

} // namespace tavo
