// The key/value store behind the clip libraries and the clipboard history: cleaned
// keys, lookups ignoring case, deleted slots, and the file it is kept in.
#include "cliplib/clsTuple.h"
#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tavo;

using Pairs = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Pairs)

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    // The "<missing>" marker makes a comparison fail visibly when the file can't be opened,
    // instead of matching an empty expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // QVERIFY returns only from this helper. The test goes on running, but it is already marked
    // failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Every slot from 1 to TupleCount as key=value, deleted ones included.
QStringList slotList(const clsTuple& t) {
    QStringList out;
    // A deleted slot has an empty key and value, so it shows up as "=".
    for (int id = 1; id <= t.TupleCount(); ++id)
        out << t.GetTupleKeyByID(id) + "=" + t.GetTupleByID(id);
    return out;
}
} // namespace

class TestTuple : public QObject {
    Q_OBJECT
private slots:
    // Before any SetTuple or Clear there is no slot array: reads return empty and writes are
    // dropped. Clear creates slot 0, which can be written, yet TupleCount stays 0.
    void newStore() {
        clsTuple t;
        QCOMPARE(t.TupleCount(), 0);
        QCOMPARE(t.GetTupleKeyByID(0), QString());
        QCOMPARE(t.GetTupleByID(0), QString());
        QCOMPARE(t.GetTupleFileName(), QString());
        QCOMPARE(t.ScanTuples(QString()), -1);
        t.SetTupleByID(0, "ignored"); // no slot array yet
        QCOMPARE(t.GetTupleByID(0), QString());
        t.Clear();
        QCOMPARE(t.TupleCount(), 0);
        t.SetTupleByID(0, "slot zero");
        QCOMPARE(t.GetTupleByID(0), QString("slot zero"));
        QCOMPARE(t.ScanTuples(QString()), -1); // lookups start at slot 1
    }

    // Key cleaning trims spaces, cuts at the first CR (with or without LF) and trims again. Tabs
    // and a lone LF are kept. Example: "  a b  \r\n c" is cut to "  a b  ", then trimmed to "a b".
    void cleanedKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "Greeting"
                               << "Greeting";
        QTest::newRow("spaces trimmed") << "  Sig  "
                                        << "Sig";
        QTest::newRow("tabs kept") << "\tSig\t"
                                   << "\tSig\t";
        QTest::newRow("first line") << "first line\r\nsecond"
                                    << "first line";
        QTest::newRow("trimmed again after the cut") << "  a b  \r\n c"
                                                     << "a b";
        QTest::newRow("lone cr cuts") << "one\rtwo"
                                      << "one";
        QTest::newRow("lone lf kept") << "one\ntwo"
                                      << "one\ntwo";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("line break first") << "\r\nrest"
                                          << "";
    }
    void cleanedKeys() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        clsTuple t;
        t.SetTuple(key, "v");
        QCOMPARE(t.TupleCount(), 1);
        QCOMPARE(t.GetTupleKeyByID(1), stored);
        QCOMPARE(t.GetTuple(stored), QString("v"));
    }

    // Lookups ignore case, accented letters included, but the searched key is not cleaned, so "
    // abc" misses. ScanTuples gives the slot id or -1, and GetTuple gives an empty value for a
    // missing key.
    void lookups_data() {
        QTest::addColumn<Pairs>("sets");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("value");
        const Pairs abc{{"abc", "1"}, {"Other", "2"}};
        QTest::newRow("exact") << abc << "abc" << 1 << "1";
        QTest::newRow("other case") << abc << "ABC" << 1 << "1";
        QTest::newRow("mixed case") << abc << "oTHER" << 2 << "2";
        QTest::newRow("not cleaned") << abc << " abc" << -1 << "";
        QTest::newRow("missing") << abc << "abcd" << -1 << "";
        QTest::newRow("accented case") << Pairs{{"été", "x"}} << "ÉTÉ" << 1 << "x";
    }
    void lookups() {
        QFETCH(Pairs, sets);
        QFETCH(QString, key);
        QFETCH(int, id);
        QFETCH(QString, value);
        clsTuple t;
        for (const auto& [k, v] : sets)
            t.SetTuple(k, v);
        QCOMPARE(t.ScanTuples(key), id);
        QCOMPARE(t.GetTuple(key), value);
    }

    // A key equal to an existing one when case is ignored overwrites that slot in place, key
    // spelling included, instead of adding a slot. That is why "ABC" takes slot 1 ahead of "x".
    // The last key is cleaned to "Abc" before it is matched.
    void replacementIgnoresCase() {
        clsTuple t;
        t.SetTuple("abc", "1");
        t.SetTuple("x", "2");
        t.SetTuple("ABC", "3");
        QCOMPARE(slotList(t), QStringList({"ABC=3", "x=2"}));
        t.SetTuple("  Abc  \r\nmore", "4");
        QCOMPARE(slotList(t), QStringList({"Abc=4", "x=2"}));
    }

    // DeleteTuple ignores case and does nothing for an unknown key. It empties the slot but keeps
    // it, so TupleCount does not shrink and ids stay stable.
    void deleteTuple() {
        clsTuple t;
        t.SetTuple("abc", "1");
        t.SetTuple("def", "2");
        t.DeleteTuple("nothere");
        QCOMPARE(slotList(t), QStringList({"abc=1", "def=2"}));
        t.DeleteTuple("ABC");
        QCOMPARE(slotList(t), QStringList({"=", "def=2"}));
        QCOMPARE(t.TupleCount(), 2);
        QCOMPARE(t.ScanTuples("abc"), -1);
        // A new tuple with that key goes to a new slot; the deleted one stays empty.
        t.SetTuple("abc", "3");
        QCOMPARE(slotList(t), QStringList({"=", "def=2", "abc=3"}));
    }

    // Deleted slots are found by the empty key, the highest first: only a tuple with an
    // empty key reuses one.
    void deletedSlotsReusedByEmptyKeyHighestFirst() {
        // Trace: deleting "c" and then "a" empties slots 3 and 1, and ScanTuples("") finds 3. "
        // " cleans to "" and so fills slot 3 with the value while its key stays empty.
        // DeleteTuple("") then empties it again.
        clsTuple t;
        t.SetTuple("a", "1");
        t.SetTuple("b", "2");
        t.SetTuple("c", "3");
        t.DeleteTuple("c");
        t.DeleteTuple("a");
        QCOMPARE(t.ScanTuples(QString()), 3);
        t.SetTuple("   ", "spaces");
        QCOMPARE(slotList(t), QStringList({"=", "b=2", "=spaces"}));
        QCOMPARE(t.GetTuple(QString()), QString("spaces"));
        t.DeleteTuple(QString());
        QCOMPARE(slotList(t), QStringList({"=", "b=2", "="}));
    }

    // SetTupleByID replaces only the value and keeps the key. Ids past TupleCount, or negative
    // ones, are ignored, and reading them gives empty text.
    void setTupleByID() {
        clsTuple t;
        t.SetTuple("a", "1");
        t.SetTupleByID(1, "new");
        t.SetTupleByID(2, "outside");
        t.SetTupleByID(-1, "outside");
        QCOMPARE(slotList(t), QStringList({"a=new"}));
        QCOMPARE(t.GetTupleKeyByID(2), QString());
        QCOMPARE(t.GetTupleKeyByID(-1), QString());
    }

    // The shown name has every ".lib" removed, wherever it occurs and with case kept.
    // "my.library.lib" loses the ".lib" inside ".library" and the final one, which leaves
    // "myrary". fileName keeps the full name.
    void fileNameWithoutLib_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("library") << "html.lib"
                                 << "html";
        QTest::newRow("every occurrence") << "a.lib.lib"
                                          << "a";
        QTest::newRow("inside") << "my.library.lib"
                                << "myrary";
        QTest::newRow("case kept") << "X.LIB"
                                   << "X.LIB";
    }
    void fileNameWithoutLib() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        clsTuple t(dir.path());
        // An empty file is created because loading a name that is not an existing file leaves the
        // store unbound (see missingFileKeepsBinding).
        writeAll(dir.filePath(name), "");
        t.LoadTuples(name);
        QCOMPARE(t.fileName(), name);
        QCOMPARE(t.GetTupleFileName(), shown);
    }

    // Each live slot is written in slot order as key, separator, value and CR LF. CR LF and a lone
    // CR inside a value become "{CRLF}", while a lone LF stays raw. Deleted slots and empty keys
    // are left out, and an empty store gives an empty file.
    void save_data() {
        QTest::addColumn<Pairs>("sets");
        QTest::addColumn<QStringList>("deletes");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two tuples")
            << Pairs{{"Greeting", "Hello\r\nWorld"}, {"  Sig  ", "x"}} << QStringList()
            << QByteArray("Greeting<@#$%>Hello{CRLF}World\r\nSig<@#$%>x\r\n");
        QTest::newRow("replaced in place")
            << Pairs{{"abc", "1"}, {"z", "2"}, {"ABC", "3"}} << QStringList()
            << QByteArray("ABC<@#$%>3\r\nz<@#$%>2\r\n");
        QTest::newRow("deleted omitted")
            << Pairs{{"a", "1"}, {"b", "2"}} << QStringList{"A"} << QByteArray("b<@#$%>2\r\n");
        // "   " is cleaned to an empty key and is skipped, while "k" with an empty value is still
        // written.
        QTest::newRow("empty key never written")
            << Pairs{{"   ", "lost"}, {"k", ""}} << QStringList() << QByteArray("k<@#$%>\r\n");
        QTest::newRow("lone LF kept, lone CR as CR LF")
            << Pairs{{"k", "a\nb\rc"}} << QStringList() << QByteArray("k<@#$%>a\nb{CRLF}c\r\n");
        QTest::newRow("utf-8") << Pairs{{"café", "€ 1"}} << QStringList()
                               << QByteArray("caf\xc3\xa9<@#$%>\xe2\x82\xac 1\r\n");
        QTest::newRow("nothing") << Pairs() << QStringList() << QByteArray("");
    }
    void save() {
        QFETCH(Pairs, sets);
        QFETCH(QStringList, deletes);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        clsTuple t(dir.path());
        for (const auto& [k, v] : sets)
            t.SetTuple(k, v);
        for (const QString& k : deletes)
            t.DeleteTuple(k);
        QVERIFY(t.SaveTuples("out.lib").ok);
        QCOMPARE(readAll(dir.filePath("out.lib")), bytes);
        // Saving under a given name writes there but does not bind, so a later SaveTuples() would
        // not target out.lib.
        QCOMPARE(t.fileName(), QString()); // saving elsewhere does not bind
    }

    // Lines end at CR LF, LF or CR, yet in a CR LF file a lone LF stays inside the value. Lines
    // with no separator and empty lines are skipped, and text after a second separator is dropped.
    // The key is cleaned but the value keeps its spaces, later equal keys replace earlier ones,
    // and an empty key is loaded into a slot.
    void load_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // slots after loading
        QTest::newRow("two lines")
            << QByteArray("a<@#$%>1\r\nb<@#$%>2\r\n") << QStringList({"a=1", "b=2"});
        QTest::newRow("no final break") << QByteArray("a<@#$%>1") << QStringList({"a=1"});
        QTest::newRow("{CRLF} decoded")
            << QByteArray("k<@#$%>one{CRLF}two{CRLF}\r\n") << QStringList({"k=one\r\ntwo\r\n"});
        QTest::newRow("text after second separator dropped")
            << QByteArray("k<@#$%>cut<@#$%>dropped\r\n") << QStringList({"k=cut"});
        // With text after the second separator the value is read in plain form: only "{CRLF}" is
        // decoded and "{{}" stays as it is.
        QTest::newRow("braces as they are")
            << QByteArray("k<@#$%>a{{}b{CRLF}<@#$%>dropped\r\nj<@#$%>{{}\r\n")
            << QStringList({"k=a{{}b\r\n", "j={{}"});
        // A value followed by a separator with nothing after it is read in escaped form, where
        // "{{}" turns into "{". Trace: "{{}CRLF}" becomes "{CRLF}", " " stays, "{CRLF}" becomes CR
        // LF, and "{{}{{}}" becomes "{{}".
        QTest::newRow("escaped form") << QByteArray("k<@#$%>{{}CRLF} {CRLF}{{}{{}}<@#$%>\r\n")
                                      << QStringList({"k={CRLF} \r\n{{}"});
        QTest::newRow("line without separator")
            << QByteArray("keyonly\r\nk<@#$%>v\r\n") << QStringList({"k=v"});
        QTest::newRow("empty lines")
            << QByteArray("\r\n\r\nk<@#$%>v\r\n\r\n") << QStringList({"k=v"});
        QTest::newRow("key cleaned") << QByteArray("  k  <@#$%> v \r\n") << QStringList({"k= v "});
        QTest::newRow("later equal key replaces")
            << QByteArray("abc<@#$%>1\r\nx<@#$%>2\r\nABC<@#$%>3\r\n")
            << QStringList({"ABC=3", "x=2"});
        QTest::newRow("empty key") << QByteArray("<@#$%>v\r\n") << QStringList({"=v"});
        QTest::newRow("lf lines") << QByteArray("a<@#$%>1\nb<@#$%>2\n")
                                  << QStringList({"a=1", "b=2"});
        QTest::newRow("cr lines") << QByteArray("a<@#$%>1\rb<@#$%>2\r")
                                  << QStringList({"a=1", "b=2"});
        QTest::newRow("lone lf in crlf file")
            << QByteArray("a<@#$%>1\n2\r\nb<@#$%>3\r\n") << QStringList({"a=1\n2", "b=3"});
        // The row expects a file that is not valid UTF-8 to be read as Windows-1252.
        QTest::newRow("windows-1252")
            << QByteArray("caf\xe9<@#$%>\x80\r\n") << QStringList({"café=€"});
        // A byte-order mark at the start is dropped and is not part of the first key.
        QTest::newRow("utf-8 with mark")
            << QByteArray("\xef\xbb\xbf\xc3\xa9<@#$%>x\r\n") << QStringList({"é=x"});
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }
    void load() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        writeAll(dir.filePath("in.lib"), bytes);
        clsTuple t(dir.path());
        // The "old" slot set before loading must be gone afterwards, so loading replaces the whole
        // store. It stays bound to the file even when that file is empty.
        t.SetTuple("old", "gone");
        t.LoadTuples("in.lib");
        QCOMPARE(slotList(t), expected);
        QCOMPARE(t.fileName(), QString("in.lib"));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("line breaks") << "a\r\nb\r\n"
                                     << "a\r\nb\r\n";
        // A literal "{CRLF}" survives the round trip because the writer then switches to the
        // escaped form (see the rows below).
        QTest::newRow("literal {CRLF} kept") << "x{CRLF}y"
                                             << "x{CRLF}y";
        QTest::newRow("unicode") << "日本 ☃ 😀"
                                 << "日本 ☃ 😀";
        QTest::newRow("empty") << ""
                               << "";
    }
    void roundTrip() {
        QFETCH(QString, value);
        QFETCH(QString, loaded);
        QTemporaryDir dir;
        clsTuple t(dir.path());
        t.SetTuple("k", value);
        QVERIFY(t.SaveTuples("r.lib").ok);
        clsTuple back(dir.path());
        back.LoadTuples("r.lib");
        QCOMPARE(back.GetTuple("k"), loaded);
    }

    // Regression: values and names lost text on the way through the file: a literal
    // "{CRLF}" came back as a line break, a lone CR cut the value, the separator cut the
    // value or the name, and a first name's leading U+FEFF was taken for a byte-order
    // mark. Now a value comes back exactly (a lone CR as CR LF) or nothing is written.
    void valuesComeBackExactlyOrAreRefused_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes"); // "" when refused
        QTest::addColumn<QString>("loaded");
        QTest::newRow("literal {CRLF}")
            << "k"
            << "literal {CRLF} text" << QByteArray("k<@#$%>literal {{}CRLF} text<@#$%>\r\n")
            << "literal {CRLF} text";
        QTest::newRow("{CRLF} beside a line break")
            << "k"
            << "a{CRLF}b\r\nc{x}" << QByteArray("k<@#$%>a{{}CRLF}b{CRLF}c{{}x}<@#$%>\r\n")
            << "a{CRLF}b\r\nc{x}";
        // The rows show that the plain form is kept unless the value holds a literal "{CRLF}".
        // Here "{\r\n}" is written as "{{CRLF}}" and read back by decoding only the middle
        // "{CRLF}". In the rows with a literal "{CRLF}", every "{" is written as "{{}" and the
        // line ends with a separator.
        QTest::newRow("braces around a break")
            << "k"
            << "{\r\n}" << QByteArray("k<@#$%>{{CRLF}}\r\n") << "{\r\n}";
        // A lone CR can't be kept in a CR LF file, so it comes back as CR LF.
        QTest::newRow("lone CR") << "k"
                                 << "lone\rCR" << QByteArray("k<@#$%>lone{CRLF}CR\r\n")
                                 << "lone\r\nCR";
        QTest::newRow("CR at the end")
            << "k"
            << "end\r" << QByteArray("k<@#$%>end{CRLF}\r\n") << "end\r\n";
        QTest::newRow("separator in the value")
            << "k"
            << "has <@#$%> separator" << QByteArray() << QString();
        QTest::newRow("separator in the name") << "na<@#$%>me"
                                               << "v" << QByteArray() << QString();
        // The expected file starts with one extra mark ahead of the name's own U+FEFF. Loading
        // strips only that first mark, so the name comes back whole. The earlier "utf-8" save row
        // shows that no mark is written otherwise.
        QTest::newRow("leading U+FEFF of the first name")
            << QString(QChar(0xFEFF)) + "k"
            << "v" << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFk<@#$%>v\r\n") << "v";
    }
    void valuesComeBackExactlyOrAreRefused() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, loaded);
        QTemporaryDir dir;
        // The old content gives the refused rows something to check: a refused save must leave the
        // file byte for byte as it was.
        const QByteArray old("old<@#$%>kept\r\n");
        writeAll(dir.filePath("x.lib"), old);
        clsTuple t(dir.path());
        t.SetTuple(key, value);
        const SaveResult saved = t.SaveTuples("x.lib");
        if (bytes.isEmpty()) {
            QVERIFY(!saved.ok);
            QVERIFY2(saved.error.contains("can't hold \"<@#$%>\""), qPrintable(saved.error));
            // storeError flags the same key and value on its own, without writing anything.
            QVERIFY(!clsTuple::storeError(key, value).isEmpty());
            QCOMPARE(readAll(dir.filePath("x.lib")), old);
            return;
        }
        QVERIFY2(saved.ok, qPrintable(saved.error));
        QCOMPARE(readAll(dir.filePath("x.lib")), bytes);
        clsTuple back(dir.path());
        QVERIFY(back.LoadTuples("x.lib"));
        QCOMPARE(back.TupleCount(), 1);
        QCOMPARE(back.GetTupleKeyByID(1), key);
        QCOMPARE(back.GetTupleByID(1), loaded);
    }

    // Regression: a library file that could not be read left the store empty and bound
    // to it, and the next save wrote the (empty) store over the library.
    void unreadableFileIsNeverWritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mode 000") << "mode 000";
        QTest::newRow("read error") << "read error";
        QTest::newRow("too large") << "too large";
    }
    // Three bound files that can't be read are tried: mode 000 (skipped for root, which reads it
    // anyway), a link to /proc/self/mem, and a sparse file one byte over SafeFile::maxReadSize.
    // After the failed load the store is empty but still bound. Saving to that file is refused,
    // whether by SaveTuples() or by name, and its size, time and link state stay the same.
    void unreadableFileIsNeverWritten() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.lib");
        if (kind == "mode 000") {
            if (::geteuid() == 0) QSKIP("root reads a file of mode 000 anyway");
            writeAll(path, "k<@#$%>v\r\n");
            QFile::setPermissions(path, QFileDevice::Permissions());
        } else if (kind == "read error") {
            QVERIFY(QFile::link("/proc/self/mem", path)); // a regular file no read succeeds on
        } else {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(SafeFile::maxReadSize() + 1)); // sparse: no disk used
        }
        const QFileInfo before(path);
        clsTuple t(dir.path());
        QVERIFY(!t.LoadTuples("a.lib"));
        QVERIFY(t.loadFailed());
        QVERIFY(!t.loadError().isEmpty());
        QCOMPARE(t.fileName(), QString("a.lib"));
        QCOMPARE(t.TupleCount(), 0);
        t.SetTuple("n", "w");
        QVERIFY(!t.SaveTuples().ok);
        QVERIFY(!t.SaveTuples("a.lib").ok);
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.lastModified(), before.lastModified());
        // Another file may still be written, and a later good read lifts the ban.
        QVERIFY(t.SaveTuples("b.lib").ok);
        QCOMPARE(readAll(dir.filePath("b.lib")), QByteArray("n<@#$%>w\r\n"));
        // A successful load of b.lib clears loadFailed and binds to b.lib, so SaveTuples()
        // succeeds again.
        QVERIFY(t.LoadTuples("b.lib"));
        QVERIFY(!t.loadFailed());
        QVERIFY(t.SaveTuples().ok);
        if (kind == "mode 000") {
            // Read permission is given back so the original content can be checked and shown to be
            // untouched.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(readAll(path), QByteArray("k<@#$%>v\r\n"));
        }
    }

    // A missing name, an empty name and a folder all leave the binding on "a.lib". The missing
    // name still empties the store: the count goes from 1 to 0.
    void missingFileKeepsBinding() {
        QTemporaryDir dir;
        writeAll(dir.filePath("a.lib"), "k<@#$%>v\r\n");
        clsTuple t(dir.path());
        t.LoadTuples("a.lib");
        QCOMPARE(t.TupleCount(), 1);
        t.LoadTuples("nothere.lib");
        QCOMPARE(t.TupleCount(), 0);
        QCOMPARE(t.fileName(), QString("a.lib"));
        t.LoadTuples(QString());
        QCOMPARE(t.fileName(), QString("a.lib"));
        QDir(dir.path()).mkdir("folder.lib"); // a folder is no file
        t.LoadTuples("folder.lib");
        QCOMPARE(t.fileName(), QString("a.lib"));
    }

    void saveToOwnFile() {
        QTemporaryDir dir;
        writeAll(dir.filePath("a.lib"), "k<@#$%>v\r\n");
        clsTuple t(dir.path());
        // With nothing bound, SaveTuples() reports success without creating a file.
        QVERIFY(t.SaveTuples().ok); // unbound: nothing written
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.lib"});
        t.LoadTuples("a.lib");
        t.SetTuple("n", "w");
        // Once bound by LoadTuples, SaveTuples() writes the loaded slots followed by the new one.
        QVERIFY(t.SaveTuples().ok);
        QCOMPARE(readAll(dir.filePath("a.lib")), QByteArray("k<@#$%>v\r\nn<@#$%>w\r\n"));
    }

    void saveFailureReported() {
        QTemporaryDir dir;
        // The folder "gone" is never created, so the save has to fail with a message rather than
        // write anywhere.
        clsTuple t(dir.filePath("gone"));
        t.SetTuple("k", "v");
        const SaveResult r = t.SaveTuples("x.lib");
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }

    // DeleteTupleFile removes the bound file, empties the store and unbinds it. It still returns
    // ok when nothing is bound.
    void deleteTupleFile() {
        QTemporaryDir dir;
        writeAll(dir.filePath("a.lib"), "k<@#$%>v\r\n");
        clsTuple t(dir.path());
        t.LoadTuples("a.lib");
        QVERIFY(t.DeleteTupleFile().ok);
        QVERIFY(!QFile::exists(dir.filePath("a.lib")));
        QCOMPARE(t.TupleCount(), 0);
        QCOMPARE(t.fileName(), QString());
        t.SetTuple("k", "v");
        QVERIFY(t.SaveTuples().ok); // unbound: does not bring the file back
        QVERIFY(!QFile::exists(dir.filePath("a.lib")));
        QVERIFY(t.DeleteTupleFile().ok); // nothing bound
        QCOMPARE(t.TupleCount(), 0);
    }

    // Regression: the slot count was a 16-bit number, so a store could not grow past
    // 32767 slots.
    void moreThan32767Slots() {
        QTemporaryDir dir;
        clsTuple t(dir.path());
        // Forty thousand keys go well past 32767. The upper-case search for slot 40000 checks that
        // case-blind lookup still works at high ids.
        const int n = 40000;
        for (int i = 1; i <= n; ++i)
            t.SetTuple(QStringLiteral("key%1").arg(i), QString::number(i));
        QCOMPARE(t.TupleCount(), n);
        QCOMPARE(t.ScanTuples("KEY40000"), n);
        QCOMPARE(t.GetTuple("key32768"), QString("32768"));
        t.DeleteTuple("key33000");
        QVERIFY(t.SaveTuples("big.lib").ok);
        clsTuple back(dir.path());
        back.LoadTuples("big.lib");
        // The deleted slot is not saved, so the reloaded store holds n - 1 slots and "key40000"
        // moves down to slot 39999.
        QCOMPARE(back.TupleCount(), n - 1);
        QCOMPARE(back.GetTupleKeyByID(n - 1), QString("key40000"));
        QCOMPARE(back.GetTuple("key33000"), QString());
    }

    // Relative names are resolved against the folder given to the constructor, and pathOf returns
    // that joined path.
    void relativeNamesStayInFolder() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("data");
        clsTuple t(dir.filePath("data"));
        t.SetTuple("k", "v");
        QVERIFY(t.SaveTuples("x.lib").ok);
        QVERIFY(QFile::exists(dir.filePath("data/x.lib")));
        QCOMPARE(t.pathOf("x.lib"), dir.filePath("data/x.lib"));
    }
};

QTEST_GUILESS_MAIN(TestTuple)
#include "tst_tuple.moc"
