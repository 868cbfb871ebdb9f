/*
 * Table-driven checks of the message box and input box helpers. They cover how a flags integer
 * splits into an icon, button captions and a default button, how captions map to return codes and
 * mnemonic letters, how a key press resolves to an action, and how box geometry is worked out in
 * twips and rounded to pixels. Each _data slot fills a QTest table, and its partner slot fetches
 * one row at a time, so the rows fix the expected output. The last test drives ShowMessageBox and
 * ShowInputBox through two UIs: a scripted one that answers from queues and records each request,
 * and one that throws.
 */
#include "ScriptedUi.h"
#include "core/InputMessageBox.h"
#include "tools/AboutInfo.h"
#include "tools/BoxLayout.h"
#include "tools/MessageBoxFlags.h"
#include "tools/MessageBoxKeys.h"

#include <QtTest>

using namespace tavo;

// QTest columns can only hold types known to the meta-type system, so the icon enum must be
// declared before splitFlags_data adds a column of it.
Q_DECLARE_METATYPE(tavo::MessageBoxIcon)

class TestMessageBoxFlags : public QObject {
    Q_OBJECT
private slots:
    void splitFlags_data();
    void splitFlags();
    void defaultButton_data();
    void defaultButton();
    void buttonCode_data();
    void buttonCode();
    void captionsShowTheirOldText();
    void messageBoxKeys_data();
    void messageBoxKeys();
    void roundHalfEven_data();
    void roundHalfEven();
    void messageBoxLayout_data();
    void messageBoxLayout();
    void inputBoxLayout_data();
    void inputBoxLayout();
    void aboutInfo();
    void frontEndsPassThroughAndDefault();
};

// The low part of the flags picks the button set, with 0 to 5 known, and 16, 32, 48 and 64 add an
// icon. The rows expect nothing recognised for any other value, such as set 6 or 15, 80 or a
// negative number. 79 (64 + 15) keeps its icon but has no buttons.
void TestMessageBoxFlags::splitFlags_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<MessageBoxIcon>("icon");
    QTest::addColumn<QStringList>("buttons");
    using I = MessageBoxIcon;
    const QStringList yesNoCancel{"&Yes", "&No", "Cancel"};
    QTest::newRow("0 OK") << 0 << I::None << QStringList{"OK"};
    QTest::newRow("1") << 1 << I::None << QStringList{"OK", "Cancel"};
    QTest::newRow("2") << 2 << I::None << QStringList{"&Abort", "&Retry", "&Ignore"};
    QTest::newRow("3") << 3 << I::None << yesNoCancel;
    QTest::newRow("4 Yes/No") << 4 << I::None << QStringList{"&Yes", "&No"};
    QTest::newRow("5") << 5 << I::None << QStringList{"&Retry", "Cancel"};
    QTest::newRow("6 unknown set") << 6 << I::None << QStringList{};
    QTest::newRow("15 below icons") << 15 << I::None << QStringList{};
    QTest::newRow("16 stop OK") << 16 << I::Stop << QStringList{"OK"};
    QTest::newRow("31 stop, set 15") << 31 << I::Stop << QStringList{};
    QTest::newRow("35 question YNC") << 35 << I::Question << yesNoCancel;
    QTest::newRow("36 question YN") << 36 << I::Question << QStringList{"&Yes", "&No"};
    QTest::newRow("48 exclamation") << 48 << I::Exclamation << QStringList{"OK"};
    QTest::newRow("64 information") << 64 << I::Information << QStringList{"OK"};
    QTest::newRow("69 information RC") << 69 << I::Information << QStringList{"&Retry", "Cancel"};
    QTest::newRow("79 last icon value") << 79 << I::Information << QStringList{};
    // 80 is 64 + 16, two icon values at once, and the row expects neither icon. Although the low
    // part is 0, no OK button is expected either.
    QTest::newRow("80 above icons") << 80 << I::None << QStringList{};
    QTest::newRow("-1") << -1 << I::None << QStringList{};
}

void TestMessageBoxFlags::splitFlags() {
    QFETCH(int, flags);
    QFETCH(MessageBoxIcon, icon);
    QFETCH(QStringList, buttons);
    const MessageBoxStyle st = SplitMessageBoxFlags(flags);
    QCOMPARE(st.icon, icon);
    QCOMPARE(st.buttons, buttons);
}

// 256 makes the second button the default and 512 the third. When the set has no such button, or
// for 768, the default index stays 0, the first button.
void TestMessageBoxFlags::defaultButton_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<MessageBoxIcon>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("defaultButton");
    using I = MessageBoxIcon;
    QTest::newRow("36 first") << 36 << I::Question << QStringList{"&Yes", "&No"} << 0;
    QTest::newRow("256 + 36 second") << 256 + 36 << I::Question << QStringList{"&Yes", "&No"} << 1;
    QTest::newRow("256 + 52 exclamation, second")
        << 256 + 52 << I::Exclamation << QStringList{"&Yes", "&No"} << 1;
    QTest::newRow("512 + 3 third")
        << 512 + 3 << I::None << QStringList{"&Yes", "&No", "Cancel"} << 2;
    QTest::newRow("512 + 4: no third button")
        << 512 + 4 << I::None << QStringList{"&Yes", "&No"} << 0;
    QTest::newRow("256 + 0: no second button") << 256 << I::None << QStringList{"OK"} << 0;
    QTest::newRow("768 unknown") << 768 << I::None << QStringList{} << 0;
}

void TestMessageBoxFlags::defaultButton() {
    QFETCH(int, flags);
    const MessageBoxStyle st = SplitMessageBoxFlags(flags);
    QTEST(st.icon, "icon");
    QTEST(st.buttons, "buttons");
    QTEST(st.defaultButton, "defaultButton");
}

// Codes 1 to 7 follow the order of this array, so OK is 1 and No is 7. The match is exact once
// mnemonic marks are dropped, and any other text gives 0, including a different case, a trailing
// space or the input box's Ok.
void TestMessageBoxFlags::buttonCode_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    const char* captions[] = {"OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(captions[i]) << QString(captions[i]) << i + 1;
    // The mnemonic marks are not part of the text a button shows.
    QTest::newRow("&Yes") << "&Yes" << 6;
    QTest::newRow("N&o") << "N&o" << 7;
    // A doubled ampersand is an escaped one, so the button shows &Yes, which is not the caption
    // Yes.
    QTest::newRow("&&Yes shows &Yes") << "&&Yes" << 0;
    QTest::newRow("lower case") << "ok" << 0;
    QTest::newRow("YES") << "YES" << 0;
    QTest::newRow("input box Ok") << "Ok" << 0;
    QTest::newRow("padded") << "No " << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestMessageBoxFlags::buttonCode() {
    QFETCH(QString, caption);
    QFETCH(int, code);
    QCOMPARE(MessageBoxButtonCode(caption), code);
}

// Adding the mnemonic marks changed no caption's text, and every button of a box has its
// own letter.
void TestMessageBoxFlags::captionsShowTheirOldText() {
    // shown collects the visible text of every caption of sets 0 to 5 in order, so the expected
    // list is those sets laid end to end: 1 + 2 + 3 + 3 + 2 + 2 = 13 entries.
    QStringList shown;
    for (int set = 0; set <= 5; ++set) {
        const QStringList captions = SplitMessageBoxFlags(set).buttons;
        // Reset for each set, since a letter only has to be unique within one box; Yes in set 3
        // and in set 4 may both use Y.
        QString letters;
        for (const QString& caption : captions) {
            shown << MessageBoxCaptionText(caption);
            const QChar letter = MessageBoxKeys::mnemonic(caption);
            // Captions without a mnemonic, such as OK and Cancel, give a null QChar and take no
            // part in the clash check.
            if (letter.isNull()) continue;
            QVERIFY2(!letters.contains(letter), qPrintable(caption));
            letters += letter;
        }
    }
    QCOMPARE(shown, (QStringList{"OK", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No",
                                 "Cancel", "Yes", "No", "Retry", "Cancel"}));
}

// Declared for the same reason as the icon enum: the expected action is a column of the data
// table.
Q_DECLARE_METATYPE(tavo::MessageBoxKeys::Action)

// Regression: Enter pressed the default button even after Tab had moved the focus to
// another one, and letters did nothing. Enter now presses the focused button (the default
// while none has the focus), and a mnemonic letter, alone or with Alt, its button.
void TestMessageBoxFlags::messageBoxKeys_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<MessageBoxKeys::Action>("action");
    QTest::addColumn<int>("button");
    using A = MessageBoxKeys::Action;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Flag values of the boxes used below: 35 is Yes/No/Cancel with a question icon, 36 is Yes/No,
    // 2 is Abort/Retry/Ignore, 64 is a lone OK and 1 is OK/Cancel.
    const int YNC = 35, YN = 36, ARI = 2, OK = 64, OKC = 1;
    // focused is the index of the button that has the focus, or -1 for none; button is the index
    // pressed, or -1 when the outcome names no button.
    QTest::newRow("Enter, default focused")
        << YNC << 0 << int(Qt::Key_Return) << none << A::Press << 0;
    QTest::newRow("Enter after Tab to No")
        << YNC << 1 << int(Qt::Key_Return) << none << A::Press << 1;
    QTest::newRow("keypad Enter on Cancel")
        << YNC << 2 << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << A::Press
        << 2;
    // With no focus, Enter takes the default button, here index 1 because 256 moves the default to
    // No.
    QTest::newRow("Enter, no focus: default")
        << 256 + YN << -1 << int(Qt::Key_Return) << none << A::Press << 1;
    QTest::newRow("Enter, no focus, first")
        << YN << -1 << int(Qt::Key_Return) << none << A::Press << 0;
    // Set 6 has no buttons, so Enter has nothing to press and is swallowed rather than passed on;
    // Escape still closes such a box.
    QTest::newRow("Enter, no buttons")
        << 6 << -1 << int(Qt::Key_Return) << none << A::Swallow << -1;
    QTest::newRow("Escape") << YNC << 1 << int(Qt::Key_Escape) << none << A::Close << -1;
    QTest::newRow("Escape, no buttons") << 6 << -1 << int(Qt::Key_Escape) << none << A::Close << -1;
    QTest::newRow("Y") << YNC << 2 << int(Qt::Key_Y) << none << A::Press << 0;
    QTest::newRow("N") << YNC << 0 << int(Qt::Key_N) << none << A::Press << 1;
    // Letters match without regard to Shift, so Shift+N still presses No.
    QTest::newRow("Shift+N") << YN << 0 << int(Qt::Key_N)
                             << Qt::KeyboardModifiers(Qt::ShiftModifier) << A::Press << 1;
    QTest::newRow("Alt+N") << YN << 0 << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << A::Press << 1;
    QTest::newRow("Alt+Y") << YNC << 1 << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << A::Press << 0;
    // With Control held the letter is a command, not a mnemonic, so the box lets it pass.
    QTest::newRow("Ctrl+Y is a command")
        << YN << 1 << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier) << A::PassOn
        << -1;
    QTest::newRow("A") << ARI << 1 << int(Qt::Key_A) << none << A::Press << 0;
    QTest::newRow("R") << ARI << 0 << int(Qt::Key_R) << none << A::Press << 1;
    QTest::newRow("Alt+I") << ARI << 0 << int(Qt::Key_I) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << A::Press << 2;
    QTest::newRow("R of Retry, Cancel") << 5 << 1 << int(Qt::Key_R) << none << A::Press << 0;
    QTest::newRow("C: Cancel has no letter")
        << YNC << 0 << int(Qt::Key_C) << none << A::PassOn << -1;
    QTest::newRow("O: OK has no letter") << OKC << 1 << int(Qt::Key_O) << none << A::PassOn << -1;
    QTest::newRow("letter of no button") << YN << 0 << int(Qt::Key_Q) << none << A::PassOn << -1;
    QTest::newRow("Y in an OK box") << OK << 0 << int(Qt::Key_Y) << none << A::PassOn << -1;
    // Keys the box does not claim come back as PassOn with button -1, so Tab and Space go on to
    // their usual handling.
    QTest::newRow("Tab moves the focus") << YNC << 0 << int(Qt::Key_Tab) << none << A::PassOn << -1;
    QTest::newRow("Space is the button's")
        << YNC << 1 << int(Qt::Key_Space) << none << A::PassOn << -1;
}

void TestMessageBoxFlags::messageBoxKeys() {
    QFETCH(int, flags);
    QFETCH(int, focused);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const MessageBoxStyle st = SplitMessageBoxFlags(flags);
    // The key resolver is built from exactly the captions and default that SplitMessageBoxFlags
    // returns, so each row tests both together.
    const MessageBoxKeys keys(st.buttons, st.defaultButton);
    // key takes the focused index so that Enter can follow the focus instead of always pressing
    // the default.
    const MessageBoxKeys::Outcome o = keys.key(key, modifiers, focused);
    QTEST(o.action, "action");
    QTEST(o.button, "button");
}

void TestMessageBoxFlags::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("26.67") << 400.0 / 15 << 27;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("2.49") << 2.49 << 2;
}

void TestMessageBoxFlags::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(RoundHalfEven(value), rounded);
}

// Pixel sizes: the design label is 2985 twips (199 px) wide; 1000 twips is 66.67 px.
void TestMessageBoxFlags::messageBoxLayout_data() {
    // Inputs and expected outputs are in pixels. The layout works at 15 twips per pixel, so 199 px
    // is 2985 twips and 1024 px is 15360.
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("labelHeight");
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<bool>("captionEmpty");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("labelWidthOut");
    QTest::addColumn<int>("buttonLeft");
    // 13 px is 195 twips, well below the 1000-twip line under which the design height of 101 px is
    // kept. 2985 is not over 3000, so the design width of 335 px stays too.
    QTest::newRow("one line keeps design size")
        << 199 << 13 << 1024 << true << 335 << 101 << 199 << 256;
    // 66 px is 990 twips, still not above 1000, so even with a caption the height stays 101 px
    // instead of 2*180 + 990 + 500 = 1850 twips (123 px).
    QTest::newRow("1000 twips still design height")
        << 199 << 66 << 1024 << false << 335 << 101 << 199 << 256;
    // 67 px = 1005 twips: 2*180 + 1005 + 500 = 1865 -> 124.33
    QTest::newRow("tall with caption") << 199 << 67 << 1024 << false << 335 << 124 << 199 << 256;
    // 2*180 + 1005 + 100 = 1465 -> 97.67
    QTest::newRow("tall without caption") << 199 << 67 << 1024 << true << 335 << 98 << 199 << 256;
    // 250 px = 3750 twips > 3000: width 3750+720+1095+400 = 5965, buttons at 3750+720+100
    QTest::newRow("wide label widens box") << 250 << 13 << 1024 << true << 398 << 101 << 250 << 305;
    // screen 300 px = 4500: limit 2285 < 2985, label becomes 4500-720-1095 = 2685 (179 px)
    QTest::newRow("narrow screen, capped label stays under 3000")
        << 199 << 13 << 300 << true << 335 << 101 << 179 << 256;
    // screen 330 px = 4950: limit 2735, label 3135 > 3000: box 5350, buttons at 3955
    QTest::newRow("narrow screen, capped label widens box")
        << 199 << 13 << 330 << true << 357 << 101 << 209 << 264;
}

void TestMessageBoxFlags::messageBoxLayout() {
    QFETCH(int, labelWidth);
    QFETCH(int, labelHeight);
    QFETCH(int, screenWidth);
    QFETCH(bool, captionEmpty);
    // In these rows captionEmpty changes only the height, through the bottom allowance: 500 twips
    // with a caption and 100 without.
    const BoxGeometry g = MessageBoxLayout(labelWidth, labelHeight, screenWidth, captionEmpty);
    QTEST(g.width, "width");
    QTEST(g.height, "height");
    QTEST(g.labelWidth, "labelWidthOut");
    QTEST(g.buttonLeft, "buttonLeft");
}

// Same twip arithmetic as the message box, with a field placed below the label.
void TestMessageBoxFlags::inputBoxLayout_data() {
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("labelHeight");
    QTest::addColumn<bool>("titleEmpty");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("buttonLeft");
    QTest::addColumn<int>("inputTop");
    QTest::addColumn<int>("inputWidth");
    // The 195 x 13 px label leaves every design value in place: a 331 x 118 px box, buttons at
    // 250, and the field 86 px down and 317 px wide.
    QTest::newRow("design") << 195 << 13 << false << 331 << 118 << 250 << 86 << 317;
    // 80 px = 1200 twips: field at 150+1200+100 = 1450 (96.67), box 1450+315+150+500 = 2415
    QTest::newRow("tall with title") << 195 << 80 << false << 331 << 161 << 250 << 97 << 317;
    // ... + 100 instead of 500: 2015 -> 134.33
    QTest::newRow("tall without title") << 195 << 80 << true << 331 << 134 << 250 << 97 << 317;
    // 250 px = 3750: box 3750+720+1095+400 = 5965, buttons 4570, field 4570+1095-90 = 5575
    QTest::newRow("wide widens field") << 250 << 13 << false << 398 << 118 << 305 << 86 << 372;
}

void TestMessageBoxFlags::inputBoxLayout() {
    QFETCH(int, labelWidth);
    QFETCH(int, labelHeight);
    QFETCH(bool, titleEmpty);
    // A fixed 1024 px screen is passed, wide enough that no row's label is capped.
    const BoxGeometry g = InputBoxLayout(labelWidth, labelHeight, 1024, titleEmpty);
    QTEST(g.width, "width");
    QTEST(g.height, "height");
    QTEST(g.buttonLeft, "buttonLeft");
    QTEST(g.inputTop, "inputTop");
    QTEST(g.inputWidth, "inputWidth");
}

// The info text has one CRLF-ended line per item, with the altered flag written as True or False;
// an empty path still leaves the space after the colon.
void TestMessageBoxFlags::aboutInfo() {
    QCOMPARE(AboutInfoText("/home/u/a.txt", false, 12),
             QString("Current File: /home/u/a.txt\r\nAltered Status: False\r\nLength: 12\r\n"));
    QCOMPARE(AboutInfoText("", true, 0),
             QString("Current File: \r\nAltered Status: True\r\nLength: 0\r\n"));
    // The expected string is built from the same TAVO_VERSION macros, so the test holds for any
    // version number.
    QCOMPARE(AboutVersionText(), QString("Version %1.%2.%3")
                                     .arg(TAVO_VERSION_MAJOR)
                                     .arg(TAVO_VERSION_MINOR)
                                     .arg(TAVO_VERSION_PATCH));
}

// Both overrides throw instead of answering, to check that the front ends contain a failing UI.
class ThrowingUi : public ScriptedUi {
public:
    int messageBox(const QString&, int, const QString&) override { throw 1; }
    QString inputBox(const tavo::InputBoxRequest&) override { throw 1; }
};

// ScriptedUi hands out its queued answers in order and records each request. Once a queue is
// empty, the front ends return what a cancelled box gives: 0 or an empty string.
void TestMessageBoxFlags::frontEndsPassThroughAndDefault() {
    ScriptedUi ui;
    ui.messageAnswers = {6};
    ui.inputAnswers = {"42"};
    QCOMPARE(ShowMessageBox(ui, "Save Changes First?", 35, "a.txt"), 6);
    QCOMPARE(ShowMessageBox(ui, "again", 64, ""), 0); // queue empty: like Escape
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages[0].prompt, QString("Save Changes First?"));
    QCOMPARE(ui.messages[0].flags, 35);
    QCOMPARE(ui.messages[0].caption, QString("a.txt"));

    // The recorded request must keep the default text and the numericOnly flag, which is passed
    // last.
    QCOMPARE(ShowInputBox(ui, "Skip to line #", "", "7", -1, -1, {}, -1, true), QString("42"));
    QCOMPARE(ui.inputRequests.size(), 1);
    QCOMPARE(ui.inputRequests[0].defaultText, QString("7"));
    QVERIFY(ui.inputRequests[0].numericOnly);
    QCOMPARE(ui.inputRequests[0].xPos, -1);
    // The only input answer was used by the call above, so this call meets an empty queue and gets
    // a null QString.
    QCOMPARE(ShowInputBox(ui, "p", "t", "d"), QString());

    ThrowingUi broken;
    // A throw from either UI call is caught and turned into the same result as a cancelled box.
    QCOMPARE(ShowMessageBox(broken, "x", 0, ""), 0);
    QCOMPARE(ShowInputBox(broken, "x", "", "d"), QString());
}

QTEST_GUILESS_MAIN(TestMessageBoxFlags)
#include "tst_messageboxflags.moc"
