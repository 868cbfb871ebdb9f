// Tavo's entry point: one main window per user; a second start hands its command line
// to the running one and ends without a window.
#include "app/LocalInstanceChannel.h"
#include "app/frmMain.h"
#include "assoc/FreedesktopAssociations.h"
#include "core/EncodingMemory.h"
#include "core/RecoveryStore.h"
#include "core/SessionCommands.h"
#include "shell/CommandLine.h"
#include "shell/DataFolder.h"
#include "shell/MainWindowLogic.h"
#include "shell/ProgramOptions.h"
#include "shell/Registry.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

int main(int argc, char** argv) {
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(TAVO_VERSION_MAJOR)
                                .arg(TAVO_VERSION_MINOR)
                                .arg(TAVO_VERSION_PATCH);
    // The help and the version need no display and never reach a running Tavo: they are
    // answered before the application connects to anything.
    {
        QStringList raw;
        for (int i = 1; i < argc; ++i)
            raw.append(QString::fromLocal8Bit(argv[i]));
        const tavo::ProgramOptions early = tavo::ProgramOptions::parse(raw);
        if (early.action == tavo::ProgramOptions::Action::Help ||
            early.action == tavo::ProgramOptions::Action::Version) {
            const QString text = early.action == tavo::ProgramOptions::Action::Help
                                     ? tavo::ProgramOptions::helpText()
                                     : tavo::ProgramOptions::versionText(version);
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setOrganizationName(QStringLiteral("Oskarn"));
    QApplication::setDesktopFileName(QStringLiteral("tavo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavo.svg")));
    QApplication::setApplicationVersion(version);

    // Qt has taken its own options (-platform, -style…) out of the arguments by now.
    const tavo::ProgramOptions options = tavo::ProgramOptions::parse(app.arguments().mid(1));
    if (options.action == tavo::ProgramOptions::Action::Unknown) {
        std::fputs(options.unknownText().toLocal8Bit().constData(), stderr);
        return 2;
    }
    const QString startFolder = QDir::currentPath();
    const QString commandLine = tavo::CommandLineFromArguments(options.names);

    tavo::LocalInstanceChannel channel;
    bool primary = channel.tryBecomePrimary();
    if (!primary) {
        // The desktop's leave to bring a window to the front (Wayland) goes with the files.
        if (channel.sendToPrimary(
                {startFolder, commandLine, qEnvironmentVariable("XDG_ACTIVATION_TOKEN")}))
            return 0;
        // The running instance could not be reached (it may have just ended): rather than
        // drop this start's files, become the instance, or run on its own.
        primary = channel.tryBecomePrimary();
    }

    const QString dataFolder = tavo::PrepareDataFolder();
    tavo::Registry registry;
    tavo::FreedesktopAssociations associations(
        tavo::FreedesktopAssociations::configHomeFromEnvironment(),
        tavo::FreedesktopAssociations::dataHomeFromEnvironment(),
        QCoreApplication::applicationFilePath());
    tavo::frmMain window(registry);
    window.logic().associations = &associations;
    window.setDataFolder(dataFolder);
    QObject::connect(&channel, &tavo::InstanceChannel::received, &window,
                     [&window](const tavo::HandOff& handOff) { window.receiveHandOff(handOff); });
    // Recovery copies belong to the one instance that holds the lock: copies found by it were
    // left by an instance that is gone, and no other process writes beside its own.
    if (primary) {
        window.logic().recovery.setFolder(tavo::RecoveryStore::defaultFolder());
        // In-place rewrites are announced beside the copies, for the next start to check.
        window.logic().files.setJournalFolder(tavo::RecoveryStore::defaultFolder());
        // The same goes for the list of files to reopen.
        window.logic().session.setFile(tavo::SessionCommands::defaultFile());
        // And the encodings chosen for files.
        window.logic().encodings.memory.setFile(tavo::EncodingMemory::defaultFile());
    }
    window.logic().encodings.memory.load();
    window.startUp(startFolder, commandLine);
    window.show();
    return app.exec();
}
