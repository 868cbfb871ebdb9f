// File associations: the dialog's list and its "assoc" text, the editing of the user's
// mimeapps.list, and the freedesktop registration on temporary XDG folders, checked with
// xdg-mime as another program would read it.
#include "TestPaths.h"
#include "assoc/AssociationsList.h"
#include "assoc/FreedesktopAssociations.h"
#include "assoc/MimeAppsList.h"
#include "core/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;

// Lets a list of entries be held in a QVariant, which Qt Test needs before such a list can appear
// as a test data column or be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<AssociationsList::Entry>)

namespace {

// Keeps only the entries whose ticked flag is set, in the list's own order, so a comparison also
// checks that order; a list with nothing ticked gives an empty result.
QList<AssociationsList::Entry> ticked(const AssociationsList& list) {
    QList<AssociationsList::Entry> out;
    for (const auto& e : list.entries())
        if (e.ticked) out.append(e);
    return out;
}

// The extensions of every entry in list order, ticked or not; tests compare this with a sorted
// copy to check that the list keeps itself sorted.
QStringList names(const AssociationsList& list) {
    QStringList out;
    for (const auto& e : list.entries())
        out << e.extension;
    return out;
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file read
// the same; tests that care whether the file exists check that separately.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so a fresh temporary home can take config/mimeapps.list; true
// only when the file opened and every byte was written.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Another program's lines, a comment and another group, which must survive every edit.
const QByteArray OtherPrograms = "# kept as it is\n"
                                 "[Default Applications]\n"
                                 "text/html=firefox.desktop;\n"
                                 "image/png=viewer.desktop;\n"
                                 "\n"
                                 "[Removed Associations]\n"
                                 "text/plain=nano.desktop;\n";

} // namespace

// Qt Test runs each private slot as one test, and a slot named with "_data" supplies rows to the
// slot of the same name without it; every test builds its own list and its own temporary folders,
// so no test depends on another's state or order.
class TestAssociations : public QObject {
    Q_OBJECT
private slots:
    // Opening with a null string leaves only the built-in entries, none of them ticked.
    void listOpensWithBuiltInEntries() {
        AssociationsList list;
        list.open(QString());
        QCOMPARE(names(list),
                 QStringList({"1st", "asp", "htm", "html", "log", "shtml", "sql", "txt", "xml"}));
        QVERIFY(ticked(list).isEmpty());
        // With nothing ticked the text is the bare separator.
        QCOMPARE(list.assocText(), QString(";"));

        list.setTicked("txt", true);
        list.setTicked("html", true);
        // The text follows the list's sorted order, not the order of the ticks: "html" before
        // "txt".
        QCOMPARE(list.assocText(), QString(";html;txt;"));

        // Remembered extensions come back, ticked, whatever their case.
        list.open(";foo;TXT;");
        // Opening again replaces the ticks: "foo" sorts after "1st" and "asp", so it lands at
        // index 2, and "TXT" matches the built-in "txt" instead of adding an entry, while the
        // earlier tick on "html" is gone.
        QCOMPARE(list.indexOf("foo"), 2);
        QCOMPARE(ticked(list), (QList<AssociationsList::Entry>{{"foo", true}, {"txt", true}}));
    }

    // "how" chooses addNew or addCurrent, "tickedNames" are the entries ticked afterwards and
    // "count" is the total; the built-in list holds 9, so each new extension makes it 10 or more.
    void addingEntries_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("tickedNames");
        QTest::addColumn<int>("count");
        // ".C" loses its dot and is lower-cased to "c", one new entry: 9 + 1 = 10.
        QTest::newRow("new with a dot") << "new"
                                        << ".C" << QStringList{"c"} << 10;
        // Both "c" and "h" are added, 9 + 2 = 11, but only the last one is ticked.
        QTest::newRow("two at once: the last is ticked") << "new"
                                                         << "c;h" << QStringList{"h"} << 11;
        // An extension that is already listed is ticked in place and the count stays 9.
        QTest::newRow("new, already listed") << "new"
                                             << "xml" << QStringList{"xml"} << 9;
        // "." alone names no extension: nothing is added (it could never be associated).
        QTest::newRow("just a dot") << "new"
                                    << "." << QStringList{} << 9;
        QTest::newRow("empty") << "new"
                               << "" << QStringList{} << 9;
        // addCurrent takes the extension from the file name and lower-cases it: "README.TXT" ticks
        // the built-in "txt".
        QTest::newRow("current, listed") << "current"
                                         << "/home/a/README.TXT" << QStringList{"txt"} << 9;
        QTest::newRow("current, new") << "current"
                                      << "/home/a/notes.md" << QStringList{"md"} << 10;
        // Only the file name counts: a dot in a folder name gives no extension, with '/' here and
        // '\' in the next row as separators.
        QTest::newRow("current, dot only in a folder") << "current"
                                                       << "/home/a.b/README" << QStringList{} << 9;
        QTest::newRow("current, Windows folder") << "current"
                                                 << "C:\\a.b\\README" << QStringList{} << 9;
        QTest::newRow("current, none") << "current"
                                       << "" << QStringList{} << 9;
    }
    // After the add, checks which entries are ticked, how many entries there are, and that the
    // list is still sorted, using QString's ordering in std::sort.
    void addingEntries() {
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QStringList, tickedNames);
        QFETCH(int, count);
        AssociationsList list;
        list.open(QString());
        if (how == "new")
            list.addNew(input);
        else
            list.addCurrent(input);
        QStringList got;
        for (const auto& e : ticked(list))
            got << e.extension;
        QCOMPARE(got, tickedNames);
        QCOMPARE(list.entries().size(), count);
        QStringList sorted = names(list);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names(list), sorted);
    }

    // Built-in entries can never be deleted, a remembered user entry can, and an extension that is
    // not in the list cannot.
    void builtInEntriesAreNeverDeleted() {
        AssociationsList list;
        list.open(";md;");
        for (const QString& e : AssociationsList::BuiltIn)
            QVERIFY(!list.canDelete(e));
        QVERIFY(list.canDelete("md"));
        QVERIFY(!list.canDelete("nothere"));
    }

    // associate and dissociate return true only when they changed something, which is why the
    // repeated associate of the same pair gives false.
    void mimeAppsEditing() {
        MimeAppsList list(OtherPrograms);
        QVERIFY(list.isValid());
        QVERIFY(list.associate("text/plain", "tavo.desktop"));
        QVERIFY(list.associate("text/html", "tavo.desktop"));
        QVERIFY(!list.associate("text/plain", "tavo.desktop")); // already so
        QCOMPARE(list.defaultApplication("text/plain"), QString("tavo.desktop"));
        // The program's entry goes in front of the existing default, so it becomes the first
        // choice while the other program stays on the line.
        QCOMPARE(list.entries(MimeAppsList::DefaultGroup, "text/html"),
                 QStringList({"tavo.desktop", "firefox.desktop"}));
        // A type with no line of its own also gets one in the added group.
        QCOMPARE(list.entries(MimeAppsList::AddedGroup, "text/plain"), QStringList{"tavo.desktop"});

        QVERIFY(list.dissociate("text/plain", "tavo.desktop"));
        QVERIFY(list.dissociate("text/html", "tavo.desktop"));
        QVERIFY(!list.dissociate("image/png", "tavo.desktop"));
        // Back to the other programs' file, byte for byte, plus the empty group we added.
        QCOMPARE(list.toBytes(), OtherPrograms + "\n[Added Associations]\n");
        QCOMPARE(list.defaultApplication("text/html"), QString("firefox.desktop"));

        // A line without '=' inside a group makes the whole list invalid, while empty input is a
        // valid, empty list.
        QVERIFY(!MimeAppsList("[Default Applications]\nthis line means nothing\n").isValid());
        QVERIFY(!MimeAppsList("\xff\xfe[Default").isValid());
        QVERIFY(MimeAppsList(QByteArray()).isValid());
    }

    // Regression: a line Tavo was added to and removed from again came back with a ';' it
    // never had ("text/plain=gedit.desktop" became "text/plain=gedit.desktop;").
    void tickThenUntickGivesTheLineBack_data() {
        // "line" is a value as another program wrote it and "ticked" the same line once
        // "tavo.desktop" is added: it goes straight after '=' with a ';', and the rest, spaces,
        // closing ';', CR and empty entries included, is left as it was, e.g. "text/plain =
        // a.desktop" becomes "text/plain =tavo.desktop; a.desktop".
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("ticked");
        QTest::newRow("no closing ;") << QByteArray("text/plain=gedit.desktop")
                                      << QByteArray("text/plain=tavo.desktop;gedit.desktop");
        QTest::newRow("closing ;") << QByteArray("text/plain=gedit.desktop;")
                                   << QByteArray("text/plain=tavo.desktop;gedit.desktop;");
        QTest::newRow("two, spaces")
            << QByteArray("text/plain = a.desktop; b.desktop")
            << QByteArray("text/plain =tavo.desktop; a.desktop; b.desktop");
        QTest::newRow("CR LF") << QByteArray("text/plain=a.desktop\r")
                               << QByteArray("text/plain=tavo.desktop;a.desktop\r");
        QTest::newRow("empty entries kept")
            << QByteArray("text/plain=a.desktop;;b.desktop")
            << QByteArray("text/plain=tavo.desktop;a.desktop;;b.desktop");
    }
    // The same line sits in both groups, so both must be edited on associate and both given back
    // exactly on dissociate.
    void tickThenUntickGivesTheLineBack() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, ticked);
        const QByteArray before =
            "[Default Applications]\n" + line + "\n[Added Associations]\n" + line + "\n";
        MimeAppsList list(before);
        QVERIFY(list.associate("text/plain", "tavo.desktop"));
        QCOMPARE(list.toBytes(),
                 "[Default Applications]\n" + ticked + "\n[Added Associations]\n" + ticked + "\n");
        QVERIFY(list.dissociate("text/plain", "tavo.desktop"));
        QCOMPARE(list.toBytes(), before);
        // Tavo last on the line, as another tool may have put it.
        MimeAppsList last("[Default Applications]\ntext/plain=a.desktop;tavo.desktop\r\n");
        QVERIFY(last.dissociate("text/plain", "tavo.desktop"));
        QCOMPARE(last.toBytes(), QByteArray("[Default Applications]\ntext/plain=a.desktop\r\n"));
    }

    // Regression: with a type listed twice in a group, Tavo was removed from the first line
    // only, and the second one still named it once the first was gone.
    void dissociateLeavesEveryLineOfTheType() {
        // The first line names only the program's entry, so the whole line goes; the second keeps
        // "vi.desktop;"; the line under [Other] is expected to stay untouched.
        MimeAppsList list("[Default Applications]\ntext/plain=tavo.desktop;\n"
                          "text/plain=vi.desktop;tavo.desktop;\n[Other]\n"
                          "text/plain=tavo.desktop;\n");
        QVERIFY(list.dissociate("text/plain", "tavo.desktop"));
        QCOMPARE(list.toBytes(), QByteArray("[Default Applications]\ntext/plain=vi.desktop;\n"
                                            "[Other]\ntext/plain=tavo.desktop;\n"));
        // Once the first line is gone, the remaining line gives the default.
        QCOMPARE(list.defaultApplication("text/plain"), QString("vi.desktop"));
    }

    // Known extensions map to standard types whatever their case or a leading dot; "tavo" has its
    // own file-list type; any other extension gets a type built from it, with a character such as
    // the space written as '_' and four hex digits, "zq9 x" becoming "text/x-tavo-ext-zq9_0020x".
    void mimeTypesOfExtensions() {
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("txt"), QString("text/plain"));
        QCOMPARE(FreedesktopAssociations::mimeTypeFor(".HTML"), QString("text/html"));
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("tavo"), QString("text/x-tavo-file-list"));
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("zq9 x"),
                 QString("text/x-tavo-ext-zq9_0020x"));
    }

    // Two extensions that differ never share an own type, or the second one's glob is
    // never written.
    void ownTypesAreUnique_data() {
        // Each pair holds two different extensions that an escape which mapped several characters
        // to one, or left '_' unescaped, would turn into the same type.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("space and underscore") << "zq a"
                                              << "zq_a";
        QTest::newRow("two non-ASCII letters") << "zqé"
                                               << "zqü";
        QTest::newRow("underscore and its escape") << "zq_"
                                                   << "zq_005f";
    }
    // Different extensions must give different types, row by row.
    void ownTypesAreUnique() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(FreedesktopAssociations::mimeTypeFor(first) !=
                FreedesktopAssociations::mimeTypeFor(second));
    }

    // The platform object takes a config folder, a data folder and the program path; apply returns
    // failure messages, so an empty list means every step worked.
    void everyOwnTypeGetsItsGlob() {
        QTemporaryDir home;
        FreedesktopAssociations platform(home.filePath("config"), home.filePath("data"),
                                         "/usr/bin/tavo");
        AssociationsList list;
        list.open(";zqé;zqü;zq_x;");
        QVERIFY(list.apply(platform, QString()).isEmpty());
        // The package must hold a "*.<extension>" glob for each of the three own types, and each
        // extension must then report as associated.
        const QString package = QString::fromUtf8(readAll(platform.mimePackagePath()));
        for (const QString& ext : QStringList{"zqé", "zqü", "zq_x"}) {
            QVERIFY2(package.contains("pattern=\"*." + ext + "\""), qPrintable(ext));
            QVERIFY2(platform.isAssociated(ext), qPrintable(ext));
        }
    }

    // A ticked extension keeps its MIME type Tavo's whatever happens to another extension of
    // the same type: unticked on OK, or deleted from the list.
    void ticksDecidePerMimeType_data() {
        // "assoc" is the text the list opens with, "deleted" an entry removed after applying
        // (empty for none), "checked" the extension asked about and "associated" the expected
        // answer; "htm" and "html" share one type, as do "asc" and "txt".
        QTest::addColumn<QString>("assoc");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("associated");
        QTest::newRow("htm ticked, html not") << ";htm;"
                                              << ""
                                              << "html" << true;
        QTest::newRow("html ticked, htm not") << ";html;"
                                              << ""
                                              << "htm" << true;
        QTest::newRow("neither ticked") << ";"
                                        << ""
                                        << "html" << false;
        QTest::newRow("user entry of a ticked type deleted") << ";asc;txt;"
                                                             << "asc"
                                                             << "txt" << true;
        QTest::newRow("user entry deleted, its type unticked") << ";asc;"
                                                               << "asc"
                                                               << "txt" << false;
    }
    // Association is per MIME type, so ticking either extension of a type makes both associated,
    // and deleting one extension leaves its type alone while another ticked extension still has
    // it.
    void ticksDecidePerMimeType() {
        QFETCH(QString, assoc);
        QFETCH(QString, deleted);
        QFETCH(QString, checked);
        QFETCH(bool, associated);
        // Checks first that "asc" really shares "txt"'s type, or the last two rows would prove
        // nothing.
        QCOMPARE(FreedesktopAssociations::mimeTypeFor("asc"), QString("text/plain"));
        QTemporaryDir home;
        FreedesktopAssociations platform(home.filePath("config"), home.filePath("data"),
                                         "/usr/bin/tavo");
        AssociationsList list;
        list.open(assoc);
        QVERIFY(list.apply(platform, QString()).isEmpty());
        if (!deleted.isEmpty()) QVERIFY(list.remove(deleted, platform).isEmpty());
        QCOMPARE(platform.isAssociated(checked), associated);
        // A deleted entry also leaves the text: ";asc;txt;" without "asc;" is ";txt;", and ";asc;"
        // becomes ";".
        QCOMPARE(list.assocText(),
                 deleted.isEmpty() ? assoc : QString(assoc).remove(deleted + ";"));
    }

    // What "Add New" takes becomes a glob "*.<extension>": a pattern character there would
    // make Tavo the default for files of every other type.
    void patternsAreRefusedAsExtensions_data() {
        // Refused: glob characters, slashes, whitespace inside the name and control characters;
        // one bad piece refuses the whole answer, while spaces around ';' are allowed.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("star") << "*" << true;
        QTest::newRow("dot star") << ".*" << true;
        QTest::newRow("question mark") << "t?t" << true;
        QTest::newRow("bracket") << "[ch]" << true;
        QTest::newRow("closing bracket") << "a]" << true;
        QTest::newRow("backslash") << "a\\b" << true;
        QTest::newRow("slash") << "a/b" << true;
        QTest::newRow("space inside") << "a b" << true;
        QTest::newRow("tab") << "a\tb" << true;
        QTest::newRow("control character") << QString("a") + QChar(1) << true;
        QTest::newRow("one bad among good") << "md;*;rst" << true;
        QTest::newRow("plain") << "md" << false;
        QTest::newRow("underscore") << "a_b" << false;
        QTest::newRow("spaces around separators") << "md; rst" << false;
        QTest::newRow("non-ASCII letter") << "é" << false;
    }
    // addNew returns an empty string on success and a reason otherwise; a refused answer adds
    // nothing, so only the built-in entries remain.
    void patternsAreRefusedAsExtensions() {
        QFETCH(QString, answer);
        QFETCH(bool, refused);
        AssociationsList list;
        list.open(QString());
        const QString why = list.addNew(answer);
        QCOMPARE(!why.isEmpty(), refused);
        if (refused) {
            QVERIFY(why.contains("cannot be associated"));
            QCOMPARE(list.entries().size(), AssociationsList::BuiltIn.size());
        } else {
            QVERIFY(list.entries().size() > AssociationsList::BuiltIn.size());
        }
        // The platform refuses it as well, whatever the list remembered from before.
        QTemporaryDir home;
        FreedesktopAssociations platform(home.filePath("config"), home.filePath("data"),
                                         "/usr/bin/tavo");
        // Picks the piece to try directly on the platform: for "md;*;rst" index 1 gives "*", the
        // refused piece; otherwise the first piece, so "md; rst" gives "md", trimmed below.
        const QString ext = answer.split(';').value(refused && answer.contains(';') ? 1 : 0);
        QCOMPARE(
            platform.AssociateExtension(ext.trimmed(), "Tavo", "Tavo File", QString(), QString()),
            !refused);
        // A refused extension also leaves no package file behind.
        if (refused) {
            QVERIFY(platform.lastError().contains("cannot be associated"));
            QVERIFY(!QFile::exists(platform.mimePackagePath()));
        }
    }

    // The Exec line by the desktop entry rules: quoted when the path holds a reserved
    // character, with " ` $ \ escaped inside the quotes and every backslash doubled again
    // for the string value; "%" is always written "%%".
    void desktopEntryExecLine_data() {
        // "program" is the path and "exec" the exact line expected in the desktop entry.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec");
        QTest::newRow("plain") << "/usr/bin/tavo" << QByteArray("Exec=/usr/bin/tavo %F");
        QTest::newRow("space") << "/opt/my tavo/tavo"
                               << QByteArray("Exec=\"/opt/my tavo/tavo\" %F");
        // '$' is escaped inside the quotes and that backslash is doubled again for the string
        // value, so the file holds two backslashes before '$' (four in the C++ literal).
        QTest::newRow("dollar") << "/opt/a$b/tavo" << QByteArray("Exec=\"/opt/a\\\\$b/tavo\" %F");
        QTest::newRow("backtick") << "/opt/a`b/tavo" << QByteArray("Exec=\"/opt/a\\\\`b/tavo\" %F");
        QTest::newRow("double quote")
            << "/opt/a\"b/tavo" << QByteArray("Exec=\"/opt/a\\\\\"b/tavo\" %F");
        // A backslash in the path becomes four in the file: escaped once for the quotes, then each
        // doubled for the string value.
        QTest::newRow("backslash")
            << "/opt/a\\b/tavo" << QByteArray("Exec=\"/opt/a\\\\\\\\b/tavo\" %F");
        QTest::newRow("single quote")
            << "/opt/it's/tavo" << QByteArray("Exec=\"/opt/it's/tavo\" %F");
        QTest::newRow("parentheses")
            << "/opt/t(2)/tavo" << QByteArray("Exec=\"/opt/t(2)/tavo\" %F");
        QTest::newRow("semicolon") << "/opt/a;b/tavo" << QByteArray("Exec=\"/opt/a;b/tavo\" %F");
        QTest::newRow("ampersand") << "/opt/a&b/tavo" << QByteArray("Exec=\"/opt/a&b/tavo\" %F");
        QTest::newRow("tilde, hash, star")
            << "/opt/~a#*/tavo" << QByteArray("Exec=\"/opt/~a#*/tavo\" %F");
        QTest::newRow("redirections and pipe")
            << "/opt/<a>|/tavo" << QByteArray("Exec=\"/opt/<a>|/tavo\" %F");
        // '%' alone needs no quotes and is doubled; in the next row the space brings quotes and
        // the '%' is still doubled.
        QTest::newRow("percent") << "/opt/100%/tavo" << QByteArray("Exec=/opt/100%%/tavo %F");
        QTest::newRow("percent, quoted")
            << "/opt/100% x/tavo" << QByteArray("Exec=\"/opt/100%% x/tavo\" %F");
        // A tab forces quotes and is written as the two characters backslash and 't'.
        QTest::newRow("tab") << "/opt/a\tb/tavo" << QByteArray("Exec=\"/opt/a\\tb/tavo\" %F");
    }
    // Splits the built entry on '\n' and looks for the exact Exec line; on failure the whole entry
    // is printed.
    void desktopEntryExecLine() {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        const QList<QByteArray> lines =
            FreedesktopAssociations::desktopEntry(program, {"text/plain"}).split('\n');
        QVERIFY2(lines.contains(exec),
                 FreedesktopAssociations::desktopEntry(program, {}).constData());
    }

    // Bytes of other programs come back exactly, or the file is not edited at all.
    void mimeAppsBytesSurviveExactly_data() {
        // "bytes" is the list as found on disk and "valid" whether MimeAppsList accepts it.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("cut-off sequence at the end") << QByteArray::fromHex("5b445d0ae2") << false;
        QTest::newRow("cut-off three-byte sequence")
            << QByteArray("[Default Applications]\n\xe2\x82") << false;
        QTest::newRow("byte-order mark")
            << QByteArray("\xef\xbb\xbf[Default Applications]\ntext/html=firefox.desktop;\n")
            << true;
        QTest::newRow("byte-order mark alone") << QByteArray("\xef\xbb\xbf") << true;
        QTest::newRow("two byte-order marks")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbf[Default Applications]\n") << false;
        QTest::newRow("CR LF lines")
            << QByteArray("[Default Applications]\r\ntext/html=firefox.desktop;\r\n") << true;
        QTest::newRow("no final line break") << QByteArray("[D]\nx=\xc3\xa9") << true;
    }
    // An invalid list makes AssociateExtension fail with "left as it is" and the file keeps every
    // byte; a valid one must round-trip unchanged through toBytes.
    void mimeAppsBytesSurviveExactly() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        MimeAppsList list(bytes);
        QCOMPARE(list.isValid(), valid);
        QTemporaryDir home;
        const QString config = home.filePath("config");
        QVERIFY(writeAll(config + "/mimeapps.list", bytes));
        FreedesktopAssociations platform(config, home.filePath("data"), "/usr/bin/tavo");
        QCOMPARE(platform.AssociateExtension("txt", "Tavo", "Tavo File", QString(), QString()),
                 valid);
        if (!valid) {
            QVERIFY(platform.lastError().contains("left as it is"));
            QCOMPARE(readAll(config + "/mimeapps.list"), bytes);
            return;
        }
        QCOMPARE(list.toBytes(), bytes);
        // After associating, the file still opens with the same first three bytes, which keeps a
        // leading byte-order mark.
        QVERIFY(readAll(config + "/mimeapps.list").startsWith(bytes.left(3)));
        QVERIFY(platform.removeAssociation("txt"));
        const QByteArray after = readAll(config + "/mimeapps.list");
        // After removing the association the original bytes come first again; only what follows
        // them may differ.
        QVERIFY2(after.startsWith(bytes), after.constData());
    }

    // The package the install ships is the one Tavo writes for the file-list type alone.
    void shippedMimePackageMatches() {
        // The packaged file must equal the package built for an empty list of extensions, the
        // file-list type alone.
        QCOMPARE(readAll(QStringLiteral(TAVO_PACKAGING_DIR "/tavo-mime.xml")),
                 FreedesktopAssociations::mimePackage({}));
    }

    // The program path holds a space, so the Exec line below must come out quoted.
    void registrationOnTemporaryFolders() {
        QTemporaryDir home;
        const QString config = home.filePath("config");
        const QString data = home.filePath("data");
        QVERIFY(writeAll(config + "/mimeapps.list", OtherPrograms));
        FreedesktopAssociations platform(config, data, "/opt/my tavo/bin/tavo");

        // Start-up: the file-list type, every time, and no write when nothing changed.
        QVERIFY(
            platform.AssociateExtension("tavo", "TavoBatch", "Tavo Batch", QString(), QString()));
        const QByteArray package = readAll(platform.mimePackagePath());
        QVERIFY(package.contains("text/x-tavo-file-list"));
        QVERIFY(package.contains("*.tavo"));
        QVERIFY(
            readAll(platform.userDesktopEntryPath()).contains("Exec=\"/opt/my tavo/bin/tavo\" %F"));
        // A second identical call must succeed as well.
        QVERIFY(
            platform.AssociateExtension("tavo", "TavoBatch", "Tavo Batch", QString(), QString()));

        AssociationsList list;
        list.open(QString());
        list.setTicked("txt", true);
        list.addNew("zqx");
        QVERIFY(list.apply(platform, QString()).isEmpty());
        QVERIFY(platform.isAssociated("txt"));
        QVERIFY(platform.isAssociated("zqx"));
        // "html" was not ticked, so the other program's default for its type stays.
        QVERIFY(!platform.isAssociated("html")); // firefox's stays firefox's
        QVERIFY(readAll(platform.mimePackagePath()).contains("text/x-tavo-ext-zqx"));
        QVERIFY(readAll(platform.mimePackagePath()).contains("text/x-tavo-file-list"));

        // Unticking "txt" and deleting "zqx" must leave neither associated once applied.
        list.setTicked("txt", false);
        QVERIFY(list.remove("zqx", platform).isEmpty());
        QVERIFY(list.apply(platform, QString()).isEmpty());
        QVERIFY(!platform.isAssociated("txt"));
        QVERIFY(!platform.isAssociated("zqx"));
        const QByteArray after = readAll(config + "/mimeapps.list");
        // Every line of the other programs' file must still be there, each followed by its line
        // break.
        for (const QByteArray& line : OtherPrograms.split('\n'))
            QVERIFY2(after.contains(line + '\n'), line.constData());
        // The file-list association from start-up stays, as it is not in the list.
        QVERIFY(after.contains("text/x-tavo-file-list=tavo.desktop;"));
        // Written safely: nothing but the list itself in the folder.
        QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden), QStringList{"mimeapps.list"});
    }

    // Each failure must be reported without damaging anything already on disk.
    void failuresAreReported() {
        QTemporaryDir home;
        // A malformed list is left exactly as it is.
        const QString config = home.filePath("config");
        const QByteArray malformed = "[Default Applications]\nnot a key value line\n";
        QVERIFY(writeAll(config + "/mimeapps.list", malformed));
        FreedesktopAssociations platform(config, home.filePath("data"), "/usr/bin/tavo");
        // The malformed list makes the call fail, with an error naming the file, and the bytes
        // stay as they were.
        QVERIFY(!platform.AssociateExtension("txt", "Tavo", "Tavo File", QString(), QString()));
        QVERIFY(platform.lastError().contains("mimeapps.list"));
        QCOMPARE(readAll(config + "/mimeapps.list"), malformed);

        // A config "folder" that is a file cannot take the list.
        QVERIFY(writeAll(home.filePath("blocker"), "x"));
        // The config path runs through a file, so the folder for the list cannot be made there.
        FreedesktopAssociations blocked(home.filePath("blocker/config"), home.filePath("data"),
                                        "/usr/bin/tavo");
        AssociationsList list;
        list.open(";txt;");
        const QStringList failures = list.apply(blocked, QString());
        // The single failure message must name the list file.
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures[0].contains("mimeapps.list"));
    }

    // What another program sees: xdg-mime reads the same files.
    void xdgMimeQueryDefault() {
        // The test is skipped where xdg-mime cannot be found.
        const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
        if (xdgMime.isEmpty()) QSKIP("xdg-mime (xdg-utils) is not installed");
        QTemporaryDir home;
        const QString config = home.filePath("config");
        const QString data = home.filePath("data");
        // xdg-mime only names an entry whose program exists.
        FreedesktopAssociations platform(config, data, QCoreApplication::applicationFilePath());
        // Runs xdg-mime with the XDG folders pointed at the temporary home, the data dirs at a
        // folder that does not exist and the desktop variables removed, so the answer depends only
        // on the files written here and not on the session or the system's folders.
        auto query = [&] {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", config);
            env.insert("XDG_DATA_HOME", data);
            env.insert("XDG_DATA_DIRS", home.filePath("none"));
            env.remove("XDG_CURRENT_DESKTOP");
            env.remove("DESKTOP_SESSION");
            p.setProcessEnvironment(env);
            p.start(xdgMime, {"query", "default", "text/plain"});
            p.waitForFinished();
            return p.readAllStandardOutput().trimmed();
        };
        AssociationsList list;
        list.open(";txt;");
        QVERIFY(list.apply(platform, QString()).isEmpty());
        // With "txt" ticked, xdg-mime names the program's entry as the default for text/plain.
        QCOMPARE(query(), QByteArray("tavo.desktop"));
        list.setTicked("txt", false);
        QVERIFY(list.apply(platform, QString()).isEmpty());
        // Once unticked, xdg-mime finds no default at all and prints nothing.
        QCOMPARE(query(), QByteArray());
    }
};

// Runs the tests with a QCoreApplication, since nothing here needs a window.
QTEST_GUILESS_MAIN(TestAssociations)
#include "tst_associations.moc"
