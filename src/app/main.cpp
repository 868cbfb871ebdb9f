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
#include "shell/Registry.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setOrganizationName(QStringLiteral("Oskarn"));
    QApplication::setDesktopFileName(QStringLiteral("tavo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tavo.svg")));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(TAVO_VERSION_MAJOR)
                                            .arg(TAVO_VERSION_MINOR)
                                            .arg(TAVO_VERSION_PATCH));

    const QString startFolder = QDir::currentPath();
    const QString commandLine = tavo::CommandLineFromArguments(app.arguments().mid(1));

    tavo::LocalInstanceChannel channel;
    bool primary = channel.tryBecomePrimary();
    if (!primary) {
        if (channel.sendToPrimary({startFolder, commandLine})) return 0;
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
