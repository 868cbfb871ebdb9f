// The folder of Tavo's data files (word list, vulgar-word list, clip libraries): a
// writable per-user folder, seeded with the shipped defaults it does not have yet.
#pragma once

#include <QString>
#include <QStringList>

namespace tavo {

// Where the shipped defaults may be, in this order: the source tree's data
// folder and the build tree's (running from the build tree; the word list is made at
// build time), the installed one, and share/tavo next to the executable's bin folder (a
// relocated install).
QStringList DefaultsFolderCandidates();

// The first of the candidates that exists, "" when none does.
QString FindDefaultsFolder(const QStringList& candidates = DefaultsFolderCandidates());

// The first of the candidates' files called name, "" when none has it.
QString FindDefaultFile(const QString& name,
                        const QStringList& candidates = DefaultsFolderCandidates());

// Copies every file of defaultsFolder that dataFolder lacks; never replaces a file.
// Hidden files are not copied. Returns the names copied.
QStringList SeedDataFolder(const QString& defaultsFolder, const QString& dataFolder);

// Creates the per-user data folder, seeds it from every defaults folder there is and
// returns its path ("" when it cannot be created). The process's working folder is left
// alone.
QString PrepareDataFolder();

// The per-user data folder's path, whatever the running program is called (tavo-text
// uses Tavo's). Not created.
QString UserDataFolder();

} // namespace tavo
