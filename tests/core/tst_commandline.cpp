/*
 * Data-driven Qt tests for the shell's command-line handling. ParseCommandLine splits one
 * command-line string into file names, and OpenCommandLineName cleans up a single name.
 * CommandLineFromArguments joins separate arguments so that parsing gives them back, and
 * ProgramOptions::parse sorts arguments into an action, a list of names and the first unknown
 * option. Each *_data slot fills a table that Qt runs through the slot of the same name, with one
 * QFETCH per column in column order. helpNamesEveryOption checks the help and version texts
 * directly.
 */
#include <QtTest>

#include "shell/CommandLine.h"
#include "shell/ProgramOptions.h"

using namespace tavo;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // The rows show two modes. With no double quote anywhere, the trimmed line is one name, spaces
    // included. Once a quote appears, quotes open and close names, spaces split unquoted text, and
    // empty or blank pieces are dropped.
    void parse_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one windows name") << "C:\\a.txt" << QStringList{"C:\\a.txt"};
        // Without quotes a space cannot split names, so a Windows path with spaces survives as it
        // is.
        QTest::newRow("no quotes: spaces stay in the one name")
            << "C:\\My Files\\a.txt" << QStringList{"C:\\My Files\\a.txt"};
        QTest::newRow("no quotes: several linux names are one name")
            << "/tmp/a.txt /tmp/b.txt" << QStringList{"/tmp/a.txt /tmp/b.txt"};
        QTest::newRow("no quotes: outer spaces trimmed")
            << "  /home/ann/My Notes.txt  " << QStringList{"/home/ann/My Notes.txt"};
        // Each quoted part becomes one name with its inner spaces, and the space between the two
        // quoted parts yields nothing.
        QTest::newRow("two quoted names") << "\"C:\\My Files\\a.txt\" \"C:\\b.txt\""
                                          << QStringList{"C:\\My Files\\a.txt", "C:\\b.txt"};
        QTest::newRow("plain then quoted")
            << "C:\\a.txt \"C:\\b c.txt\"" << QStringList{"C:\\a.txt", "C:\\b c.txt"};
        QTest::newRow("with quotes, spaces separate plain names")
            << "/tmp/a /tmp/b \"/tmp/c d\"" << QStringList{"/tmp/a", "/tmp/b", "/tmp/c d"};
        // A quote that is never closed still yields the text after it as the last name.
        QTest::newRow("unterminated quote at the end") << "\"C:\\a.txt" << QStringList{"C:\\a.txt"};
        QTest::newRow("unterminated quote with a final space") << "\"C:\\a.txt " << QStringList{};
        QTest::newRow("unterminated after a name")
            << "\"/tmp/a\" \"/tmp/b c" << QStringList{"/tmp/a", "/tmp/b c"};
        // Pieces that are empty after trimming, quoted or not, are dropped, which leaves an empty
        // list.
        QTest::newRow("quotes and spaces only") << " \" \"  \"\" \" " << QStringList{};
        QTest::newRow("empty quotes") << "\"\"" << QStringList{};
        QTest::newRow("spaces only") << "   " << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        // A quote ends the unquoted name before it without needing a space, and the quoted part
        // then starts a new name.
        QTest::newRow("quote right after plain text ends the name")
            << "abc\"def\"" << QStringList{"abc", "def"};
        QTest::newRow("quote right after a path")
            << "/tmp/a\"/tmp/b" << QStringList{"/tmp/a", "/tmp/b"};
        QTest::newRow("plain text right after a closing quote")
            << "\"C:\\Program Files\\x.txt\"C:\\y.txt"
            << QStringList{"C:\\Program Files\\x.txt", "C:\\y.txt"};
        QTest::newRow("single character after a gap") << "\"a\" b" << QStringList{"a", "b"};
        QTest::newRow("plain single character at the end") << "\"a\"b" << QStringList{"a", "b"};
        // The quote at the end opens a name with no text in it, so only "x" is left.
        QTest::newRow("one character and a quote") << "x\"" << QStringList{"x"};
        // Spaces inside quotes are trimmed from both ends of the name.
        QTest::newRow("quoted part trimmed") << "\"  padded  \"" << QStringList{"padded"};
        QTest::newRow("trailing spaces after a quoted name")
            << "\"/tmp/a b\"   " << QStringList{"/tmp/a b"};
        QTest::newRow("leading spaces before plain names")
            << "   a \"b c\"  d  " << QStringList{"a", "b c", "d"};
        // Only the space character separates; a tab stays inside the name both inside and outside
        // quotes.
        QTest::newRow("tab is not a separator") << "\"a\tb\" c\td" << QStringList{"a\tb", "c\td"};
        QTest::newRow("non-ASCII")
            << "\"/home/zoë/日本 語.txt\" /tmp/Ω" << QStringList{"/home/zoë/日本 語.txt", "/tmp/Ω"};
    }
    // QCOMPARE checks the whole list, so order and count matter as well as membership.
    void parse() {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, names);
        QCOMPARE(ParseCommandLine(commandLine), names);
    }

    // OpenCommandLineName drops every double quote wherever it sits and then trims spaces only,
    // which is why the tabs in the second row survive.
    void openName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("quotes removed everywhere") << " \"a\"b\" "
                                                   << "ab";
        QTest::newRow("only spaces trimmed") << " \ta.txt\t "
                                             << "\ta.txt\t";
        QTest::newRow("nothing left") << " \"\" "
                                      << "";
    }
    void openName() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(OpenCommandLineName(text), name);
    }

    // Arguments given separately come out as the same names after parsing.
    void fromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{"a.txt"} << QStringList{"a.txt"};
        QTest::newRow("two without spaces stay two")
            << QStringList{"/tmp/a.txt", "/tmp/b.txt"} << QStringList{"/tmp/a.txt", "/tmp/b.txt"};
        QTest::newRow("with spaces") << QStringList{"/home/ann/My Files/a.txt", "b c", "d"}
                                     << QStringList{"/home/ann/My Files/a.txt", "b c", "d"};
        QTest::newRow("windows paths") << QStringList{"C:\\My Files\\a.txt", "C:\\b.txt"}
                                       << QStringList{"C:\\My Files\\a.txt", "C:\\b.txt"};
        QTest::newRow("non-ASCII") << QStringList{"zoë 日本.txt"} << QStringList{"zoë 日本.txt"};
        QTest::newRow("empty arguments skipped") << QStringList{"", "x", ""} << QStringList{"x"};
        QTest::newRow("a quote inside is dropped")
            << QStringList{"a\"b.txt", "c"} << QStringList{"ab.txt", "c"};
    }
    // Round trip: whatever CommandLineFromArguments builds must parse back to the arguments, with
    // empty arguments skipped and double quotes removed from inside them.
    void fromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, names);
        QCOMPARE(ParseCommandLine(CommandLineFromArguments(arguments)), names);
    }

    // Tavo's own arguments: the names to open, or what to print instead of a window.
    void options_data() {
        using A = ProgramOptions::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<A>("action");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("unknown");
        // The unknown column is empty whenever every option is recognised.
        QTest::newRow("none") << QStringList{} << A::Open << QStringList{} << "";
        QTest::newRow("names") << QStringList{"a.txt", "b c.txt"} << A::Open
                               << QStringList{"a.txt", "b c.txt"} << "";
        QTest::newRow("--help") << QStringList{"--help"} << A::Help << QStringList{} << "";
        // An option does not stop the collection of names; names before and after it are still
        // gathered.
        QTest::newRow("-h among names")
            << QStringList{"a.txt", "-h"} << A::Help << QStringList{"a.txt"} << "";
        QTest::newRow("--version") << QStringList{"--version"} << A::Version << QStringList{} << "";
        // Help outranks both version and an unrecognised option, yet in the unknown-option row the
        // bogus option is still recorded while the action is Help.
        QTest::newRow("help wins over version")
            << QStringList{"--version", "--help"} << A::Help << QStringList{} << "";
        QTest::newRow("help wins over an unknown option")
            << QStringList{"--bogus", "-h"} << A::Help << QStringList{} << "--bogus";
        // After "--" every argument, including another "--" or a dash option, is taken as a name,
        // while options seen before it keep their effect.
        QTest::newRow("-- makes --help a name")
            << QStringList{"--", "--help"} << A::Open << QStringList{"--help"} << "";
        QTest::newRow("-- makes -- a name")
            << QStringList{"--", "--", "-x"} << A::Open << QStringList{"--", "-x"} << "";
        QTest::newRow("options before -- still count")
            << QStringList{"--version", "--", "a"} << A::Version << QStringList{"a"} << "";
        QTest::newRow("- alone is a name") << QStringList{"-"} << A::Open << QStringList{"-"} << "";
        // Only the first unknown option is reported; later ones are neither reported nor kept as
        // names.
        QTest::newRow("unknown option: the first is named")
            << QStringList{"a", "-x", "--y"} << A::Unknown << QStringList{"a"} << "-x";
        // Options are matched whole, so "-help" is neither -h nor --help.
        QTest::newRow("no -h inside a longer option")
            << QStringList{"-help"} << A::Unknown << QStringList{} << "-help";
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(ProgramOptions::Action, action);
        QFETCH(QStringList, names);
        QFETCH(QString, unknown);
        const ProgramOptions options = ProgramOptions::parse(arguments);
        QCOMPARE(options.action, action);
        QCOMPARE(options.names, names);
        QCOMPARE(options.unknown, unknown);
    }

    // The help names every option it knows.
    void helpNamesEveryOption() {
        // The searched strings include the comma after -h and the spaces around "--", so each
        // option must appear in the help text in that layout.
        const QString help = ProgramOptions::helpText();
        for (const char* option : {"-h,", "--help", "--version", "  --  "})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        // The version text is the program name, a space, the given version and a newline.
        QCOMPARE(ProgramOptions::versionText("1.2.3"), QString("tavo 1.2.3\n"));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
