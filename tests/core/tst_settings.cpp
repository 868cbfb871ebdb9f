/*
 * Tests the key/value store, the typed settings read through it and the window placement helpers.
 * Registry keeps text values under backslash key paths in an ini file; Settings reads each named
 * setting through a Registry and turns its text into a typed value, using the setting's fallback
 * when the text is missing or fails its rule. Most tests write through a Registry on a fresh file
 * in a temporary folder and read back through Registry or Settings. Placement goes from stored
 * text to a rectangle and state through RestorePlacement, and back to name/value pairs through
 * SavePlacement.
 */
#include <QtTest>

#include "core/clsDocument.h"
#include "shell/FormFuncs.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

using namespace tavo;

// WindowState is used as a QTest data column and with QFETCH, which need it registered as a
// metatype.
Q_DECLARE_METATYPE(tavo::WindowState)

namespace {
// A 1280 x 720 pixel screen and a 600 x 400 pixel window, in twips.
const QRect Screen(0, 0, 1280 * TwipsPerPixel, 720 * TwipsPerPixel);
// Screen is the screen rectangle and Design the window's default size passed to RestorePlacement,
// both in twips; with nothing stored the window comes out as QRect(QPoint(0, 0), Design).
const QSize Design(600 * TwipsPerPixel, 400 * TwipsPerPixel);
} // namespace

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each call to newIniFile raises this counter, giving s1.ini, s2.ini and so on, so tests that
    // use it never read values left by another test.
    int m_fileCount = 0;

    // A fresh, empty store in the temporary folder.
    QString newIniFile() { return m_dir.filePath(QStringLiteral("s%1.ini").arg(++m_fileCount)); }

private slots:
    // Every test writes into this folder, so a folder that could not be made fails the run here
    // rather than in each test.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The values cover text an ini store may treat as syntax: quotes, brackets, semicolons, '=',
    // '#', a leading '@', commas, outer spaces, backslashes and non-ASCII letters.
    void registryRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Courier";
        QTest::newRow("empty") << "";
        QTest::newRow("windows path") << "C:\\My Files\\a.txt";
        QTest::newRow("linux path, non-ASCII") << "/home/zoë/Документы/日本 語.txt";
        QTest::newRow("outer spaces") << "  padded  ";
        QTest::newRow("comma") << "a, b";
        QTest::newRow("ini syntax characters") << "x=1; [y] #z \"q\"";
        QTest::newRow("at sign") << "@String(not a variant)";
        QTest::newRow("true text") << "True";
        QTest::newRow("date format") << "yyyy/Mm/Dd h:Mm:Ss AMPM";
    }
    // Values come back exactly, also from a second store opened on the same file.
    void registryRoundTrip() {
        QFETCH(QString, value);
        const QString file = newIniFile();
        {
            // The inner scope ends the first store before the second opens the same file, so the
            // last check reads only what the file holds.
            Registry registry(file);
            registry.WriteSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("v"),
                                  value);
            QCOMPARE(
                registry.ReadSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("v")),
                value);
        }
        Registry reopened(file);
        QCOMPARE(
            reopened.ReadSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("v")),
            value);
    }

    // Reading a value that was never written, under a key made only by CreateKey or under a key
    // that does not exist, gives an empty string rather than an error.
    void registryKeys() {
        Registry registry(newIniFile());
        const QString app = QStringLiteral("SOFTWARE\\Oskarn\\Tavo");
        const QString forms = QStringLiteral("SOFTWARE\\Oskarn\\forms\\-usr-bin-tavo-frmMain");
        registry.CreateKey(app);
        QCOMPARE(registry.ReadSetting(app, QStringLiteral("dtf")), QString());
        QCOMPARE(registry.ReadSetting(QStringLiteral("SOFTWARE\\Nobody"), QStringLiteral("x")),
                 QString());

        registry.WriteSetting(app, QStringLiteral("s"), QStringLiteral("app"));
        // The forms key is a separate branch beside the application key; the delete below must
        // leave it alone.
        registry.WriteSetting(forms, QStringLiteral("s"), QStringLiteral("2"));
        registry.WriteSetting(app + QStringLiteral("\\Sub"), QStringLiteral("x"),
                              QStringLiteral("sub"));
        // The unnamed value of a key is its own value, not the key as a value of the parent.
        registry.WriteSetting(app + QStringLiteral("\\Sub"), QString(), QStringLiteral("dflt"));
        QCOMPARE(registry.ReadSetting(app, QStringLiteral("s")), QStringLiteral("app"));
        QCOMPARE(registry.ReadSetting(forms, QStringLiteral("s")), QStringLiteral("2"));
        QCOMPARE(registry.ReadSetting(app + QStringLiteral("\\Sub"), QString()),
                 QStringLiteral("dflt"));
        // Sub is a key under app, not a value of it, so reading it as a value of app gives
        // nothing.
        QCOMPARE(registry.ReadSetting(app, QStringLiteral("Sub")), QString());

        // Deleting a key takes its values and sub keys, and nothing beside it.
        registry.DeleteKey(app);
        // DeleteKey(app) removes the values of app and of app\Sub alike.
        QCOMPARE(registry.ReadSetting(app, QStringLiteral("s")), QString());
        QCOMPARE(registry.ReadSetting(app + QStringLiteral("\\Sub"), QStringLiteral("x")),
                 QString());
        QCOMPARE(registry.ReadSetting(forms, QStringLiteral("s")), QStringLiteral("2"));
    }

    // A hand-edited file: only text values are read; a trailing NUL is dropped.
    void registryHandEdited() {
        // The file is first written by the store itself, then a section is appended by hand before
        // a new store reads it.
        const QString file = newIniFile();
        {
            Registry registry(file);
            registry.WriteSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("ww"),
                                  QStringLiteral("True"));
            // A value ending in a NUL character; reading it back below gives "abc" without it.
            registry.WriteSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("n"),
                                  QStringLiteral("abc") + QChar(0));
        }
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        // In the hand-written section, the unquoted value with a comma reads back as empty, while
        // the plain number reads as its text "12".
        ini.write("\n[hand]\nlist=a, b\nnum=12\n");
        ini.close();

        Registry registry(file);
        QCOMPARE(
            registry.ReadSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("n")),
            QStringLiteral("abc"));
        QCOMPARE(registry.ReadSetting(QStringLiteral("hand"), QStringLiteral("list")), QString());
        QCOMPARE(registry.ReadSetting(QStringLiteral("hand"), QStringLiteral("num")),
                 QStringLiteral("12"));
        // Values written by the store before the appended section still read as written.
        QCOMPARE(
            registry.ReadSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("ww")),
            QStringLiteral("True"));
    }

    // An empty store reads as the full set of defaults, and an empty placement gives the design
    // size at the screen's top left, in the normal state.
    void firstStartDefaults() {
        Registry registry(newIniFile());
        Settings settings(registry);
        QCOMPARE(settings.applicationKey(), QStringLiteral("SOFTWARE\\Oskarn\\Tavo"));

        const SettingsValues values = settings.load();
        QCOMPARE(values.font.name, QStringLiteral("Courier"));
        QCOMPARE(values.font.size, 8.0);
        QVERIFY(!values.font.bold && !values.font.italic && !values.font.underline &&
                !values.font.strikethrough);
        QCOMPARE(values.font.charset, 0);
        QCOMPARE(values.font.weight, 0);
        QCOMPARE(values.colors.text, RgbColor(0));
        QCOMPARE(values.colors.back, RgbColor(0xFFFFFF));
        QVERIFY(!values.wordWrap && !values.createBakFiles && !values.lineNumbers);
        QCOMPARE(values.dateTimeFormat, QStringLiteral("yyyy/Mm/Dd h:Mm:Ss AMPM"));
        for (int i = 1; i <= Settings::RecentFileCount; ++i)
            QCOMPARE(settings.recentFile(i), QString());

        const Placement placement = RestorePlacement(
            settings.readPlacement(WindowKey("Oskarn", "/usr/bin", "tavo", "frmMain")), Screen,
            Design);
        QCOMPARE(placement.geometry, QRect(QPoint(0, 0), Design));
        QCOMPARE(placement.state, WindowState::Normal);
    }

    // The declared defaults agree with what an empty store reads as.
    void declaredDefaults() {
        // A default-built SettingsValues is compared with each setting's fallback text run through
        // the same parsing the stored text goes through, so the two sources of defaults cannot
        // drift apart.
        const SettingsValues defaults;
        QCOMPARE(Settings::DateTimeFormat.fallback(), defaults.dateTimeFormat);
        QCOMPARE(Settings::FontName.fallback(), defaults.font.name);
        QCOMPARE(Settings::FontSizeFromText(Settings::FontSize.fallback()),
                 int(defaults.font.size));
        QCOMPARE(Settings::IsOn(Settings::WordWrap.fallback()), defaults.wordWrap);
        QCOMPARE(Settings::UndoHistoryFromText(Settings::UndoHistory.fallback()),
                 std::optional<int>(clsDocument::MaxSnapshots));
        QCOMPARE(
            Settings::ColorsFromText(Settings::TextColor.fallback(), Settings::BackColor.fallback())
                .back,
            defaults.colors.back);
        // Comparing the joined key names pins both which values belong to the application key and
        // their order.
        QStringList names;
        for (const SettingDef& setting : Settings::applicationValues())
            names << setting.key();
        QCOMPARE(names.join(' '), QStringLiteral("dtf ww bf ln f-name f-bold f-cset f-ital f-size "
                                                 "f-strk f-undl f-wght c-text c-back MRU1 MRU2 "
                                                 "MRU3 MRU4 MRU5 recovery reopen spell-lang undo "
                                                 "enc-other enc-detect"));
    }

    // Accepted values are whole numbers from 10 to 1000, outer spaces allowed; every other text,
    // including 9, 1001, a fraction and a negative, gives 10, and so does an empty value.
    void undoHistory_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("snapshots");
        QTest::newRow("missing: the default") << "" << 10;
        QTest::newRow("smallest") << "10" << 10;
        QTest::newRow("largest") << "1000" << 1000;
        QTest::newRow("padded") << " 250 " << 250;
        QTest::newRow("below the range") << "9" << 10;
        QTest::newRow("above the range") << "1001" << 10;
        QTest::newRow("not a number") << "many" << 10;
        QTest::newRow("a fraction") << "12.5" << 10;
        QTest::newRow("negative") << "-20" << 10;
    }
    void undoHistory() {
        QFETCH(QString, stored);
        QFETCH(int, snapshots);
        // All rows share undo.ini; each row overwrites the value before reading it, so an earlier
        // row cannot leak into a later one.
        Registry registry(m_dir.filePath("undo.ini"));
        Settings settings(registry);
        settings.write(Settings::UndoHistory, stored);
        QCOMPARE(settings.undoHistory(), snapshots);
    }

    // Only the exact text "True" is on: other cases, a leading space, numbers and empty text are
    // all off.
    void option_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("padded") << " True" << false;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("empty") << "" << false;
    }
    void option() {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        Registry registry(newIniFile());
        Settings settings(registry);
        // The same rule holds for each of four on/off settings, and for the values seen through
        // load() and font() as well.
        for (const SettingDef& setting : {Settings::WordWrap, Settings::CreateBakFiles,
                                          Settings::LineNumbers, Settings::FontBold}) {
            settings.write(setting, stored);
            QCOMPARE(settings.option(setting), on);
        }
        QCOMPARE(settings.load().wordWrap, on);
        QCOMPARE(settings.font().bold, on);
    }

    // setOption stores the texts "True" and "False", the only forms option() treats as on and off.
    void optionWrites() {
        Registry registry(newIniFile());
        Settings settings(registry);
        settings.setOption(Settings::LineNumbers, true);
        QCOMPARE(
            registry.ReadSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("ln")),
            QStringLiteral("True"));
        settings.setOption(Settings::LineNumbers, false);
        QCOMPARE(
            registry.ReadSetting(QStringLiteral("SOFTWARE\\Oskarn\\Tavo"), QStringLiteral("ln")),
            QStringLiteral("False"));
    }

    // The leading number is read with blanks ignored (" 1 4" gives 14), stops at the first other
    // character ("12pt" gives 12, "11,75" gives 11) and accepts an exponent; it is rounded half to
    // even (8.5 gives 8, 9.5 and 10.5 give 10), and anything below 8, negative or not a number
    // gives 8.
    void fontSize_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("size");
        QTest::newRow("9.75") << "9.75" << 10;
        QTest::newRow("7 is raised") << "7" << 8;
        QTest::newRow("missing") << "" << 8;
        QTest::newRow("half to even down") << "8.5" << 8;
        QTest::newRow("half to even up") << "9.5" << 10;
        QTest::newRow("10.5") << "10.5" << 10;
        QTest::newRow("trailing text") << "12pt" << 12;
        QTest::newRow("blanks ignored") << " 1 4" << 14;
        QTest::newRow("comma stops") << "11,75" << 11;
        QTest::newRow("exponent") << "1.2e1" << 12;
        QTest::newRow("negative") << "-12" << 8;
        QTest::newRow("no number") << "big" << 8;
        QTest::newRow("72") << "72" << 72;
    }
    void fontSize() {
        QFETCH(QString, stored);
        QFETCH(int, size);
        QCOMPARE(Settings::FontSizeFromText(stored), size);
    }

    // Colours are stored as decimal numbers; both missing, both 0, out of range or not numbers
    // give 0 text on 0xFFFFFF back, while text 255 with the back missing gives a back of 0.
    void colors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("back");
        QTest::addColumn<uint>("textColor");
        QTest::addColumn<uint>("backColor");
        QTest::newRow("both missing") << ""
                                      << "" << 0u << 0xFFFFFFu;
        QTest::newRow("both 0") << "0"
                                << "0" << 0u << 0xFFFFFFu;
        QTest::newRow("red text, back missing") << "255"
                                                << "" << 255u << 0u;
        QTest::newRow("black on green") << "0"
                                        << "65280" << 0u << 65280u;
        QTest::newRow("yellow on blue") << "65535"
                                        << "16711680" << 65535u << 16711680u;
        QTest::newRow("white on black") << "16777215"
                                        << "0" << 0xFFFFFFu << 0u;
        QTest::newRow("out of range") << "16777216"
                                      << "-5" << 0u << 0xFFFFFFu;
        QTest::newRow("not numbers") << "red"
                                     << "blue" << 0u << 0xFFFFFFu;
    }
    void colors() {
        QFETCH(QString, text);
        QFETCH(QString, back);
        QFETCH(uint, textColor);
        QFETCH(uint, backColor);
        Registry registry(newIniFile());
        Settings settings(registry);
        // An empty cell leaves the value out of the store entirely, so "missing" means absent, not
        // stored as empty text.
        if (!text.isEmpty()) settings.write(Settings::TextColor, text);
        if (!back.isEmpty()) settings.write(Settings::BackColor, back);
        const EditorColors colors = settings.colors();
        QCOMPARE(colors.text, RgbColor(textColor));
        QCOMPARE(colors.back, RgbColor(backColor));
    }

    // Weight 400 with the bold flag on reads as not bold, and weight 700 with the flag off reads
    // as bold; an empty weight leaves the flag as it is.
    void storedFont_data() {
        QTest::addColumn<QString>("bold");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<bool>("isBold");
        QTest::newRow("bold, no weight") << "True"
                                         << "" << true;
        QTest::newRow("bold, normal weight") << "True"
                                             << "400" << false;
        QTest::newRow("not bold, bold weight") << "False"
                                               << "700" << true;
        QTest::newRow("not bold, no weight") << "False"
                                             << "" << false;
    }
    // The weight is applied after the bold flag, so a stored weight decides.
    void storedFont() {
        QFETCH(QString, bold);
        QFETCH(QString, weight);
        QFETCH(bool, isBold);
        Registry registry(newIniFile());
        Settings settings(registry);
        settings.write(Settings::FontName, QStringLiteral("DejaVu Sans Mono"));
        settings.write(Settings::FontBold, bold);
        settings.write(Settings::FontWeight, weight);
        settings.write(Settings::FontCharset, QStringLiteral("204"));
        settings.write(Settings::FontItalic, QStringLiteral("True"));
        // The stored size 9.75 is rounded to 10, as in the font size rows.
        settings.write(Settings::FontSize, QStringLiteral("9.75"));
        settings.write(Settings::FontStrikethrough, QStringLiteral("False"));
        settings.write(Settings::FontUnderline, QStringLiteral("True"));
        const EditorFont font = settings.font();
        QCOMPARE(font.name, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(font.bold, isBold);
        QCOMPARE(font.charset, 204);
        QVERIFY(font.italic && font.underline && !font.strikethrough);
        QCOMPARE(font.size, 10.0);
    }

    // ValuesToSave yields name/value pairs in a fixed order, with flags as "True"/"False", the
    // size as written ("9.75") and colours in decimal; createBakFiles is left at its default and
    // so appears as "bf=False".
    void saveOrder() {
        SettingsValues values;
        values.dateTimeFormat = QStringLiteral("Dd.Mm.yyyy");
        values.wordWrap = true;
        values.lineNumbers = true;
        values.font.name = QStringLiteral("Liberation Mono");
        values.font.size = 9.75;
        values.font.bold = true;
        values.font.weight = 700;
        values.font.charset = 1;
        values.colors = {255, 65280};
        QStringList written;
        for (const auto& [name, value] : Settings::ValuesToSave(values))
            written << name + '=' + value;
        QCOMPARE(written,
                 QStringList({"dtf=Dd.Mm.yyyy", "ww=True", "bf=False", "ln=True",
                              "f-name=Liberation Mono", "f-bold=True", "f-cset=1", "f-ital=False",
                              "f-size=9.75", "f-strk=False", "f-undl=False", "f-wght=700",
                              "c-text=255", "c-back=65280"}));
    }

    // What one start saves, the next start reads back.
    void saveAndLoad() {
        // One store saves the values and two recent files, then goes out of scope; a second store
        // on the same file loads them as the next start would.
        const QString file = newIniFile();
        SettingsValues saved;
        saved.dateTimeFormat = QStringLiteral("h:Mm AMPM");
        saved.createBakFiles = true;
        saved.font.name = QStringLiteral("Noto Mono");
        saved.font.size = 12;
        saved.font.italic = true;
        saved.font.weight = 400;
        saved.colors = {0xFFFFFF, 0x202020};
        {
            Registry registry(file);
            Settings settings(registry);
            settings.save(saved);
            settings.setRecentFile(1, QStringLiteral("/home/ann/notes, old.txt"));
            settings.setRecentFile(5, QStringLiteral("C:\\a.txt"));
        }
        Registry registry(file);
        Settings settings(registry);
        const SettingsValues loaded = settings.load();
        QCOMPARE(loaded.dateTimeFormat, saved.dateTimeFormat);
        QCOMPARE(loaded.wordWrap, false);
        QCOMPARE(loaded.createBakFiles, true);
        QCOMPARE(loaded.lineNumbers, false);
        QCOMPARE(loaded.font.name, saved.font.name);
        QCOMPARE(loaded.font.size, 12.0);
        QCOMPARE(loaded.font.italic, true);
        // Bold reads false because a weight of 400 is stored, following the rule of the storedFont
        // rows.
        QCOMPARE(loaded.font.bold, false);
        QCOMPARE(loaded.font.weight, 400);
        QCOMPARE(loaded.colors.text, RgbColor(0xFFFFFF));
        QCOMPARE(loaded.colors.back, RgbColor(0x202020));
        QCOMPARE(settings.recentFile(1), QStringLiteral("/home/ann/notes, old.txt"));
        QCOMPARE(settings.recentFile(2), QString());
        QCOMPARE(settings.recentFile(5), QStringLiteral("C:\\a.txt"));
    }

    // An empty stored format leaves the default in place.
    void emptyDateTimeFormat() {
        Registry registry(newIniFile());
        Settings settings(registry);
        // An empty stored format is treated like a missing one, so dateTimeFormat() keeps the
        // default.
        settings.write(Settings::DateTimeFormat, QString());
        QCOMPARE(settings.dateTimeFormat(), QStringLiteral("yyyy/Mm/Dd h:Mm:Ss AMPM"));
    }

    void keyPaths_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // ApplicationKey trims the names and turns characters such as a space or a non-ASCII
        // letter into '-'. WindowKey joins folder, program and form with '-' and turns each ':',
        // '\', '/', space, bracket or non-ASCII letter into one '-', keeping digits and dots;
        // "C:\Tools", "tavo", "frmMain" gives "C--Tools-tavo-frmMain", and the form's trailing
        // space is trimmed.
        QTest::newRow("application") << ApplicationKey() << "SOFTWARE\\Oskarn\\Tavo";
        QTest::newRow("company with space")
            << ApplicationKey("Big Co", "Tavo") << "SOFTWARE\\Big-Co\\Tavo";
        QTest::newRow("trimmed, then replaced")
            << ApplicationKey(" Oskarn", "Tavo 2 ") << "SOFTWARE\\-Oskarn\\Tavo-2";
        QTest::newRow("non-ASCII letter")
            << ApplicationKey("Café", "Tavo") << "SOFTWARE\\Caf-\\Tavo";
        QTest::newRow("windows folder") << WindowKey("Oskarn", "C:\\Tools", "tavo", "frmMain")
                                        << "SOFTWARE\\Oskarn\\forms\\C--Tools-tavo-frmMain";
        QTest::newRow("linux folder") << WindowKey("Oskarn", "/usr/bin", "tavo", "frmMain")
                                      << "SOFTWARE\\Oskarn\\forms\\-usr-bin-tavo-frmMain";
        QTest::newRow("spaces and brackets")
            << WindowKey("Oskarn", "C:\\Program Files (x86)\\Tavo 1.6", "tavo", "frmMain")
            << "SOFTWARE\\Oskarn\\forms\\C--Program-Files--x86--Tavo-1.6-tavo-frmMain";
        QTest::newRow("folder with dots and non-ASCII")
            << WindowKey("Oskarn", "/home/zoë/.local/bin", "tavo", "frmMain ")
            << "SOFTWARE\\Oskarn\\forms\\-home-zo--.local-bin-tavo-frmMain";
    }
    void keyPaths() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(key, expected);
    }

    // A height below 500 becomes 500, and a width likewise; a size larger than the screen is cut
    // to the screen and placed at its corner; a position that would push the window past the
    // bottom or right edge is moved back so that edge meets the screen's, e.g. t = 9000 with h =
    // 6000 gives a top of sh - 6000; negative positions become 0; state "2" is maximized, "1"
    // minimized and any other text normal.
    void restorePlacement_data() {
        QTest::addColumn<QStringList>("stored"); // h, w, t, l, s
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<WindowState>("state");
        const int sh = Screen.height(), sw = Screen.width();
        const int dh = Design.height(), dw = Design.width();
        QTest::newRow("nothing stored: top left, design size")
            << QStringList{"", "", "", "", ""} << Screen << QRect(0, 0, dw, dh)
            << WindowState::Normal;
        QTest::newRow("stored normal")
            << QStringList{"7500", "12000", "1500", "3000", "0"} << Screen
            << QRect(3000, 1500, 12000, 7500) << WindowState::Normal;
        QTest::newRow("h 200 gives 500") << QStringList{"200", "", "", "", ""} << Screen
                                         << QRect(0, 0, dw, 500) << WindowState::Normal;
        QTest::newRow("w 100 gives 500") << QStringList{"", "100", "", "", ""} << Screen
                                         << QRect(0, 0, 500, dh) << WindowState::Normal;
        QTest::newRow("larger than the screen")
            << QStringList{"99999", "99999", "300", "300", ""} << Screen << QRect(0, 0, sw, sh)
            << WindowState::Normal;
        QTest::newRow("t too large: bottom edge at the screen bottom")
            << QStringList{"6000", "9000", "9000", "0", ""} << Screen
            << QRect(0, sh - 6000, 9000, 6000) << WindowState::Normal;
        QTest::newRow("l too large: right edge at the screen edge")
            << QStringList{"6000", "9000", "0", "18000", ""} << Screen
            << QRect(sw - 9000, 0, 9000, 6000) << WindowState::Normal;
        QTest::newRow("negative position gives 0")
            << QStringList{"6000", "9000", "-300", "-45", ""} << Screen << QRect(0, 0, 9000, 6000)
            << WindowState::Normal;
        QTest::newRow("whole twips, halves to even")
            << QStringList{"6000.5", "9001.5", "", "", ""} << Screen << QRect(0, 0, 9002, 6000)
            << WindowState::Normal;
        QTest::newRow("maximized keeps the normal place")
            << QStringList{"7500", "12000", "1500", "3000", "2"} << Screen
            << QRect(3000, 1500, 12000, 7500) << WindowState::Maximized;
        QTest::newRow("maximized without a normal place")
            << QStringList{"", "", "", "", "2"} << Screen << QRect(0, 0, dw, dh)
            << WindowState::Maximized;
        QTest::newRow("minimized") << QStringList{"", "", "", "", "1"} << Screen
                                   << QRect(0, 0, dw, dh) << WindowState::Minimized;
        QTest::newRow("unknown state is normal") << QStringList{"", "", "", "", "7"} << Screen
                                                 << QRect(0, 0, dw, dh) << WindowState::Normal;
        QTest::newRow("not a number is normal") << QStringList{"", "", "", "", "max"} << Screen
                                                << QRect(0, 0, dw, dh) << WindowState::Normal;
        // A panel at the top of the screen: the available area starts lower.
        const QRect area(0, 450, sw, sh - 450);
        QTest::newRow("available area: nothing stored")
            << QStringList{"", "", "", "", ""} << area << QRect(0, 450, dw, dh)
            << WindowState::Normal;
        QTest::newRow("available area: too low")
            << QStringList{"6000", "9000", "9999", "0", ""} << area
            << QRect(0, sh - 6000, 9000, 6000) << WindowState::Normal;
    }
    void restorePlacement() {
        QFETCH(QStringList, stored);
        QFETCH(QRect, screen);
        QFETCH(QRect, geometry);
        QFETCH(WindowState, state);
        // The stored texts go into StoredPlacement in the order h, w, t, l, s.
        const Placement placement = RestorePlacement(
            {stored[0], stored[1], stored[2], stored[3], stored[4]}, screen, Design);
        QCOMPARE(placement.geometry, geometry);
        QCOMPARE(placement.state, state);
    }

    // A normal window writes its state then all four sizes; a maximized or minimized one writes
    // only its state, leaving the last normal rectangle in the store.
    void savePlacement_data() {
        QTest::addColumn<WindowState>("state");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("normal") << WindowState::Normal
                                << QStringList{"s=0", "h=7500", "w=12000", "t=1500", "l=3000"};
        QTest::newRow("maximized") << WindowState::Maximized << QStringList{"s=2"};
        QTest::newRow("minimized") << WindowState::Minimized << QStringList{"s=1"};
    }
    void savePlacement() {
        QFETCH(WindowState, state);
        QFETCH(QStringList, written);
        QStringList actual;
        for (const auto& [name, value] : SavePlacement(state, QRect(3000, 1500, 12000, 7500)))
            actual << name + '=' + value;
        QCOMPARE(actual, written);
    }

    // Maximized at exit: the next start gets the last normal place, then maximizes.
    void placementAcrossStarts() {
        // The maximized write stores only s = "2", so h, w, t and l from the normal write stay;
        // the next start therefore restores that rectangle and maximizes it.
        Registry registry(newIniFile());
        Settings settings(registry);
        const QString key = WindowKey("Oskarn", "/usr/bin", "tavo", "frmMain");
        settings.writePlacement(key, WindowState::Normal, QRect(3000, 1500, 12000, 7500));
        settings.writePlacement(key, WindowState::Maximized, QRect(0, 0, 19200, 10800));
        const StoredPlacement stored = settings.readPlacement(key);
        QCOMPARE(stored.s, QStringLiteral("2"));
        const Placement placement = RestorePlacement(stored, Screen, Design);
        QCOMPARE(placement.geometry, QRect(3000, 1500, 12000, 7500));
        QCOMPARE(placement.state, WindowState::Maximized);
        // The window values do not mix with the application key.
        QCOMPARE(settings.read(Settings::PlacementState), QString());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
