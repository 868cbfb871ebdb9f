// The installed tree, as `cmake --install` lays it out under a temporary prefix, and the
// Debian package built from it: programs, data files, desktop entry, software-centre
// metadata, icon, MIME package, compressed manual pages, copyright file and changelog, with
// the desktop entry passing desktop-file-validate, the metadata appstreamcli and the package
// lintian without errors.
#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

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
    "share/metainfo/org.oskarn.tavo.metainfo.xml",
    "share/icons/hicolor/scalable/apps/tavo.svg",
    "share/mime/packages/tavo.xml",
    "share/man/man1/tavo.1.gz",
    "share/man/man1/tavo-text.1.gz",
    "share/doc/tavo/copyright",
    "share/doc/tavo/changelog.gz",
};

// What a gzip file holds, or an empty array when it is not one.
QByteArray gunzip(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(2).startsWith("\x1f\x8b")) return {};
    const Run unpacked = run("gzip", {"-dc", path});
    return unpacked.code == 0 ? unpacked.out : QByteArray();
}

// The texts of every element with this name in an XML file, in order.
QStringList elementTexts(const QString& path, const QString& name) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    return texts;
}

// The items of a desktop entry's list key ("a;b;").
QStringList desktopList(const QString& path, const QByteArray& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1)).split(';', Qt::SkipEmptyParts);
    return {};
}

QByteArray field(const QString& deb, const QString& name) {
    return run("dpkg-deb", {"--field", deb, name}).out.trimmed();
}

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
        const QByteArray page = gunzip(prefix.filePath("share/man/man1/tavo-text.1.gz"));
        QVERIFY(page.startsWith(".TH TAVO-TEXT 1"));
        QVERIFY(page.contains(".TP\n\\fBpass\\fR\nwrites the input unchanged"));
    }

    // The software-centre metadata: valid, and about the installed desktop entry, which keeps
    // its name (users' mimeapps.list lines name it).
    void metainfoDescribesTheDesktopEntry() {
        QTemporaryDir prefix;
        const Run install = run("cmake", {"--install", TAVO_BUILD_DIR, "--prefix", prefix.path()});
        QVERIFY2(install.code == 0, install.out.constData());
        const QString metainfo = prefix.filePath("share/metainfo/org.oskarn.tavo.metainfo.xml");
        const QString desktop = prefix.filePath("share/applications/tavo.desktop");
        QCOMPARE(elementTexts(metainfo, "id"), QStringList{"org.oskarn.tavo"});
        QCOMPARE(elementTexts(metainfo, "launchable"), QStringList{"tavo.desktop"});
        QCOMPARE(elementTexts(metainfo, "mediatype"), desktopList(desktop, "MimeType"));
        QCOMPARE(elementTexts(metainfo, "category"), desktopList(desktop, "Categories"));
        QCOMPARE(elementTexts(metainfo, "project_license"), QStringList{"GPL-3.0-or-later"});
        QVERIFY(!elementTexts(metainfo, "summary").value(0).isEmpty());
        QVERIFY(elementTexts(metainfo, "description").value(0).size() > 100);
        QVERIFY(elementTexts(metainfo, "image").value(0).startsWith("https://"));

        const QString appstream = QStandardPaths::findExecutable("appstreamcli");
        if (appstream.isEmpty()) QSKIP("appstreamcli (appstream) is missing");
        const Run checked = run(appstream, {"validate", "--no-net", metainfo});
        QVERIFY2(checked.code == 0, checked.out.constData());
        QVERIFY2(!checked.out.contains("E: "), checked.out.constData());
    }

    void debianPackage() {
        if (!buildPackage()) return;
        const Run contents = run("dpkg-deb", {"--contents", deb});
        QCOMPARE(contents.code, 0);
        for (const QString& file : InstalledFiles)
            QVERIFY2(contents.out.contains(("./usr/" + file).toUtf8()), qPrintable(file));
        const Run depends = run("dpkg-deb", {"--field", deb, "Depends"});
        QVERIFY(depends.out.contains("libqt6widgets6"));
        QVERIFY(depends.out.contains("libqscintilla2-qt6"));
        QVERIFY(depends.out.contains("libqt6svg6"));
        // Without it a Wayland desktop runs Tavo through XWayland, where a second start
        // cannot bring the window to the front.
        const Run recommends = run("dpkg-deb", {"--field", deb, "Recommends"});
        QVERIFY2(recommends.out.contains("qt6-wayland"), recommends.out.constData());
        // Save As PDF's fonts: the subsetter, and faces for text beyond Windows-1252.
        QVERIFY(depends.out.contains("libharfbuzz-subset0"));
        QVERIFY(depends.out.contains("libfontconfig1"));
        QVERIFY(depends.out.contains("fonts-dejavu-core"));
        QVERIFY(run("dpkg-deb", {"--field", deb, "Suggests"}).out.contains("fonts-droid-fallback"));
    }

    // The build keeps its debug information; the package must not: the programs went in with
    // it, 50 MB installed.
    void debianPackageIsStripped_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("tavo") << "usr/bin/tavo";
        QTest::newRow("tavo-text") << "usr/bin/tavo-text";
    }
    void debianPackageIsStripped() {
        QFETCH(QString, program);
        if (!buildPackage()) return;
        const QByteArray kib = field(deb, "Installed-Size");
#ifndef TAVO_SANITIZED // a sanitizer build's programs are not the shipped ones
        QVERIFY2(kib.toInt() > 0 && kib.toInt() <= 5 * 1024, kib.constData());
#endif
        if (QStandardPaths::findExecutable("readelf").isEmpty()) QSKIP("readelf is missing");
        const Run sections =
            run("readelf", {"--section-headers", "--wide", tree.filePath(program)});
        QCOMPARE(sections.code, 0);
        QVERIFY2(!sections.out.contains(".debug_"), sections.out.constData());
        QVERIFY2(!sections.out.contains(".symtab"), sections.out.constData());
    }

    // The control fields Debian reads: a maintainer reachable by mail (it was tavo@localhost)
    // and a description beyond its one-line summary (it had none).
    void debianPackageFields_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("maintainer") << "Maintainer"
                                    << R"(^[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>$)";
        QTest::newRow("extended description") << "Description"
                                              << R"(^\S.*\n \S.*\n \S)";
        QTest::newRow("description without escapes") << "Description"
                                                     << R"(^[^&]*$)";
    }
    void debianPackageFields() {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        if (!buildPackage()) return;
        const QByteArray value = field(deb, name);
        QVERIFY2(QRegularExpression(pattern).match(QString::fromUtf8(value)).hasMatch(),
                 value.constData());
    }

    // The copyright file in the machine-readable format, and the changelog (compressed) that
    // starts with the package's own version.
    void debianPackageDocuments() {
        if (!buildPackage()) return;
        QFile copyright(tree.filePath("usr/share/doc/tavo/copyright"));
        QVERIFY(copyright.open(QIODevice::ReadOnly));
        const QByteArray notice = copyright.readAll();
        QVERIFY(notice.startsWith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
        QVERIFY(notice.contains("\nFiles: *\nCopyright: 2026 Tavo developers\nLicense: GPL-3+\n"));
        QVERIFY(notice.contains("/usr/share/common-licenses/GPL-3"));

        const QByteArray changelog = gunzip(tree.filePath("usr/share/doc/tavo/changelog.gz"));
        const QByteArray top = "tavo (" + field(deb, "Version") + ") unstable; urgency=medium\n";
        QVERIFY2(changelog.startsWith(top), changelog.constData());
        for (const char* page :
             {"usr/share/man/man1/tavo.1.gz", "usr/share/man/man1/tavo-text.1.gz"})
            QVERIFY2(gunzip(tree.filePath(page)).startsWith(".TH TAVO"), page);
    }

    // Debian's own checker: any error fails; warnings are printed for the reader.
    void debianPackagePassesLintian() {
        const QString lintian = QStandardPaths::findExecutable("lintian");
        if (lintian.isEmpty()) QSKIP("lintian is missing");
        if (!buildPackage()) return;
        const Run check = run(lintian, {"--tag-display-limit", "0", deb});
        QVERIFY2(check.code >= 0, "lintian did not finish");
        if (!check.out.trimmed().isEmpty()) qInfo().noquote() << check.out.trimmed();
        const QList<QByteArray> lines = check.out.split('\n');
        for (const QByteArray& line : lines)
            QVERIFY2(!line.startsWith("E: "), line.constData());
    }

private:
    // Builds the package once for every slot, and unpacks it into `tree`; false when a slot
    // has failed or been skipped for want of a tool.
    bool buildPackage() {
        if (!deb.isEmpty()) return true;
        if (QStandardPaths::findExecutable("cpack").isEmpty() ||
            QStandardPaths::findExecutable("dpkg-deb").isEmpty()) {
            QTest::qSkip("cpack or dpkg-deb is missing", __FILE__, __LINE__);
            return false;
        }
        const Run pack =
            run("cpack", {"-G", "DEB", "--config", QString(TAVO_BUILD_DIR) + "/CPackConfig.cmake",
                          "-B", out.path()});
        if (pack.code != 0) {
            QTest::qFail(pack.out.constData(), __FILE__, __LINE__);
            return false;
        }
        const QStringList debs = QDir(out.path()).entryList({"*.deb"}, QDir::Files);
        if (debs.size() != 1) {
            QTest::qFail("cpack made no .deb, or several", __FILE__, __LINE__);
            return false;
        }
        const QString built = out.filePath(debs.first());
        const Run unpack = run("dpkg-deb", {"-x", built, tree.path()});
        if (unpack.code != 0) {
            QTest::qFail(unpack.out.constData(), __FILE__, __LINE__);
            return false;
        }
        deb = built;
        return true;
    }

    QTemporaryDir out;
    QTemporaryDir tree;
    QString deb;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
