/*
 * Carries out file associations on the freedesktop standards by keeping three files under the
 * user's folders: a shared-mime-info package under dataHome, a desktop entry under
 * dataHome/applications, and mimeapps.list under configHome. AssociateExtension finds the MIME
 * type for an extension and adds it to the package when it is one of Tavo's own types. It then
 * makes sure a desktop entry exists, and lets MimeAppsList put DesktopId first for that type;
 * removeAssociation only edits mimeapps.list. Each file is written only when its new bytes differ
 * from what is there, and every failing step records its message through fail for lastError.
 */
#include "assoc/FreedesktopAssociations.h"

#include "assoc/AssociationsList.h"
#include "assoc/MimeAppsList.h"
#include "core/SafeFile.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tavo {

namespace {

// Every type Tavo makes up for an extension starts with this, which is how isOwnType tells them
// apart; FileListType does not start with it and is checked on its own.
const QString OwnTypePrefix = QStringLiteral("text/x-tavo-ext-");

// Example: " .TXT " becomes "txt", while "..txt" becomes ".txt", since only one leading dot is
// removed.
QString normalised(QString extension) {
    extension = extension.trimmed().toLower();
    if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
    return extension;
}

// An unset, empty or relative variable falls back to the folder below home, so XDG_CONFIG_HOME
// unset gives home + "/.config".
QString envFolder(const char* name, const QString& fallbackBelowHome) {
    const QString value = qEnvironmentVariable(name);
    // The standard ignores relative values.
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return value;
    return QDir::home().filePath(fallbackBelowHome);
}

// The own types listed in an existing package, so that writing one keeps the others.
QList<OwnMimeType> readPackage(const QByteArray& xml) {
    QList<OwnMimeType> types;
    QXmlStreamReader reader(xml);
    // Comment and glob are filled in as their elements come, and the type is kept at its end tag;
    // each new mime-type element starts again from an empty comment and glob. A parse error makes
    // atEnd true, so the types read up to that point are returned.
    OwnMimeType current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("mime-type"))
                current = {reader.attributes().value(QLatin1String("type")).toString(), {}, {}};
            else if (reader.name() == QLatin1String("comment"))
                current.comment = reader.readElementText();
            else if (reader.name() == QLatin1String("glob"))
                current.glob = reader.attributes().value(QLatin1String("pattern")).toString();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("mime-type")) {
            // A mime-type element without a type attribute is dropped.
            if (!current.type.isEmpty()) types.append(current);
        }
    }
    return types;
}

FileResult readIfThere(const QString& path) {
    // A missing file counts as read with no bytes, so callers treat it like an empty one; a
    // dangling symlink is not missing here and goes to SafeFile::read.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        FileResult none;
        none.ok = true;
        return none;
    }
    return SafeFile::read(path);
}

} // namespace

FreedesktopAssociations::FreedesktopAssociations(QString configHome, QString dataHome,
                                                 QString programPath)
    : m_configHome(std::move(configHome)), m_dataHome(std::move(dataHome)),
      m_programPath(std::move(programPath)) {}

QString FreedesktopAssociations::configHomeFromEnvironment() {
    return envFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString FreedesktopAssociations::dataHomeFromEnvironment() {
    return envFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString FreedesktopAssociations::mimeAppsPath() const {
    return QDir(m_configHome).filePath(QStringLiteral("mimeapps.list"));
}

// One package file holds all of Tavo's own types; ensureOwnType rewrites it whole each time it
// changes.
QString FreedesktopAssociations::mimePackagePath() const {
    return QDir(m_dataHome).filePath(QStringLiteral("mime/packages/tavo.xml"));
}

// Written only when no system data folder has the desktop entry already.
QString FreedesktopAssociations::userDesktopEntryPath() const {
    return QDir(m_dataHome).filePath(QStringLiteral("applications/") + DesktopId);
}

// "tavo" gives FileListType before the database is asked; otherwise the first type the database
// matches that is not the default type wins, and an extension it does not know falls through to an
// own type.
QString FreedesktopAssociations::mimeTypeFor(const QString& extension) {
    const QString ext = normalised(extension);
    if (ext == QLatin1String("tavo")) return FileListType;
    const QList<QMimeType> known = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + ext);
    for (const QMimeType& type : known)
        if (!type.isDefault()) return type.name();
    // A name of our own that is a valid MIME type name whatever the extension holds, and
    // one per extension: "_" starts an escape, so "a_b" and "a b" stay apart.
    QString own = OwnTypePrefix;
    // Example: "a b" gives text/x-tavo-ext-a_0020b and "a_b" gives text/x-tavo-ext-a_005fb,
    // because "_" itself is escaped.
    for (const QChar c : ext) {
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('+') ||
            c == QLatin1Char('-') || c == QLatin1Char('.'))
            own += c;
        else
            own += QStringLiteral("_%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return own;
}

bool FreedesktopAssociations::isOwnType(const QString& type) {
    return type == FileListType || type.startsWith(OwnTypePrefix);
}

// The file-list type always comes first with its fixed comment and glob, and a FileListType among
// extraTypes is skipped so it is not listed twice. The same types always give the same bytes,
// which lets ensureOwnType skip a write when nothing changed.
QByteArray FreedesktopAssociations::mimePackage(const QList<OwnMimeType>& extraTypes) {
    QList<OwnMimeType> types{
        {FileListType, QStringLiteral("Tavo Batch"), QStringLiteral("*.tavo")}};
    for (const OwnMimeType& t : extraTypes)
        if (t.type != FileListType) types.append(t);
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    for (const OwnMimeType& t : types) {
        w.writeStartElement(QStringLiteral("mime-type"));
        w.writeAttribute(QStringLiteral("type"), t.type);
        w.writeEmptyElement(QStringLiteral("sub-class-of"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
        w.writeTextElement(QStringLiteral("comment"), t.comment);
        w.writeEmptyElement(QStringLiteral("glob"));
        w.writeAttribute(QStringLiteral("pattern"), t.glob);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

QByteArray FreedesktopAssociations::desktopEntry(const QString& exec,
                                                 const QStringList& mimeTypes) {
    // An argument holding a reserved character is quoted, with " ` $ \ escaped inside the
    // quotes; "%" starts a field code everywhere, so it is doubled. Then the value itself is
    // a string, whose own escapes double the backslashes again.
    static const QString Reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    QString arg;
    // An empty path is still written, as "", so Exec keeps its argument.
    bool quote = exec.isEmpty();
    // Example: "/opt/my app/tavo" is written as "/opt/my app/tavo" in quotes; a single backslash
    // in a path becomes two inside the quotes and four in the written line.
    for (const QChar c : exec) {
        quote = quote || Reserved.contains(c);
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        // So "/tmp/50%x" is not read as holding a field code.
        arg += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
    }
    if (quote) arg = QLatin1Char('"') + arg + QLatin1Char('"');
    QString quoted;
    for (const QChar c : arg) {
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            quoted += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            quoted += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            quoted += QStringLiteral("\\r");
        else
            quoted += c;
    }
    // The two-argument arg replaces %1 and %2 in one pass, so "%" sequences in the path are not
    // replaced again. With {FileListType} the line reads MimeType=text/x-tavo-file-list;.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tavo\n"
                          "GenericName=Text Editor\n"
                          "Comment=Edit plain text files in tabs\n"
                          "Exec=%1 %F\n"
                          "Icon=tavo\n"
                          "Terminal=false\n"
                          "StartupNotify=true\n"
                          "StartupWMClass=Tavo\n"
                          "Categories=Utility;TextEditor;\n"
                          "MimeType=%2;\n"
                          "Keywords=text;editor;plain;notes;\n")
        .arg(quoted, mimeTypes.join(QLatin1Char(';')))
        .toUtf8();
}

// Always returns false, so callers can return fail(...) directly; the message is never cleared on
// success and stays until the next failure.
bool FreedesktopAssociations::fail(const QString& what) {
    m_error = what;
    return false;
}

// A type already listed keeps its old comment and glob; only an unlisted one is added with the
// given ones.
bool FreedesktopAssociations::ensureOwnType(const QString& type, const QString& comment,
                                            const QString& glob) {
    const QString path = mimePackagePath();
    const FileResult old = readIfThere(path);
    if (!old.ok) return fail(path + QStringLiteral(": ") + old.error);
    QList<OwnMimeType> types = readPackage(old.bytes);
    bool listed = false;
    for (const OwnMimeType& t : types)
        listed = listed || t.type == type;
    if (!listed) types.append({type, comment, glob});
    const QByteArray xml = mimePackage(types);
    if (xml == old.bytes) return true; // nothing to do at most starts
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(path + QStringLiteral(": the folder cannot be created."));
    const SaveResult written = TextFile::writeBytes(path, xml);
    if (!written.ok) return fail(path + QStringLiteral(": ") + written.error);
    // Rebuilding the MIME cache can take a while: never make the window wait for it.
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Without update-mime-database the package is still written and the call still returns true.
    if (!update.isEmpty())
        QProcess::startDetached(update, {QDir(m_dataHome).filePath(QStringLiteral("mime"))});
    return true;
}

bool FreedesktopAssociations::ensureDesktopEntry() {
    // A tavo.desktop in any XDG_DATA_DIRS folder, or in /usr/local/share or /usr/share when that
    // variable is empty or unset, is enough and nothing is written.
    QStringList systemFolders =
        qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (systemFolders.isEmpty())
        systemFolders = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString& folder : systemFolders)
        if (QFileInfo::exists(folder + QStringLiteral("/applications/") + DesktopId)) return true;
    const QString path = userDesktopEntryPath();
    // Offered for the file-list type alone: this entry exists only because Tavo is not
    // installed, and claiming text/plain here would make it every text file's fallback
    // program without the user asking. Ticked types are named in mimeapps.list.
    const QByteArray entry = desktopEntry(m_programPath, {FileListType});
    const FileResult old = readIfThere(path);
    // An existing entry that cannot be read is treated as different and rewritten.
    if (old.ok && old.bytes == entry) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(path + QStringLiteral(": the folder cannot be created."));
    const SaveResult written = TextFile::writeBytes(path, entry);
    return written.ok || fail(path + QStringLiteral(": ") + written.error);
}

// A file MimeAppsList cannot parse is refused rather than rewritten. When associate or dissociate
// reports no change nothing is written, so removing from an absent file leaves it absent.
bool FreedesktopAssociations::editMimeApps(const QString& mimeType, bool associate) {
    const QString path = mimeAppsPath();
    const FileResult old = readIfThere(path);
    if (!old.ok) return fail(path + QStringLiteral(": ") + old.error);
    MimeAppsList list(old.bytes);
    if (!list.isValid())
        return fail(path + QStringLiteral(": the file is not in the expected form and was left "
                                          "as it is."));
    const bool changed =
        associate ? list.associate(mimeType, DesktopId) : list.dissociate(mimeType, DesktopId);
    if (!changed) return true;
    if (!QDir().mkpath(m_configHome))
        return fail(path + QStringLiteral(": the folder cannot be created."));
    const SaveResult written = TextFile::writeBytes(path, list.toBytes());
    return written.ok || fail(path + QStringLiteral(": ") + written.error);
}

// The steps run in order: the own type goes into the package and the desktop entry is made before
// mimeapps.list names DesktopId for the type. The first failing step stops the rest and leaves
// lastError set.
bool FreedesktopAssociations::AssociateExtension(const QString& extension, const QString& className,
                                                 const QString& description,
                                                 const QString& programPath, const QString& icon) {
    Q_UNUSED(icon); // the desktop entry names Tavo's own icon
    // A non-empty path replaces the one from the constructor and is kept for later calls, so the
    // desktop entry starts that program.
    if (!programPath.isEmpty()) m_programPath = programPath;
    const QString ext = normalised(extension);
    if (ext.isEmpty()) return fail(QStringLiteral("No extension given."));
    // The extension becomes a glob in the MIME database: a pattern there would claim files
    // of every other type.
    if (const QString refused = AssociationsList::refusal(ext); !refused.isEmpty())
        return fail(refused);
    // className "TavoBatch" picks the file-list type whatever the extension. Only own types go
    // into the package, with description as the comment: an unknown "foo" gives
    // text/x-tavo-ext-foo with glob *.foo.
    const QString type = className == QLatin1String("TavoBatch") ? FileListType : mimeTypeFor(ext);
    if (isOwnType(type) && !ensureOwnType(type, description, QStringLiteral("*.") + ext))
        return false;
    return ensureDesktopEntry() && editMimeApps(type, true);
}

// True only when the first Default Applications entry for the type is DesktopId; an unreadable
// file counts as not associated, and extensions sharing a type answer alike.
bool FreedesktopAssociations::isAssociated(const QString& extension) {
    const FileResult old = readIfThere(mimeAppsPath());
    return old.ok &&
           MimeAppsList(old.bytes).defaultApplication(mimeTypeFor(extension)) == DesktopId;
}

// Only mimeapps.list is edited: the own type stays in the package, the desktop entry stays, and
// other applications listed for the type are kept.
bool FreedesktopAssociations::removeAssociation(const QString& extension) {
    return editMimeApps(mimeTypeFor(extension), false);
}

} // namespace tavo
