// What the File Associations dialog shows and does, without the dialog: the sorted list of
// extensions with their ticks, the built-in entries, adding, deleting, the remembered
// "assoc" text, and applying the ticks through the platform's FileAssociations.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

class FileAssociations;

class AssociationsList {
public:
    struct Entry {
        QString extension;
        bool ticked = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Always listed, and never deleted.
    static const QStringList BuiltIn;

    // Rebuilds the list from the built-in entries and the remembered "assoc" text.
    void open(const QString& assoc);
    const QList<Entry>& entries() const { return m_entries; }
    int indexOf(const QString& extension) const;
    void setTicked(const QString& extension, bool ticked);

    // Ticks the listed extensions among fileType's ";"-separated ones and adds the others
    // unticked, keeping the list sorted. True when one was added; *lastAdded names the
    // last one added.
    bool AddAssociation(const QString& fileType, QString* lastAdded = nullptr);
    // "Add Current": the current document's extension, ticked.
    void addCurrent(const QString& currentFile);
    // "Add New": the user's answer (";"-separated, a leading "." allowed). Returns why the
    // answer was refused ("" when it was taken); a refused answer adds nothing.
    QString addNew(const QString& answer);
    // Why an extension cannot be associated ("" when it can): it is written into a file-name
    // pattern, so pattern characters, white space and control characters are refused.
    static QString refusal(const QString& extension);
    bool canDelete(const QString& extension) const;
    // Removes an entry that canDelete allows, releasing its association where this program
    // holds it and no ticked entry shares it. Returns the failure to show, "" when none.
    QString remove(const QString& extension, FileAssociations& platform);

    // ";" + each ticked extension + ";" in list order, lower case; ";" when none.
    QString assocText() const;

    // Associates the ticked entries and releases the unticked ones this program holds, unless
    // a ticked entry shares the association (htm and html are both text/html).
    // Returns the failures, one line each (empty when everything worked).
    QStringList apply(FileAssociations& platform, const QString& programPath) const;

    // The extension "Add Current" takes from a path ("" when its name has none).
    static QString extensionOf(const QString& path);

private:
    bool tickedEntryShares(const QString& association, FileAssociations& platform) const;

    QList<Entry> m_entries;
};

} // namespace tavo
