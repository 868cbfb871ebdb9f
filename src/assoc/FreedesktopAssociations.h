// File associations on the freedesktop standards: the user's mimeapps.list names Tavo's
// desktop entry as the default application of a MIME type; extensions without a MIME type
// of their own, and the file-list type, get one in Tavo's shared-mime-info package.
#pragma once

#include "assoc/FileAssociations.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

struct OwnMimeType {
    QString type;    // "text/x-tavo-file-list"
    QString comment; // "Tavo Batch"
    QString glob;    // "*.tavo"
};

class FreedesktopAssociations : public FileAssociations {
public:
    static inline const QString DesktopId = QStringLiteral("tavo.desktop");
    static inline const QString FileListType = QStringLiteral("text/x-tavo-file-list");

    // configHome / dataHome: $XDG_CONFIG_HOME and $XDG_DATA_HOME (tests pass temporary ones).
    // programPath: the tavo executable the user's own desktop entry starts.
    FreedesktopAssociations(QString configHome, QString dataHome, QString programPath);
    // The user's folders from the environment.
    static QString configHomeFromEnvironment();
    static QString dataHomeFromEnvironment();

    bool AssociateExtension(const QString& extension, const QString& className,
                            const QString& description, const QString& programPath,
                            const QString& icon) override;
    QString associationOf(const QString& extension) override { return mimeTypeFor(extension); }
    bool isAssociated(const QString& extension) override;
    bool removeAssociation(const QString& extension) override;
    QString lastError() const override { return m_error; }

    // The MIME type an extension stands for: the one the MIME database knows for it, else
    // one of our own ("text/x-tavo-ext-" + the extension, every character outside a-z 0-9
    // + - . written as "_" and four hex digits, so that no two extensions share one).
    static QString mimeTypeFor(const QString& extension);
    static bool isOwnType(const QString& type);

    // Tavo's shared-mime-info package: the file-list type and the given own types.
    static QByteArray mimePackage(const QList<OwnMimeType>& extraTypes);
    // Tavo's desktop entry, starting `exec` (the program's path, or "tavo" when installed),
    // offered for the given MIME types.
    static QByteArray desktopEntry(const QString& exec, const QStringList& mimeTypes);

    QString mimeAppsPath() const;
    QString mimePackagePath() const;
    QString userDesktopEntryPath() const;

private:
    bool editMimeApps(const QString& mimeType, bool associate);
    bool ensureOwnType(const QString& type, const QString& comment, const QString& glob);
    bool ensureDesktopEntry();
    bool fail(const QString& what);

    QString m_configHome;
    QString m_dataHome;
    QString m_programPath;
    QString m_error;
};

} // namespace tavo
