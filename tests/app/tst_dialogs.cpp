/*
 * Tests the application's dialogs (message box, input box, save-changes list, splash/about) and
 * the QtUi wrapper's file dialog and busy cursor. Each test hands a handler to whenModal before
 * the call that shows a dialog modally. The handler gets the open dialog, records what it sees and
 * answers by key or click, so the blocking call returns. The test then compares the returned
 * answer and the recorded values with what it expects. A single QMainWindow member parents every
 * dialog, and init gives it the same geometry before each test function.
 */
#include "WhenModal.h"
#include "app/DialogPlacement.h"
#include "app/QtUi.h"
#include "app/frmInputbox.h"
#include "app/frmMsgBox.h"
#include "app/frmSaveChanges.h"
#include "app/frmSplash.h"
#include "tools/AboutInfo.h"

#include <QAbstractFileIconProvider>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tavo;

namespace {

// Looks up a named child of the given type, QPushButton unless stated. When it is missing, it
// warns with the object name and returns null, so the test log shows which name was not found.
template <class W = QPushButton> W* child(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    if (!w) qWarning("no child %s", name);
    return w;
}

// Collects captions in the fixed order cmdButton0..2 and skips missing or hidden buttons. A box
// that hides its third button therefore yields two captions, such as {"&Yes", "&No"} in the table
// below.
QStringList visibleButtons(QWidget* box) {
    QStringList captions;
    for (const char* name : {"cmdButton0", "cmdButton1", "cmdButton2"}) {
        auto* b = box->findChild<QPushButton*>(QString::fromLatin1(name));
        if (b && b->isVisible()) captions << b->text();
    }
    return captions;
}

// The result is the index of the single visible IconImage0..3. The first visible icon sets it to
// its index; any further visible one sets -2, and -2 then stays. With only IconImage3 shown the
// result is 3; with IconImage1 and IconImage2 shown it is 1, then -2.
int visibleIcon(QWidget* box) {
    int shown = -1;
    for (int i = 0; i < 4; ++i) {
        auto* icon = box->findChild<QLabel*>(QStringLiteral("IconImage%1").arg(i));
        if (icon && icon->isVisible()) shown = (shown == -1) ? i : -2;
    }
    return shown; // -1 none, -2 more than one
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function, so the centring check always measures against
    // the same main-window rectangle, whatever earlier tests did.
    void init() { m_main.setGeometry(100, 80, 800, 600); }

    // Each _data function fills the rows for the test of the same name; QFETCH and QTEST read its
    // columns by name.
    void messageBoxButtonsAndIcon_data();
    void messageBoxButtonsAndIcon();
    void messageBoxKeys();
    void messageBoxSecondButtonDefault();
    void messageBoxTitleBarAndSize();
    void messageBoxCentredOverMainWindow();

    void inputBoxDefaultSelectedAndReplaced();
    void inputBoxNumericOnly();
    void inputBoxCancelEscapeAndClose();

    void saveChangesYesKeepsSelectedSlots();
    void saveChangesOtherAnswers();
    void saveChangesLetterKeys_data();
    void saveChangesLetterKeys();

    void splashInfoAndDismissal();

    void qtUiFileDialog();
    void fileDialogTellsTypesByNameOnly();
    void qtUiBusyCursorBalanced();

private:
    // Owner and parent of every dialog here; it is shown only while the centring test runs.
    QMainWindow m_main;
};

// Per row: the flags given to dwMessageBox, the icon index visibleIcon should report (-1 for
// none), the visible captions, which cmdButtonN to click and the expected return. For example, "35
// Cancel" clicks cmdButton2 and expects 2.
void TestDialogs::messageBoxButtonsAndIcon_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("press"); // index of the button to click
    QTest::addColumn<int>("result");
    QTest::newRow("35 No") << 35 << 1 << QStringList{"&Yes", "&No", "Cancel"} << 1 << 7;
    QTest::newRow("35 Cancel") << 35 << 1 << QStringList{"&Yes", "&No", "Cancel"} << 2 << 2;
    QTest::newRow("64 OK") << 64 << 3 << QStringList{"OK"} << 0 << 1;
    QTest::newRow("4 Yes") << 4 << -1 << QStringList{"&Yes", "&No"} << 0 << 6;
    QTest::newRow("18 Ignore") << 18 << 0 << QStringList{"&Abort", "&Retry", "&Ignore"} << 2 << 5;
    QTest::newRow("53 Retry") << 53 << 2 << QStringList{"&Retry", "Cancel"} << 0 << 4;
}

void TestDialogs::messageBoxButtonsAndIcon() {
    QFETCH(int, flags);
    QFETCH(int, press);
    QStringList seenButtons;
    // -3 is a value visibleIcon never returns, so a handler that never ran cannot pass the icon
    // check by matching -1 by chance.
    int seenIcon = -3;
    whenModal<frmMsgBox>([&](frmMsgBox* box) {
        seenButtons = visibleButtons(box);
        seenIcon = visibleIcon(box);
        auto* b = box->findChild<QPushButton*>(QStringLiteral("cmdButton%1").arg(press));
        QTest::mouseClick(b, Qt::LeftButton);
    });
    frmMsgBox box(&m_main);
    // This blocks until the queued handler clicks a button; the recorded buttons and icon are only
    // valid after it returns.
    const int result = box.dwMessageBox("Save Changes First?", flags, "a.txt");
    QTEST(seenButtons, "buttons");
    QTEST(seenIcon, "icon");
    QTEST(result, "result");
}

void TestDialogs::messageBoxKeys() {
    // One box is shown many times over, so each answer also checks that a new showing does not
    // keep the previous answer or focus.
    frmMsgBox box(&m_main);
    // Enter presses the button that has the focus, here after Tab moved it from Yes to No.
    whenModal<frmMsgBox>([](frmMsgBox* b) {
        // The key goes to Yes, which has the focus at the start, so Tab moves focus to the next
        // button in tab order.
        QTest::keyClick(child(b, "cmdButton0"), Qt::Key_Tab);
        QCOMPARE(b->focusWidget(), child(b, "cmdButton1"));
        QTest::keyClick(b->focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(box.dwMessageBox("Question", 35, ""), 7);

    // The mnemonic letters: Alt+N and plain Y, wherever the focus is.
    whenModal<frmMsgBox>(
        [](frmMsgBox* b) { QTest::keyClick(child(b, "cmdButton0"), Qt::Key_N, Qt::AltModifier); });
    QCOMPARE(box.dwMessageBox("Question", 35, ""), 7);
    whenModal<frmMsgBox>([](frmMsgBox* b) {
        child(b, "cmdButton2")->setFocus();
        QTest::keyClick(child(b, "cmdButton2"), Qt::Key_Y);
    });
    QCOMPARE(box.dwMessageBox("Question", 35, ""), 6);
    whenModal<frmMsgBox>(
        [](frmMsgBox* b) { QTest::keyClick(child(b, "cmdButton0"), Qt::Key_I, Qt::AltModifier); });
    QCOMPARE(box.dwMessageBox("Failed", 18, ""), 5);
    // Space presses the focused button as before.
    whenModal<frmMsgBox>([](frmMsgBox* b) {
        child(b, "cmdButton1")->setFocus();
        QTest::keyClick(child(b, "cmdButton1"), Qt::Key_Space);
    });
    QCOMPARE(box.dwMessageBox("Question", 35, ""), 7);

    // The same box shown again starts from 0: Escape reports no answer.
    whenModal<frmMsgBox>(
        [](frmMsgBox* b) { QTest::keyClick(child(b, "cmdButton0"), Qt::Key_Escape); });
    QCOMPARE(box.dwMessageBox("Question", 35, ""), 0);

    // A button set outside the table shows nothing to press; only Escape closes it.
    QStringList buttons{"x"};
    // The list starts non-empty, so an empty result proves the handler ran and found no visible
    // buttons.
    whenModal<frmMsgBox>([&](frmMsgBox* b) {
        buttons = visibleButtons(b);
        QTest::keyClick(b, Qt::Key_Return);
        // Return presses nothing here. Escape is sent only if the box is still open, so a box that
        // did close on Return is not keyed again.
        if (b->isVisible()) QTest::keyClick(b, Qt::Key_Escape);
    });
    QCOMPARE(box.dwMessageBox("odd", 6, ""), 0);
    QCOMPARE(buttons, QStringList{});
}

// A question whose safe answer is No makes No the default: it has the focus, and Enter
// presses it.
void TestDialogs::messageBoxSecondButtonDefault() {
    // The object name of the focus widget is recorded before any key is sent, so it shows the
    // focus the box chose by itself.
    frmMsgBox box(&m_main);
    QString focused;
    whenModal<frmMsgBox>([&](frmMsgBox* b) {
        if (QWidget* w = b->focusWidget()) focused = w->objectName();
        QVERIFY(child(b, "cmdButton1")->isDefault());
        QVERIFY(!child(b, "cmdButton0")->isDefault());
        QTest::keyClick(b->focusWidget(), Qt::Key_Return);
    });
    // The only difference from the call below is the added 256, so that bit is what moves the
    // default and the focus to the second button.
    QCOMPARE(box.dwMessageBox("Replace it?", 256 + 48 + 4, ""), 7);
    QCOMPARE(focused, QString("cmdButton1"));

    // The same box asked without the flag has Yes as its default again.
    whenModal<frmMsgBox>([](frmMsgBox* b) { QTest::keyClick(b, Qt::Key_Return); });
    QCOMPARE(box.dwMessageBox("Replace it?", 48 + 4, ""), 6);
}

void TestDialogs::messageBoxTitleBarAndSize() {
    // Twelve CR LF lines are more than the label's design height holds, so the box must grow.
    const QString tall = QString("line\r\n").repeated(12);
    struct Seen {
        bool frameless = false;
        bool onTopAndModal = false;
        QString title;
        QSize size;
        QRect label;
    };
    // Shows one box with the given prompt and caption, records its window flags, title, size and
    // label geometry, then dismisses it with Escape.
    auto show = [&](const QString& prompt, const QString& caption) {
        Seen seen;
        whenModal<frmMsgBox>([&](frmMsgBox* b) {
            seen.frameless = b->windowFlags() & Qt::FramelessWindowHint;
            seen.title = b->windowTitle();
            seen.size = b->size();
            seen.label = child<QLabel>(b, "lbText")->geometry();
            seen.onTopAndModal = (b->windowFlags() & Qt::WindowStaysOnTopHint) && b->isModal();
            QTest::keyClick(b, Qt::Key_Escape);
        });
        frmMsgBox box(&m_main);
        box.dwMessageBox(prompt, 0, caption);
        return seen;
    };
    const Seen shortNoCaption = show("File List Saved", "");
    // Regression: a box without a caption had no frame and could not be moved.
    QVERIFY(!shortNoCaption.frameless);
    QVERIFY(shortNoCaption.onTopAndModal);
    QCOMPARE(shortNoCaption.size, QSize(335, 101)); // design size
    QCOMPARE(shortNoCaption.label.topLeft(), QPoint(48, 12));
    QCOMPARE(shortNoCaption.label.width(), 199);

    const Seen withCaption = show("File List Saved", "Tavo");
    QVERIFY(!withCaption.frameless);
    QCOMPARE(withCaption.title, QString("Tavo"));

    // A tall prompt grows the box; a title bar needs 400 twips (about 27 px) more.
    const Seen tallNoCaption = show(tall, "");
    const Seen tallCaption = show(tall, "Tavo");
    QVERIFY(tallNoCaption.label.height() > 67);
    QVERIFY(tallNoCaption.size.height() > 101);
    // The two tall boxes differ only in their caption, so the height difference is the title bar
    // alone. Both 26 and 27 are accepted because 400 twips falls between two whole pixels.
    const int extra = tallCaption.size.height() - tallNoCaption.size.height();
    QVERIFY2(extra == 26 || extra == 27, qPrintable(QString::number(extra)));
    QCOMPARE(tallNoCaption.size.width(), 335);
}

void TestDialogs::messageBoxCentredOverMainWindow() {
    m_main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_main));
    auto* editor = new QWidget(&m_main);
    // Both a child widget and null resolve to m_main, which is shown at this point.
    QCOMPARE(ResolveDialogOwner(editor), &m_main);
    QCOMPARE(ResolveDialogOwner(nullptr), &m_main);

    QtUi ui(editor); // an owner that is not a window stands for its window
    QPoint centre;
    whenModal<frmMsgBox>([&](frmMsgBox* b) {
        centre = b->frameGeometry().center(); // framed without a caption too
        QTest::keyClick(b, Qt::Key_Escape);
    });
    // Escape returns 0, the same value the key tests expect for no answer.
    QCOMPARE(ui.messageBox("Hello", 64, ""), 0);
    const QPoint mainCentre = m_main.frameGeometry().center();
    // Placed before the window system has framed it: its frame's margins (2 px here) may
    // shift it by that much.
    QVERIFY2(qAbs(centre.x() - mainCentre.x()) <= 3 && qAbs(centre.y() - mainCentre.y()) <= 3,
             qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
    // Hiding and deleting the extra child leave m_main as later tests expect; init restores only
    // its geometry.
    m_main.hide();
    delete editor;
}

void TestDialogs::inputBoxDefaultSelectedAndReplaced() {
    QString selected;
    bool focused = false;
    whenModal<frmInputbox>([&](frmInputbox* b) {
        auto* field = child<QLineEdit>(b, "txtInput");
        // The selection and focus are recorded before typing. They show that the default text
        // arrives fully selected, so the typed "new" replaces it instead of being appended.
        selected = field->selectedText();
        focused = b->focusWidget() == field;
        QTest::keyClicks(field, "new");
        QTest::keyClick(field, Qt::Key_Return); // "Ok" is the default button
    });
    frmInputbox box(&m_main);
    QCOMPARE(box.dwInputbox("Name:", "Tavo", "old text"), QString("new"));
    QCOMPARE(selected, QString("old text"));
    QVERIFY(focused);

    bool frameless = false, iconShown = false;
    QStringList buttons;
    whenModal<frmInputbox>([&](frmInputbox* b) {
        frameless = b->windowFlags() & Qt::FramelessWindowHint;
        buttons = visibleButtons(b);
        iconShown = child<QLabel>(b, "icon")->isVisible();
        QTest::mouseClick(child(b, "cmdButton0"), Qt::LeftButton);
    });
    // Clicking cmdButton0 without typing returns the default text unchanged.
    QCOMPARE(box.dwInputbox("Name:", "", "kept"), QString("kept"));
    QVERIFY(!frameless); // framed without a title too, so that it can be moved
    QVERIFY(iconShown);
    // visibleButtons works here because the input box uses the same cmdButton names as the message
    // box.
    QCOMPARE(buttons, (QStringList{"Ok", "Cancel"}));
}

void TestDialogs::inputBoxNumericOnly() {
    QString afterTyping, afterBackspace, afterBadPaste;
    whenModal<frmInputbox>([&](frmInputbox* b) {
        auto* field = child<QLineEdit>(b, "txtInput");
        // The default "7" is selected, so the first digit replaces it. The letter and the minus
        // sign are dropped: "12a-3" leaves "123".
        QTest::keyClicks(field, "12a-3");
        afterTyping = field->text();
        QTest::keyClick(field, Qt::Key_Backspace);
        afterBackspace = field->text();
        QGuiApplication::clipboard()->setText("4x");
        // The paste of "4x" is rejected as a whole, not filtered to "4", so the text stays "12".
        // The later paste of "45" is appended, giving "1245".
        field->paste();
        afterBadPaste = field->text();
        QGuiApplication::clipboard()->setText("45");
        field->paste();
        QTest::mouseClick(child(b, "cmdButton0"), Qt::LeftButton);
    });
    frmInputbox box(&m_main);
    // The final true is the only argument that differs from the unrestricted call below, so it
    // turns on digit-only input.
    const QString answer = box.dwInputbox("Skip to line #", "", "7", -1, -1, {}, -1, true);
    QCOMPARE(afterTyping, QString("123")); // "7" was selected, so typing replaced it
    QCOMPARE(afterBackspace, QString("12"));
    QCOMPARE(afterBadPaste, QString("12"));
    QCOMPARE(answer, QString("1245"));

    // Without NumericOnly anything goes.
    whenModal<frmInputbox>([&](frmInputbox* b) {
        QTest::keyClicks(child<QLineEdit>(b, "txtInput"), "1a-");
        QTest::mouseClick(child(b, "cmdButton0"), Qt::LeftButton);
    });
    QCOMPARE(box.dwInputbox("p", "", ""), QString("1a-"));
}

void TestDialogs::inputBoxCancelEscapeAndClose() {
    frmInputbox box(&m_main);
    bool stillOpen = false;
    whenModal<frmInputbox>([&](frmInputbox* b) {
        QTest::keyClicks(child<QLineEdit>(b, "txtInput"), "typed");
        // A close request does not dismiss the box; the handler must still click cmdButton1, which
        // returns an empty string even though text was typed.
        b->close(); // a close request from outside does not answer
        stillOpen = b->isVisible();
        QTest::mouseClick(child(b, "cmdButton1"), Qt::LeftButton);
    });
    QCOMPARE(box.dwInputbox("p", "t", "default"), QString());
    QVERIFY(stillOpen);

    whenModal<frmInputbox>(
        [](frmInputbox* b) { QTest::keyClick(child<QLineEdit>(b, "txtInput"), Qt::Key_Escape); });
    // Escape in the field also returns an empty string rather than the default text.
    QCOMPARE(box.dwInputbox("p", "t", "default"), QString());

    // A fresh showing after Escape still answers normally.
    whenModal<frmInputbox>(
        [](frmInputbox* b) { QTest::mouseClick(child(b, "cmdButton0"), Qt::LeftButton); });
    QCOMPARE(box.dwInputbox("p", "t", "again"), QString("again"));
}

void TestDialogs::saveChangesYesKeepsSelectedSlots() {
    // Each entry pairs a caption with a slot number; an empty caption is listed as "<Untitled>".
    const QList<SaveChangesEntry> entries{{"a.txt", 1}, {"", 3}, {"c.txt", 4}};
    QStringList captions;
    int selectedAtStart = 0;
    whenModal<frmSaveChanges>([&](frmSaveChanges* d) {
        auto* list = child<QListWidget>(d, "List1");
        for (int i = 0; i < list->count(); ++i) {
            captions << list->item(i)->text();
            selectedAtStart += list->item(i)->isSelected() ? 1 : 0;
        }
        // A plain click toggles one entry without touching the others.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(child(d, "cmdYes"), Qt::LeftButton);
    });
    frmSaveChanges dialog(&m_main);
    // The list starts as {99}, so the final compare proves the result replaces the list's contents
    // instead of adding to them.
    QList<int> slots_{99};
    QCOMPARE(dialog.CheckForMultiSave(entries, &slots_), 6);
    QCOMPARE(captions, (QStringList{"a.txt", "<Untitled>", "c.txt"}));
    QCOMPARE(selectedAtStart, 3);
    QCOMPARE(slots_, (QList<int>{1, 4}));
    QCOMPARE(dialog.windowTitle(), QString("Tavo"));
    QCOMPARE(dialog.size(), QSize(393, 278));
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
}

// Regression: Y and N did nothing in the list of documents, while the one-document box
// took them.
void TestDialogs::saveChangesLetterKeys_data() {
    // Key and modifier values are stored as plain ints and cast back to Qt::Key and
    // Qt::KeyboardModifiers when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("onButton"); // the keyboard focus on Cancel instead of the list
    QTest::addColumn<int>("result");
    QTest::newRow("Y") << int(Qt::Key_Y) << 0 << false << 6;
    QTest::newRow("N") << int(Qt::Key_N) << 0 << false << 7;
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << int(Qt::AltModifier) << false << 6;
    QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier) << false << 7;
    QTest::newRow("N on Cancel") << int(Qt::Key_N) << 0 << true << 7;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false << 0;
}

void TestDialogs::saveChangesLetterKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, onButton);
    const QList<SaveChangesEntry> entries{{"a.txt", 1}, {"b.txt", 2}};
    QString yesCaption;
    whenModal<frmSaveChanges>([&](frmSaveChanges* d) {
        // The caption is checked for its ampersand because the letter keys are expected to work
        // like the mnemonic on Yes.
        yesCaption = child(d, "cmdYes")->text();
        QWidget* target = child<QListWidget>(d, "List1");
        if (onButton) {
            target = child(d, "cmdCancel");
            target->setFocus();
        }
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
    frmSaveChanges dialog(&m_main);
    QList<int> slots_;
    QTEST(dialog.CheckForMultiSave(entries, &slots_), "result");
    QCOMPARE(yesCaption, QString("&Yes"));
}

void TestDialogs::saveChangesOtherAnswers() {
    const QList<SaveChangesEntry> entries{{"a.txt", 1}, {"b.txt", 2}};
    QList<int> slots_;
    frmSaveChanges dialog(&m_main);

    whenModal<frmSaveChanges>(
        [](frmSaveChanges* d) { QTest::mouseClick(child(d, "cmdCancel"), Qt::LeftButton); });
    // Cancel leaves the slot list empty.
    QCOMPARE(dialog.CheckForMultiSave(entries, &slots_), 2);
    QVERIFY(slots_.isEmpty());

    whenModal<frmSaveChanges>(
        [](frmSaveChanges* d) { QTest::mouseClick(child(d, "cmdNo"), Qt::LeftButton); });
    QCOMPARE(dialog.CheckForMultiSave(entries, &slots_), 7);

    // Closing from outside returns 0 here, unlike the input box, which stays open on a close
    // request.
    whenModal<frmSaveChanges>([](frmSaveChanges* d) { d->close(); });
    QCOMPARE(dialog.CheckForMultiSave(entries, &slots_), 0);

    // Enter in the list answers with the default button, Yes.
    whenModal<frmSaveChanges>(
        [](frmSaveChanges* d) { QTest::keyClick(child<QListWidget>(d, "List1"), Qt::Key_Return); });
    // Enter with every entry still selected returns all slots, in list order.
    QCOMPARE(dialog.CheckForMultiSave(entries, &slots_), 6);
    QCOMPARE(slots_, (QList<int>{1, 2}));

    // Nothing to list: no dialog, result 0.
    QCOMPARE(dialog.CheckForMultiSave({}, &slots_), 0);
}

void TestDialogs::splashInfoAndDismissal() {
    QString info, version, product;
    bool frameless = false;
    QSize size;
    whenModal<frmSplash>([&](frmSplash* s) {
        info = child<QLabel>(s, "lblInfo")->text();
        version = child<QLabel>(s, "lblVersion")->text();
        product = child<QLabel>(s, "lblProductName")->text();
        frameless = s->windowFlags().testFlag(Qt::FramelessWindowHint);
        size = s->size();
        QTest::keyClick(s, Qt::Key_A);
    });
    // The arguments are the file name, the altered flag and a length, and they appear in lblInfo:
    // an empty name, "True" and 42.
    frmSplash::showAbout(&m_main, "", true, 42);
    QCOMPARE(info, QString("Current File: \nAltered Status: True\nLength: 42\n"));
    QCOMPARE(version, AboutVersionText());
    QCOMPARE(product, QString("Tavo"));
    QVERIFY(frameless);
    QCOMPARE(size, QSize(310, 241));

    // A click anywhere, here on a label, closes it too.
    bool clicked = false;
    whenModal<frmSplash>([&](frmSplash* s) {
        QTest::mouseClick(child<QLabel>(s, "lblInfo"), Qt::LeftButton);
        // Visibility is read straight after the click, inside the handler, so the splash must hide
        // during the click itself, not later.
        clicked = !s->isVisible();
    });
    frmSplash::showAbout(&m_main, "/tmp/a.txt", false, 3);
    QVERIFY(clicked);
}

void TestDialogs::qtUiFileDialog() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QtUi ui(&m_main);

    FileDialogRequest save;
    save.filterName = "Tavo File Lists (*.tavo)";
    save.pattern = "*.tavo";
    save.saveForm = true;
    // The name is given with its folder and without an extension. The field must show only
    // "FileList", and the accepted result gets ".tavo" from the pattern.
    save.initialName = dir.path() + "/FileList";
    QString title, field, filter;
    QStringList filters;
    const QString cwd = QDir::currentPath();
    whenModal<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        field = d->findChild<QLineEdit*>("fileNameEdit")->text();
        filters = d->nameFilters();
        filter = d->selectedNameFilter();
        static_cast<QDialog*>(d)->accept();
    });
    const QString chosen = ui.askFileName(save);
    QCOMPARE(title, QString("Save"));
    QCOMPARE(field, QString("FileList"));
    // "All Files (*)" is added after the requested filter, and the requested filter starts
    // selected.
    QCOMPARE(filters, (QStringList{"Tavo File Lists (*.tavo)", "All Files (*)"}));
    QCOMPARE(filter, save.filterName);
    QCOMPARE(chosen, dir.path() + "/FileList.tavo");
    // Choosing a file must not change the process's working directory.
    QCOMPARE(QDir::currentPath(), cwd);

    // The open form starts where the last file was chosen, with an empty name field,
    // and a cancelled dialog answers "".
    FileDialogRequest open;
    open.filterName = "Text Files (*.txt)";
    open.pattern = "*.txt";
    QString startDir;
    // This open request names no folder, yet it is expected to start in the temporary folder used
    // by the save above, so the order of the two dialogs matters.
    whenModal<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        startDir = d->directory().absolutePath();
        field = d->findChild<QLineEdit*>("fileNameEdit")->text();
        d->reject();
    });
    QCOMPARE(ui.askFileName(open), QString());
    QCOMPARE(title, QString("Load"));
    QCOMPARE(startDir, QDir(dir.path()).absolutePath());
    QCOMPARE(field, QString());
}

// Regression: the file dialog read files to tell their types, and typing /proc/kmsg into it
// left the window waiting on that read for good.
void TestDialogs::fileDialogTellsTypesByNameOnly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file has a PDF header but no extension. A type that does not mention PDF shows the icon
    // provider judged the file by its name, not by reading it.
    QFile pdf(dir.filePath("report"));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n");
    pdf.close();
    QtUi ui(&m_main);
    FileDialogRequest open;
    open.filterName = "Text Files (*.txt)";
    open.pattern = "*.txt";
    QString type;
    whenModal<QFileDialog>([&](QFileDialog* d) {
        // The non-native dialog is required, because only then is the icon provider checked here
        // the one that supplies the types.
        QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(d->iconProvider());
        type = d->iconProvider()->type(QFileInfo(pdf.fileName()));
        d->reject();
    });
    ui.askFileName(open);
    QVERIFY(!type.isEmpty());
    QVERIFY2(!type.contains("PDF", Qt::CaseInsensitive), qPrintable(type));
}

void TestDialogs::qtUiBusyCursorBalanced() {
    QtUi ui(&m_main);
    // Two calls with true and one with false leave no override cursor, so repeated true calls do
    // not stack.
    ui.setBusyCursor(true);
    ui.setBusyCursor(true);
    QVERIFY(QApplication::overrideCursor());
    ui.setBusyCursor(false);
    QVERIFY(!QApplication::overrideCursor());

    // A message box puts the normal pointer back.
    ui.setBusyCursor(true);
    bool busyWhileShown = true;
    whenModal<frmMsgBox>([&](frmMsgBox* b) {
        // Recorded while the box is open: showing the box clears the busy cursor. The false call
        // after it must still leave none.
        busyWhileShown = QApplication::overrideCursor() != nullptr;
        QTest::keyClick(b, Qt::Key_Escape);
    });
    ui.messageBox("Done", 0, "");
    QVERIFY(!busyWhileShown);
    ui.setBusyCursor(false);
    QVERIFY(!QApplication::overrideCursor());
}

// QTEST_MAIN creates the application and runs every private slot of TestDialogs in order.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
