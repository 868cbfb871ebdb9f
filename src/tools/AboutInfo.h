// Texts of the About box that depend on the program's state or build.
#pragma once

#include <QString>

namespace tavo {

// "Current File: <file>" CR LF "Altered Status: True|False" CR LF "Length: <n>" CR LF
QString AboutInfoText(const QString& currentFile, bool altered, qint64 length);
// "Version major.minor.patch" of this build.
QString AboutVersionText();

} // namespace tavo
