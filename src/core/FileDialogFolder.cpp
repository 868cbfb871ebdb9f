#include "core/FileDialogFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tavo {

namespace {

// `folder`, or the nearest folder above it that exists.
QString existing(const QString& folder) {
    QString at = QDir::cleanPath(folder);
    while (!QFileInfo(at).isDir()) {
        const QString up = QFileInfo(at).path();
        if (up == at) break;
        at = up;
    }
    return at;
}

} // namespace

FileDialogFolder::FileDialogFolder(const QString& startFolder)
    : m_start(QDir::cleanPath(QDir(startFolder).absolutePath())) {}

QString FileDialogFolder::folderFor(const QString& proposedName) const {
    if (proposedName.contains(QLatin1Char('/'))) {
        // A relative path counts from the folder Tavo was started in, like the command line.
        return existing(QFileInfo(QDir(m_start), proposedName).absolutePath());
    }
    return existing(m_last.isEmpty() ? m_start : m_last);
}

void FileDialogFolder::chosen(const QString& path) {
    if (path.isEmpty()) return;
    m_last = QFileInfo(QDir(m_start), path).absolutePath();
}

} // namespace tavo
