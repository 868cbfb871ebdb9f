/*
 * Checks the core file helpers: splitting a path into its name and extension, reading a text file
 * through the user-interface port, and telling whether a file name survives decoding. ReadTextFile
 * gets a FakeUi that answers with fixed values and logs message boxes, cursor changes and event
 * processing in order, so each test compares both the text returned and what was asked of the
 * user. Each read test writes into its own QTemporaryDir and presets the TextFormat to values the
 * call must overwrite. The name and extension tables pin down that only "/" separates folders.
 */
#include <QtTest>

#include "core/FileFuncs.h"
#include "core/UiPort.h"

#include <QFile>
#include <QTemporaryDir>

using tavo::FileExtension;
using tavo::FileNamePart;
using tavo::ReadTextFile;

namespace {

// Records what ReadTextFile asks of the user interface.
class FakeUi : public tavo::UiPort {
public:
    // The arguments of one messageBox call, so a test can check prompt, flags and caption
    // separately.
    struct Message {
        QString prompt;
        int flags;
        QString caption;
    };
    QList<Message> messages;
    QStringList calls; // "message", "events", "busy", "normal" in order

    // Answers every message box with 1 and logs it both with its arguments and as "message" in the
    // shared call order.
    int messageBox(const QString& prompt, int flags, const QString& caption) override {
        messages.append({prompt, flags, caption});
        calls.append("message");
        return 1;
    }
    // These answer with empty values and log nothing, so the call list holds only message boxes,
    // cursor changes and event processing.
    QString inputBox(const tavo::InputBoxRequest&) override { return QString(); }
    QString askFileName(const tavo::FileDialogRequest&) override { return QString(); }
    int askSaveChanges(const QList<tavo::SaveChangesEntry>&, QList<int>*) override { return 0; }
    QString clipboardText() override { return QString(); }
    void setClipboardText(const QString&) override {}
    // Logged as "busy" or "normal" so the order against processEvents can be compared as one list.
    void setBusyCursor(bool busy) override { calls.append(busy ? "busy" : "normal"); }
    void processEvents() override { calls.append("events"); }
};

// True only when the file opened and the write count equals the size; for the zero-byte row both
// are 0, so an empty file is created and the check passes.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFileFuncs : public QObject {
    Q_OBJECT

private slots:
    void fileNamePart_data();
    void fileNamePart();
    void fileExtension_data();
    void fileExtension();
    void missingFile_data();
    void missingFile();
    void readsFile_data();
    void readsFile();
    void faithfulFileNames_data();
    void faithfulFileNames();
};

// The name part is whatever follows the last "/"; a backslash is an ordinary character, so
// "/tmp/x\\/y.txt" splits at the slash after it and gives "y.txt".
void TestFileFuncs::fileNamePart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("bare name") << "a.txt"
                               << "a.txt";
    QTest::newRow("Linux path") << "/home/ann/notes.txt"
                                << "notes.txt";
    QTest::newRow("relative path") << "docs/sub/b.txt"
                                   << "b.txt";
    // A backslash is a character of a Linux file name, not a folder separator.
    QTest::newRow("backslash in the name") << "/home/ann\\c.txt"
                                           << "ann\\c.txt";
    // No "/" at all, so the whole string comes back as the name.
    QTest::newRow("Windows-looking name") << "C:\\Docs\\a.txt"
                                          << "C:\\Docs\\a.txt";
    QTest::newRow("backslash before a slash") << "/tmp/x\\/y.txt"
                                              << "y.txt";
    // A path ending in "/" has an empty name part, as does the root.
    QTest::newRow("trailing slash") << "/home/ann/"
                                    << "";
    QTest::newRow("trailing backslash") << "/home/ann\\"
                                        << "ann\\";
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    // Only the opening quote belongs to the folder part, so the closing quote stays on the name;
    // FileExtension, by contrast, drops quotes.
    QTest::newRow("quotes kept") << "\"/home/ann/a.txt\""
                                 << "a.txt\"";
}

void TestFileFuncs::fileNamePart() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNamePart(path), name);
}

// The extension is taken from the name part alone, from its first full stop on: "archive.tar.gz"
// gives "tar.gz", ".profile" gives "profile", and a name ending in a full stop gives nothing.
void TestFileFuncs::fileExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");

    QTest::newRow("file list") << "C:\\Docs\\list.tavo"
                               << "tavo";
    // Regression: a full stop in a folder name once made the rest of the path the extension,
    // so a file list below ~/.local opened as plain text.
    QTest::newRow("dot in folder") << "/home/My.Docs/notes"
                                   << "";
    QTest::newRow("backslash after the dot") << "/home/a/b.c\\d"
                                             << "c\\d";
    QTest::newRow("file list below a hidden folder") << "/home/a/.local/share/lists/work.tavo"
                                                     << "tavo";
    QTest::newRow("versioned folder") << "/opt/app-1.2/readme"
                                      << "";
    QTest::newRow("hidden file") << "/home/a/.profile"
                                 << "profile";
    QTest::newRow("none") << "/home/a/README"
                          << "";
    QTest::newRow("Linux file list") << "/home/a/list.tavo"
                                     << "tavo";
    QTest::newRow("Linux dot folder") << "/home/a/.config/tavo/x.txt"
                                      << "txt";
    QTest::newRow("two dots") << "archive.tar.gz"
                              << "tar.gz";
    QTest::newRow("letter case kept") << "NOTES.TXT"
                                      << "TXT";
    QTest::newRow("final dot") << "name."
                               << "";
    // Quotes are removed here wherever they sit, both around the path and inside the name.
    QTest::newRow("quoted") << "\"/home/a/a.txt\""
                            << "txt";
    QTest::newRow("quote inside") << "list.ta\"vo"
                                  << "tavo";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFileFuncs::fileExtension() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(FileExtension(path), extension);
}

// Each row names something that is not a readable file: a missing name, the same name in quotes,
// an existing folder and a file inside a folder that does not exist.
void TestFileFuncs::missingFile_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("quoted");

    QTest::newRow("no such file") << "missing.txt" << false;
    QTest::newRow("quoted") << "missing.txt" << true;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("in missing folder") << "nowhere/a.txt" << false;
}

void TestFileFuncs::missingFile() {
    QFETCH(QString, relative);
    QFETCH(bool, quoted);

    QTemporaryDir dir;
    // Created so the "folder" row names something that exists but is not a file.
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString path = dir.filePath(relative);
    FakeUi ui;
    // Preset to values the failed read must replace, so the checks below prove both fields are
    // written.
    tavo::TextFormat format{tavo::TextEncoding::Windows1252, tavo::LineBreakStyle::Mixed};

    const QString text = ReadTextFile(ui, quoted ? "\"" + path + "\"" : path, &format);

    QCOMPARE(text, QString());
    QCOMPARE(ui.messages.size(), 1);
    // The prompt shows the path without its quotes, even in the quoted row.
    QCOMPARE(ui.messages[0].prompt, "File not found.\r\n" + path);
    QCOMPARE(ui.messages[0].flags, 64);
    QCOMPARE(ui.messages[0].caption, QString());
    // The cursor is never set to busy when the file cannot be read.
    QVERIFY(!ui.calls.contains("busy"));
    // A failed read reports UTF-8 with no line breaks.
    QCOMPARE(int(format.encoding), int(tavo::TextEncoding::Utf8));
    QCOMPARE(int(format.lineBreaks), int(tavo::LineBreakStyle::None));
}

void TestFileFuncs::readsFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("lineBreaks");

    using E = tavo::TextEncoding;
    using S = tavo::LineBreakStyle;
    // An empty file reads as empty text, UTF-8, no line breaks.
    QTest::newRow("zero bytes") << "empty.txt" << QByteArray() << false << "" << int(E::Utf8)
                                << int(S::None);
    // Lone LF breaks come back as CRLF, while the format still reports the file's own style, Lf.
    QTest::newRow("LF file") << "a.txt" << QByteArray("one\ntwo\n") << false << "one\r\ntwo\r\n"
                             << int(E::Utf8) << int(S::Lf);
    QTest::newRow("quotes removed")
        << "b.txt" << QByteArray("x\r\ny") << true << "x\r\ny" << int(E::Utf8) << int(S::CrLf);
    // These bytes are not valid UTF-8, and the expected result reads them as Windows-1252, one
    // character per byte, not as a byte order mark.
    QTest::newRow("FF FE") << "c.txt" << QByteArray("\xFF\xFEz") << false
                           << QStringLiteral("\u00FF\u00FEz") << int(E::Windows1252)
                           << int(S::None);
    QTest::newRow("hidden file") << ".hidden" << QByteArray("h") << false << "h" << int(E::Utf8)
                                 << int(S::None);
}

void TestFileFuncs::readsFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, quoted);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(int, lineBreaks);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(writeBytes(path, bytes));
    FakeUi ui;
    // Preset to UTF-8 with BOM and Mixed, values none of the rows expect, so each field must be
    // set by the call.
    tavo::TextFormat format{tavo::TextEncoding::Utf8Bom, tavo::LineBreakStyle::Mixed};

    QCOMPARE(ReadTextFile(ui, quoted ? "\"" + path + "\"" : path, &format), text);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(int(format.encoding), encoding);
    QCOMPARE(int(format.lineBreaks), lineBreaks);
    // Events run before and after the read, and the pointer is normal again at the end.
    QCOMPARE(ui.calls, QStringList({"events", "busy", "normal", "events"}));
    // The format is optional.
    QCOMPARE(ReadTextFile(ui, path), text);
}

// Names Qt cannot decode and encode back to the same bytes name another file once decoded.
void TestFileFuncs::faithfulFileNames_data() {
    // A name counts as faithful only when its bytes are valid UTF-8 without U+FFFD; a lone Latin-1
    // byte, a cut-off sequence, an overlong form, an encoded surrogate and FF all fail.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("faithful");
    QTest::newRow("ASCII") << QByteArray("/home/u/notes.txt") << true;
    QTest::newRow("UTF-8 accent") << QByteArray("/tmp/caf\xc3\xa9.txt") << true;
    QTest::newRow("UTF-8 outside the BMP") << QByteArray("/tmp/\xf0\x9f\x98\x80.txt") << true;
    QTest::newRow("backslash and spaces") << QByteArray("/tmp/a b\\c.txt") << true;
    QTest::newRow("Latin-1 accent") << QByteArray("/tmp/caf\xe9.txt") << false;
    QTest::newRow("cut-off sequence at the end") << QByteArray("/tmp/a\xc3") << false;
    QTest::newRow("overlong slash") << QByteArray("/tmp/\xc0\xaf.txt") << false;
    QTest::newRow("encoded surrogate") << QByteArray("/tmp/\xed\xa0\x80.txt") << false;
    QTest::newRow("byte FF") << QByteArray("/tmp/\xff") << false;
    // Cannot be told from a name Qt mangled: refused too.
    QTest::newRow("U+FFFD written as UTF-8") << QByteArray("/tmp/caf\xef\xbf\xbd.txt") << false;
}

// Each row is checked on the raw bytes and on the QString QFile::decodeName gives for them, and
// both overloads must agree.
void TestFileFuncs::faithfulFileNames() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, faithful);
    QCOMPARE(tavo::IsFaithfulFileName(bytes), faithful);
    // The same name as Qt hands it over (command line, dialogs, lists).
    QCOMPARE(tavo::IsFaithfulFileName(QFile::decodeName(bytes)), faithful);
    // Text that no bytes stand for (a lone surrogate) names no file either.
    QVERIFY(!tavo::IsFaithfulFileName(QFile::decodeName(bytes) + QChar(0xD800)));
}

QTEST_GUILESS_MAIN(TestFileFuncs)
#include "tst_filefuncs.moc"
