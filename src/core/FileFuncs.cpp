/*
 * Splits paths at the last separator and the file name at its first full stop, checks that a name
 * survives encoding both ways, and reads a whole file after checking it is a regular file.
 */
#include "core/FileFuncs.h"

#include "core/UiPort.h"

#include <QFile>
#include <QFileInfo>

namespace tavo {

QString FileNamePart(const QString& path) {
    qsizetype slash = path.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    // On Windows either separator counts, so "C:\\a/b\\c.txt" splits after the last backslash,
    // giving "c.txt".
    slash = qMax(slash, path.lastIndexOf(u'\\'));
#endif
    return slash < 0 ? path : path.mid(slash + 1);
}

QString FileExtension(const QString& path) {
    QString name = FileNamePart(path);
    name.remove(u'"');
    // The first full stop, not the last: ".bashrc" gives "bashrc".
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool IsFaithfulFileName(const QByteArray& bytes) {
    const QString name = QFile::decodeName(bytes);
    return QFile::encodeName(name) == bytes && !name.contains(QChar::ReplacementCharacter);
}

bool IsFaithfulFileName(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    // The text must come back unchanged from encoding and decoding, and the encoded bytes must
    // then pass the byte check, which refuses U+FFFD.
    return QFile::decodeName(bytes) == name && IsFaithfulFileName(bytes);
}

QString UnfaithfulFileNameReason() {
    return QStringLiteral("The name is not valid UTF-8, so Tavo cannot tell this file from "
                          "others: rename the file to open or save it.");
}

QString ReadTextFile(UiPort& ui, const QString& path, TextFormat* format) {
    QString name = path;
    name.remove(u'"');
    // Reset first so that every early return leaves the default format, not a stale one.
    if (format) *format = TextFormat();

    // isFile() follows links and is false for folders and for anything it cannot stat.
    if (!QFileInfo(name).isFile()) {
        ui.messageBox(QStringLiteral("File not found.") + QStringLiteral("\r\n") + name, 64,
                      QString());
        return QString();
    }

    ui.processEvents();
    ui.setBusyCursor(true);
    LoadedText loaded = TextFile::load(name);
    ui.setBusyCursor(false);
    ui.processEvents();

    if (!loaded.ok) return QString();
    if (format) *format = loaded.format;
    return std::move(loaded.text);
}

} // namespace tavo
