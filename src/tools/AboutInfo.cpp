/*
 * Builds the About box's state lines, each ending in CR LF, and the version line from the build's
 * version numbers.
 */
#include "tools/AboutInfo.h"

namespace tavo {

QString AboutInfoText(const QString& currentFile, bool altered, qint64 length) {
    const QString crlf = QStringLiteral("\r\n");
    // Example: ("a.txt", true, 12) gives "Current File: a.txt", "Altered Status: True" and
    // "Length: 12", each followed by CR LF.
    return QStringLiteral("Current File: ") + currentFile + crlf +
           QStringLiteral("Altered Status: ") +
           (altered ? QStringLiteral("True") : QStringLiteral("False")) + crlf +
           QStringLiteral("Length: ") + QString::number(length) + crlf;
}

QString AboutVersionText() {
    return QStringLiteral("Version %1.%2.%3")
        .arg(TAVO_VERSION_MAJOR)
        .arg(TAVO_VERSION_MINOR)
        .arg(TAVO_VERSION_PATCH);
}

} // namespace tavo
