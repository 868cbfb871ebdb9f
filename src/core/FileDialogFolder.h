// Where Tavo's file dialogs open. The process's working folder never changes (relative
// names resolve against it), so the dialogs keep a folder of their own: the folder Tavo
// was started in at first, then the folder of the last file chosen in any of them.
#pragma once

#include <QString>

namespace tavo {

class FileDialogFolder {
public:
    explicit FileDialogFolder(const QString& startFolder);

    // The folder for a dialog proposing `proposedName`: that name's folder when it names one
    // (a save of a file that has a path), else the last chosen folder, else the start
    // folder. A folder removed since gives way to the nearest one above it that exists.
    QString folderFor(const QString& proposedName = QString()) const;
    // A file was chosen in one of the dialogs: the next one starts in its folder.
    void chosen(const QString& path);

    QString startFolder() const { return m_start; }
    QString lastFolder() const { return m_last; }

private:
    QString m_start;
    QString m_last;
};

} // namespace tavo
