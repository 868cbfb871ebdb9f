// Tavo's entry point: one main window per user; a second start hands its command line
// to the running one and ends without a window.
#include "app/LocalInstanceChannel.h"
#include "app/frmMain.h"
#include "shell/CommandLine.h"
#include "shell/DataFolder.h"
#include "shell/Registry.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavo"));
    QApplication::setOrganizationName(QStringLiteral("Oskarn"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(TAVO_VERSION_MAJOR)
                                            .arg(TAVO_VERSION_MINOR)
                                            .arg(TAVO_VERSION_PATCH));

    const QString startFolder = QDir::currentPath();
    const QString commandLine = tavo::CommandLineFromArguments(app.arguments().mid(1));

    tavo::LocalInstanceChannel channel;
    if (!channel.tryBecomePrimary()) {
        // Failures are ignored: the second start ends in every case.
        channel.sendToPrimary({startFolder, commandLine});
        return 0;
    }

    const QString dataFolder = tavo::PrepareDataFolder();
    tavo::Registry registry;
    tavo::frmMain window(registry);
    window.setDataFolder(dataFolder);
    QObject::connect(&channel, &tavo::InstanceChannel::received, &window,
                     [&window](const tavo::HandOff& handOff) { window.receiveHandOff(handOff); });
    window.startUp(startFolder, commandLine);
    window.show();
    return app.exec();
}
