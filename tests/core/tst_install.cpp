// The installed tree, as `cmake --install` lays it out under a temporary prefix, and the
// Debian package built from it: programs, data files, desktop entry, icon, MIME package and
// manual pages, with the desktop entry passing desktop-file-validate.
#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int code = -1;
    QByteArray out;
};

Run run(const QString& program, const QStringList& args, int timeoutMs = 240000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAll();
    return r;
}

const QStringList InstalledFiles = {
    "bin/tavo",
    "bin/tavo-text",
    "share/applications/tavo.desktop",
    "share/icons/hicolor/scalable/apps/tavo.svg",
    "share/mime/packages/tavo.xml",
    "share/man/man1/tavo.1",
    "share/man/man1/tavo-text.1",
};

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void installIntoTemporaryPrefix() {
        QTemporaryDir prefix;
        const Run install = run("cmake", {"--install", TAVO_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(install.code == 0, install.out.constData());
        for (const QString& file : InstalledFiles)
            QVERIFY2(QFileInfo(prefix.filePath(file)).isFile(), qPrintable(file));
        QVERIFY(QFileInfo(prefix.filePath("bin/tavo")).isExecutable());

        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (validate.isEmpty()) QSKIP("desktop-file-validate (desktop-file-utils) is missing");
        const Run valid = run(validate, {prefix.filePath("share/applications/tavo.desktop")});
        QVERIFY2(valid.code == 0 && valid.out.trimmed().isEmpty(), valid.out.constData());

        // The installed command runs from its new place, and its manual lists its commands.
        const Run version = run(prefix.filePath("bin/tavo-text"), {"--version"});
        QCOMPARE(version.code, 0);
        QFile man(prefix.filePath("share/man/man1/tavo-text.1"));
        QVERIFY(man.open(QIODevice::ReadOnly));
        const QByteArray page = man.readAll();
        QVERIFY(page.startsWith(".TH TAVO-TEXT 1"));
        QVERIFY(page.contains(".TP\n\\fBpass\\fR\nwrites the input unchanged"));
    }

    void debianPackage() {
        if (QStandardPaths::findExecutable("cpack").isEmpty() ||
            QStandardPaths::findExecutable("dpkg-deb").isEmpty())
            QSKIP("cpack or dpkg-deb is missing");
        QTemporaryDir out;
        const Run pack =
            run("cpack", {"-G", "DEB", "--config", QString(TAVO_BUILD_DIR) + "/CPackConfig.cmake",
                          "-B", out.path()});
        QVERIFY2(pack.code == 0, pack.out.constData());
        const QStringList debs = QDir(out.path()).entryList({"*.deb"}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.first());
        const Run contents = run("dpkg-deb", {"--contents", deb});
        QCOMPARE(contents.code, 0);
        for (const QString& file : InstalledFiles)
            QVERIFY2(contents.out.contains(("./usr/" + file).toUtf8()), qPrintable(file));
        const Run depends = run("dpkg-deb", {"--field", deb, "Depends"});
        QVERIFY(depends.out.contains("libqt6widgets6"));
        QVERIFY(depends.out.contains("libqscintilla2-qt6"));
        QVERIFY(depends.out.contains("libqt6svg6"));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
