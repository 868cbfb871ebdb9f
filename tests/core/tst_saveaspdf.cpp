// File > "Save As PDF" without the window: the dialog's items and defaults, the names it
// proposes, how its entries become the writer's options, and writing the file.
#include "LogicFixture.h"
#include "PdfChecks.h"
#include "pdf/SaveAsPdfChoices.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace tavo;

namespace {
// A fixed clock value is handed to the PDF logic so the creation date written into the file is the
// same on every run. That lets savesTheEditorsText compare the saved bytes with a fresh
// ConvertToPDF of the same options.
const QDateTime FixedDate(QDate(2025, 1, 2), QTime(3, 4, 5));

} // namespace

// The tests need no window. LogicFixture supplies an editor and a recording UI (file requests,
// queued answers, messages, job labels, a busy counter), and each test checks what the PDF logic
// asked of that UI and what ended up on disk.
class TestSaveAsPdf : public QObject {
    Q_OBJECT
private slots:
    // The font, size and page-size lists are compared in full, so their order is part of what is
    // checked. The dialog presumably fills its boxes in this order.
    void itemsAndDefaults() {
        QCOMPARE(SaveAsPdfChoices::FontItems(), (QStringList{"Courier", "Times-Roman", "Arial"}));
        QCOMPARE(SaveAsPdfChoices::FontSizeItems(),
                 (QStringList{"8pt", "10pt", "12pt", "14pt", "16pt", "18pt", "20pt"}));
        QCOMPARE(SaveAsPdfChoices::PageSizeItems(),
                 (QStringList{"8.5\" x 11\"", "8.5\" x 14\"", "14\" x 11\""}));
        // Each rotation item pairs a label with a degree value. Splitting them into two lists
        // checks that the labels and the 0/90/180/270 values stay aligned.
        QStringList rotations;
        QList<int> values;
        for (const RotationItem& item : SaveAsPdfChoices::RotationItems()) {
            rotations << item.text;
            values << item.value;
        }
        // The masculine ordinal sign, as in "Right 90º".
        QCOMPARE(rotations, (QStringList{"Normal", QStringLiteral("Right 90\u00ba"), "Inverted",
                                         QStringLiteral("Left 90\u00ba")}));
        QCOMPARE(values, (QList<int>{0, 90, 180, 270}));

        // The default font size is the second item, 10pt, not the first. The page-size default is
        // read from the list itself, so it follows whatever item is first.
        const SaveAsPdfEntries defaults;
        QCOMPARE(defaults.font, QString("Courier"));
        QCOMPARE(defaults.fontSize, QString("10pt"));
        QCOMPARE(defaults.rotation, QString("Normal"));
        QCOMPARE(defaults.pageSize, SaveAsPdfChoices::PageSizeItems().first());
        QVERIFY(defaults.author.isEmpty() && defaults.title.isEmpty() &&
                defaults.subject.isEmpty() && defaults.keywords.isEmpty());
    }

    // Each row holds a current file path, the title TitleFor must give and the path
    // DefaultOutputName must give. An empty path (untitled) yields two empty strings.
    void proposedNames_data() {
        QTest::addColumn<QString>("currentFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("outputName");
        QTest::newRow("untitled") << ""
                                  << ""
                                  << "";
        // The backslash is kept as part of the name: only '/' separates the folder, so "q1\report"
        // is both the title and the stem of the output.
        QTest::newRow("backslash in the name") << "/home/ann/q1\\report.txt"
                                               << "q1\\report"
                                               << "/home/ann/q1\\report.pdf";
        QTest::newRow("Linux path") << "/home/ann/report.txt"
                                    << "report"
                                    << "/home/ann/report.pdf";
        // A dot inside a folder name is not taken as an extension. "notes" has none, so ".pdf" is
        // appended to the whole name.
        QTest::newRow("dot in folder") << "/home/a.b/notes"
                                       << "notes"
                                       << "/home/a.b/notes.pdf";
        // Only the last extension is removed: "archive.tar.txt" gives "archive.tar".
        QTest::newRow("two dots") << "/t/archive.tar.txt"
                                  << "archive.tar"
                                  << "/t/archive.tar.pdf";
        // A leading dot does not start an extension. ".notes" stays whole and gets ".pdf" after
        // it.
        QTest::newRow("hidden file") << "/home/ann/.notes"
                                     << ".notes"
                                     << "/home/ann/.notes.pdf";
    }
    void proposedNames() {
        QFETCH(QString, currentFile);
        QFETCH(QString, title);
        QFETCH(QString, outputName);
        QCOMPARE(SaveAsPdfChoices::TitleFor(currentFile), title);
        QCOMPARE(SaveAsPdfChoices::DefaultOutputName(currentFile), outputName);
    }

    // Regression: cutting a fixed four characters for the title and three for the output
    // name assumed a three-letter extension: 'notes.md' became the title 'note' and the
    // output 'notes.pdf' became 'notespdf'; 'README' became 'RE' and 'REApdf'.
    void namesWithoutThreeLetterExtension_data() {
        QTest::addColumn<QString>("currentFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("outputName");
        QTest::newRow("short extension") << "/d/notes.md"
                                         << "notes"
                                         << "/d/notes.pdf";
        QTest::newRow("long extension") << "/d/page.html"
                                        << "page"
                                        << "/d/page.pdf";
        QTest::newRow("no extension") << "/d/README"
                                      << "README"
                                      << "/d/README.pdf";
        QTest::newRow("short name") << "/d/ab"
                                    << "ab"
                                    << "/d/ab.pdf";
    }
    // The test body is proposedNames itself. QFETCH reads the current row of whichever _data
    // function feeds the running test, so both tests share one set of checks with separate rows.
    void namesWithoutThreeLetterExtension() { proposedNames(); }

    // points is the number parsed from the "Npt" text, rotate is the item's degree value, and
    // mediaBox is the page size in points at 72 per inch: 8.5 x 72 = 612, 11 x 72 = 792, 14 x 72 =
    // 1008.
    void entriesBecomeOptions_data() {
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QString>("rotation");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QByteArray>("mediaBox");
        const QStringList pages = SaveAsPdfChoices::PageSizeItems();
        QTest::newRow("defaults") << "10pt"
                                  << "Normal" << pages[0] << 10 << 0
                                  << QByteArray("[ 0 0 612 792 ]");
        QTest::newRow("8.5 x 14") << "8pt" << QStringLiteral("Right 90\u00ba") << pages[1] << 8
                                  << 90 << QByteArray("[ 0 0 612 1008 ]");
        // "14 x 11" is landscape. The width 1008 and height 792 go into the MediaBox itself,
        // separately from any /Rotate.
        QTest::newRow("14 x 11") << "20pt"
                                 << "Inverted" << pages[2] << 20 << 180
                                 << QByteArray("[ 0 0 1008 792 ]");
        // Left 90 gives /Rotate 270 while the MediaBox stays the letter page. Rotation never swaps
        // the box's sides.
        QTest::newRow("left") << "14pt" << QStringLiteral("Left 90\u00ba") << pages[0] << 14 << 270
                              << QByteArray("[ 0 0 612 792 ]");
    }
    void entriesBecomeOptions() {
        QFETCH(QString, fontSize);
        QFETCH(QString, rotation);
        QFETCH(QString, pageSize);
        QFETCH(int, points);
        QFETCH(int, rotate);
        QFETCH(QByteArray, mediaBox);
        SaveAsPdfEntries entries;
        entries.font = QStringLiteral("Arial");
        entries.fontSize = fontSize;
        entries.rotation = rotation;
        entries.pageSize = pageSize;
        entries.author = QStringLiteral("A");
        entries.title = QStringLiteral("T");
        entries.subject = QStringLiteral("S");
        entries.keywords = QStringLiteral("K");
        const PdfOptions o = SaveAsPdfChoices::OptionsFor(entries);
        QCOMPARE(o.sFontName, QString("Arial"));
        QCOMPARE(o.FontPointSize, points);
        QCOMPARE(o.Rotation, rotate);
        QCOMPARE((QStringList{o.sAuthor, o.sTitle, o.sSubject, o.sKeywords}),
                 (QStringList{"A", "T", "S", "K"}));
        // The writer ends its lines with CR, so each key is matched between "\r" to catch a whole
        // entry and not a prefix of a longer one.
        const QByteArray pdf = PdfWriter::ConvertToPDF(QStringLiteral("x"), o);
        QVERIFY(pdf.contains("\r/MediaBox " + mediaBox + "\r"));
        QVERIFY(pdf.contains("\r/Rotate " + QByteArray::number(rotate) + "\r"));
    }

    // With no file open, the dialog opens with default entries and proposes no name. No answer is
    // queued in the fixture's UI, so AskOutputName gets an empty string, the same as a cancel,
    // while its one file request is recorded for the checks below.
    void openingUntitled() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.logic.pdf.OpeningEntries(), SaveAsPdfEntries());
        QCOMPARE(f.logic.pdf.AskOutputName(), QString()); // cancelled
        QCOMPARE(f.ui.fileRequests.size(), 1);
        const FileDialogRequest& r = f.ui.fileRequests[0];
        QCOMPARE(r.filterName, QString("PDF Files (*.pdf)"));
        QCOMPARE(r.pattern, QString("*.pdf"));
        QVERIFY(r.saveForm);
        QCOMPARE(r.initialName, QString());
    }

    void openingAFileProposesItsNames() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // The CR LF content is irrelevant here. Only the name matters: the title becomes "report"
        // and the dialog starts at report.pdf in the same folder.
        const QString path = f.write("report.txt", "one\r\ntwo");
        f.logic.files.OpenFile(path);
        QCOMPARE(f.logic.pdf.OpeningEntries().title, QString("report"));
        // The queued answer is what the recording UI returns from the save dialog, so
        // AskOutputName must pass it through unchanged.
        f.ui.fileAnswers << f.path("chosen.pdf");
        QCOMPARE(f.logic.pdf.AskOutputName(), f.path("chosen.pdf"));
        QCOMPARE(f.ui.fileRequests.value(0).initialName, f.path("report.pdf"));
    }

    void savesTheEditorsText() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // U+0378 is unassigned: no font has it, so it is written as "?" and counted.
        f.editor.type("first (line)\r\n  second\r\ncaf\u00e9 \u0378");
        f.logic.pdf.clock = [] { return FixedDate; };
        SaveAsPdfEntries entries;
        entries.title = QStringLiteral("My title");
        entries.rotation = QStringLiteral("Right 90\u00ba");
        const QString out = f.path("out.pdf");
        // One information message (flags 64) reports the single substituted character. The job is
        // labelled with the output's file name only, and every busy start is matched by an end.
        QVERIFY(f.logic.pdf.SaveTo(out, entries));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].prompt,
                 QString("1 character that no installed font has was written as \"?\"."));
        QCOMPARE(f.ui.messages[0].flags, 64);
        QCOMPARE(f.ui.busyBalance, 0);
        QCOMPARE(f.ui.jobLabels, QStringList{"Saving out.pdf"});

        // The expected bytes are rebuilt from the same entries plus the fixed date. Any difference
        // in how SaveTo builds its options or takes the editor text shows up as a byte mismatch.
        PdfOptions expected = SaveAsPdfChoices::OptionsFor(entries);
        expected.creationDate = FixedDate;
        const QByteArray bytes = f.read("out.pdf");
        QCOMPARE(bytes, PdfWriter::ConvertToPDF(f.editor.text(), expected));
        QVERIFY(bytes.contains("\r/Rotate 90\r"));
        QVERIFY(bytes.contains("\r/Title (My title)\r"));
        QVERIFY(bytes.contains("\r/CreationDate (D:20250102030405)\r"));
        // Backups were never switched on in this fixture, so no ".bak" may appear.
        QVERIFY(!QFile::exists(out + ".bak"));
        // The expected lines drop the leading spaces of "  second" and show the unassigned
        // character as "?".
        TAVO_VERIFY_PDF_WITH_TOOLS(bytes, QStringList{"first (line)", "second", "caf\u00e9 ?"});
    }

    // Cancel in the progress writes nothing, leaves the old file and keeps the entries.
    void cancelWritesNothing() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type(QStringLiteral("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"));
        const QString out = f.write("a.pdf", "previous");
        SaveAsPdfEntries entries;
        entries.author = QStringLiteral("Ann");
        // With cancelJobs set, the UI cancels the progress job. SaveTo then returns false, shows
        // no message and leaves the earlier a.pdf, while the entries are kept for the next
        // opening.
        f.ui.cancelJobs = true;
        QVERIFY(!f.logic.pdf.SaveTo(out, entries));
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.read("a.pdf"), QByteArray("previous"));
        QCOMPARE(f.logic.pdf.OpeningEntries(), entries);
        QCOMPARE(f.ui.busyBalance, 0);

        // The same entries saved again without the cancel succeed, and the non-Latin text reaches
        // the file.
        f.ui.cancelJobs = false;
        QVERIFY(f.logic.pdf.SaveTo(out, entries));
        QVERIFY(f.ui.messages.isEmpty());
        TAVO_VERIFY_PDF_WITH_TOOLS(
            f.read("a.pdf"),
            QStringList{QStringLiteral("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1")});
    }

    void backupKeepsThePreviousFile() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // The check after the toggle shows backups were off before, so one toggle turns them on.
        f.logic.toggleCreateBakFiles();
        QVERIFY(f.logic.createBakFiles());
        f.editor.type("text");
        const QString out = f.write("a.pdf", "previous");
        f.write("a.pdf.bak", "older");
        QVERIFY(f.logic.pdf.SaveTo(out, SaveAsPdfEntries()));
        // The older ".bak" is replaced by the previous PDF's bytes. The new file begins with the
        // PDF header line ending in CR.
        QCOMPARE(f.read("a.pdf.bak"), QByteArray("previous"));
        QVERIFY(f.read("a.pdf").startsWith("%PDF-1.2\r"));
    }

    void failureShowsMessageAndKeepsEntries() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.type("text");
        SaveAsPdfEntries entries;
        entries.author = QStringLiteral("Ann");
        entries.fontSize = QStringLiteral("14pt");
        // The folder does not exist, so the write fails. The message must be "Can't save file: "
        // and the path, a CR LF, then a number, a colon and text, with an empty caption.
        const QString out = f.path("no/such/folder/x.pdf");
        QVERIFY(!f.logic.pdf.SaveTo(out, entries));
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY2(QRegularExpression("^Can't save file: " + QRegularExpression::escape(out) +
                                    "\r\n\\d+:.+$")
                     .match(f.ui.messages[0].prompt)
                     .hasMatch(),
                 qPrintable(f.ui.messages[0].prompt));
        QCOMPARE(f.ui.messages[0].flags, 64);
        QCOMPARE(f.ui.messages[0].caption, QString());
        QVERIFY(!QFile::exists(out));

        // The entries come back at the next opening; CANCEL forgets them.
        QCOMPARE(f.logic.pdf.OpeningEntries(), entries);
        f.logic.pdf.Cancelled();
        QCOMPARE(f.logic.pdf.OpeningEntries(), SaveAsPdfEntries());
        // A later success forgets them too.
        QVERIFY(!f.logic.pdf.SaveTo(out, entries));
        QVERIFY(f.logic.pdf.SaveTo(f.path("ok.pdf"), entries));
        QCOMPARE(f.logic.pdf.OpeningEntries(), SaveAsPdfEntries());
    }

    // Regression: the old file was renamed to ".bak" before the new one was written, so a
    // write that failed left no PDF under the chosen name. A full disk is simulated with
    // the file-size limit, which also binds root.
    void failedWriteLeavesOldPdf() {
#ifdef Q_OS_UNIX
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.logic.toggleCreateBakFiles();
        // 20000 characters make a PDF far larger than the 4096-byte file-size limit set below, so
        // the write fails part way through.
        f.editor.type(QString(20000, QLatin1Char('n')));
        const QString out = f.write("a.pdf", "previous");
        f.write("a.pdf.bak", "older");

        rlimit saved{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit small = saved;
        small.rlim_cur = 4096;
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
        // makes the write fail with an error instead. The old limit and handler are restored right
        // after SaveTo, before any check that could return early.
        auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool written = f.logic.pdf.SaveTo(out, SaveAsPdfEntries());
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!written);
        QCOMPARE(f.read("a.pdf"), QByteArray("previous"));
        QCOMPARE(f.read("a.pdf.bak"), QByteArray("older")); // replaced only by a good save
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.messages[0].prompt.startsWith("Can't save file: " + out + "\r\n"));
#else
        // Without a Unix file-size limit there is no way here to make the write fail, so the test
        // is skipped.
        QSKIP("needs a file-size limit");
#endif
    }
};

// Runs each private slot of TestSaveAsPdf as a test, in declaration order, under a non-GUI
// application object.
QTEST_GUILESS_MAIN(TestSaveAsPdf)
#include "tst_saveaspdf.moc"
