#include "shell/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tavo {

namespace {

// Writes a complete copy or nothing, so an interrupted start never leaves a cut-off
// file behind that later starts would keep.
bool copyWhole(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = source.read(buffer, sizeof buffer);
        if (read < 0) {
            target.cancelWriting();
            break;
        }
        if (read == 0) break;
        if (target.write(buffer, read) != read) {
            target.cancelWriting();
            break;
        }
    }
    return target.commit();
}

} // namespace

QStringList DefaultsFolderCandidates() {
    // An installed program finds its data beside itself, wherever its prefix is; a program
    // in the build tree takes the source folder's and the files made at build time.
    QStringList candidates;
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty())
        candidates.append(QDir::cleanPath(exeDir + QStringLiteral("/../share/tavo")));
    candidates << QStringLiteral(TAVO_SOURCE_DATADIR) << QStringLiteral(TAVO_BUILD_DATADIR)
               << QStringLiteral(TAVO_INSTALL_DATADIR);
    return candidates;
}

QString FindDefaultsFolder(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) return candidate;
    }
    return {};
}

QString FindDefaultFile(const QString& name, const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty()) continue;
        const QString path = QDir(candidate).filePath(name);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QStringList SeedDataFolder(const QString& defaultsFolder, const QString& dataFolder) {
    QStringList copied;
    if (defaultsFolder.isEmpty() || dataFolder.isEmpty()) return copied;
    const QDir defaults(defaultsFolder);
    const QDir data(dataFolder);
    if (QFileInfo(defaults.absolutePath()) == QFileInfo(data.absolutePath())) return copied;
    const QStringList names = defaults.entryList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& name : names) {
        const QString target = data.filePath(name);
        // exists() follows links; a dangling link is still the user's file.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        if (copyWhole(defaults.filePath(name), target)) copied.append(name);
    }
    return copied;
}

QString PrepareDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    // Every defaults folder there is, in order: a file comes from the first that has it.
    // Running from the build tree, the word list made at build time lies in the build
    // tree's data folder, the other files in the source tree's.
    for (const QString& defaults : DefaultsFolderCandidates()) {
        if (QFileInfo(defaults).isDir()) SeedDataFolder(defaults, folder);
    }
    return folder;
}

QString UserDataFolder() {
    // The same folder as AppDataLocation under Tavo's own names, also from tavo-text,
    // which runs under another name.
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return shared.isEmpty() ? QString() : shared + QStringLiteral("/Oskarn/Tavo");
}

} // namespace tavo
