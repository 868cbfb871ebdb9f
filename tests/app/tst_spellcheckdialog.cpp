// The spell-check dialog on real widgets (offscreen): its controls, the key filter, and a
// whole spell check started from Edit > Spell Check with the main window disabled
// meanwhile.
#include "WhenModal.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "app/frmMsgBox.h"
#include "app/frmSpellCheck.h"
#include "core/MemoryEditor.h"
#include "shell/DataFolder.h"
#include "shell/Registry.h"
#include "shell/Settings.h"
#include "spell/SpellCheck.h"

#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tavo;

namespace {

// Item texts in list order.
QStringList itemsOf(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A file that can't be opened reads as "<missing>", so a compare fails with a readable value
// instead of matching an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSpellCheckDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_dictionary;

    // Creates the dictionary's folder and writes the bytes unchanged; a failed QVERIFY here
    // returns only from this helper.
    void writeDictionary(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(m_dictionary).absolutePath());
        QFile f(m_dictionary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // XDG_DATA_HOME is set before UserDataFolder is asked, so every test's dictionary lies under
    // m_home, as the last check confirms.
    void initTestCase() {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("share")));
        m_dictionary = QDir(UserDataFolder()).filePath("dictionary.dat");
        QVERIFY(m_dictionary.startsWith(m_home.path()));
    }

    void controlsAndCaptions() {
        // The dictionary is a semicolon-separated word list.
        writeDictionary("spelling;spell;selling");
        MemoryEditor editor;
        editor.setText("speling");
        QWidget owner;
        // Made with new and owned by owner; closing it deletes it, which the QPointer checks below
        // wait for.
        auto* d = new frmSpellCheck(editor, m_dictionary, &owner);
        QCOMPARE(d->windowTitle(), QString("Spell Check"));
        QCOMPARE(d->size(), QSize(326, 180));
        QCOMPARE(d->lblWords->text(), QString("Misspelled Word(s)"));
        QCOMPARE(d->lblSuggestions->text(), QString("Suggestions"));
        QCOMPARE(d->cmdCorrect->text(), QString("Correct"));
        QCOMPARE(d->cmdSkip->text(), QString("Skip"));
        QCOMPARE(d->cmdAdd->text(), QString("Add to dict."));
        QCOMPARE(d->cmdQuit->text(), QString("Done"));
        QVERIFY(d->lstWords->font().bold());
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        // SpellCheck shows the dialog and lists "speling" with its suggestions sorted, "spelling"
        // at row 2 being the one preselected.
        d->SpellCheck();
        QVERIFY(d->isVisible());
        QVERIFY(!d->ProgressBar1->isVisible());
        QCOMPARE(itemsOf(d->lstWords), QStringList{"speling"});
        QCOMPARE(d->lstWords->currentRow(), 0);
        QCOMPARE(itemsOf(d->lstSuggestions), QStringList({"selling", "spell", "spelling"}));
        QCOMPARE(d->lstSuggestions->currentRow(), 2);
        QCOMPARE(d->lstSuggestions->item(2)->data(Qt::UserRole).toInt(), 7);
        QCOMPARE(d->txtCurrent->text(), QString("speling"));

        // Clicking a suggestion puts it into the box.
        QListWidgetItem* spell = d->lstSuggestions->item(1);
        QTest::mouseClick(d->lstSuggestions->viewport(), Qt::LeftButton, {},
                          d->lstSuggestions->visualItemRect(spell).center());
        QCOMPARE(d->txtCurrent->text(), QString("spell"));

        // The key filter: '!' and space are dropped, letters of either case typed.
        d->txtCurrent->clear();
        // "!" and the space are dropped while the apostrophe, digit and semicolon are kept;
        // Backspace then removes ";" and Home plus Delete removes "A", leaving "bc'1", which the
        // logic's current word follows.
        QTest::keyClicks(d->txtCurrent, "Ab! c'1;");
        QCOMPARE(d->txtCurrent->text(), QString("Abc'1;"));
        QTest::keyClick(d->txtCurrent, Qt::Key_Backspace);
        QTest::keyClick(d->txtCurrent, Qt::Key_Home);
        QTest::keyClick(d->txtCurrent, Qt::Key_Delete);
        QCOMPARE(d->txtCurrent->text(), QString("bc'1"));
        QCOMPARE(d->logic().current(), QString("bc'1"));

        // The close button ends the spell check, saving the list.
        QPointer<frmSpellCheck> alive(d);
        d->close();
        QTRY_VERIFY(alive.isNull());
        // The saved list has a semicolon before and after each word.
        QCOMPARE(readFile(m_dictionary), QByteArray(";spelling;spell;selling;"));
    }

    // Regression: accented letters cut words in the list, and the correction box refused
    // to take them.
    void accentedWordsListedAndTyped() {
        writeDictionary("un;et");
        MemoryEditor editor;
        // "un" and "et" are in the dictionary whatever their case, and "1234" is no word, so only
        // café is listed.
        editor.setText(QString("Un caf%1 et 1234").arg(QChar(0xE9)));
        QWidget owner;
        auto* d = new frmSpellCheck(editor, m_dictionary, &owner);
        d->SpellCheck();
        QCOMPARE(itemsOf(d->lstWords), QStringList{QString("caf%1").arg(QChar(0xE9))});
        QCOMPARE(d->txtCurrent->text(), QString("caf%1").arg(QChar(0xE9)));
        d->txtCurrent->clear();
        // Typed one by one as a keyboard layout sends them (no key code).
        for (const QChar c :
             QString("%1t%2 %3").arg(QChar(0xC9)).arg(QChar(0xE9)).arg(QChar(0x3B1))) {
            // Each key event carries the character as text with Qt::Key_unknown: the space is
            // dropped, and the accented letters and Greek alpha are kept.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(d->txtCurrent, &press);
        }
        QCOMPARE(d->txtCurrent->text(),
                 QString("%1t%2%3").arg(QChar(0xC9)).arg(QChar(0xE9)).arg(QChar(0x3B1)));
        QPointer<frmSpellCheck> alive(d);
        d->close();
        QTRY_VERIFY(alive.isNull());
    }

    // Regression: an unreadable dictionary was replaced with an empty one at close.
    void unreadableDictionaryTakesNoWords() {
        QFile::remove(m_dictionary);
        QDir().mkpath(QFileInfo(m_dictionary).absolutePath());
        // Reading through this link fails, so at the start the dictionary counts as unreadable.
        QVERIFY(QFile::link("/proc/self/mem", m_dictionary)); // no read succeeds on it
        MemoryEditor editor;
        editor.setText("zzyzx");
        QWidget owner;
        auto* d = new frmSpellCheck(editor, m_dictionary, &owner);
        QString notice;
        // Registered before SpellCheck, which shows the message box modally; the handler keeps its
        // text and presses its first button.
        whenModal<frmMsgBox>([&notice](frmMsgBox* box) {
            notice = box->findChild<QLabel*>("lbText")->text();
            QTest::mouseClick(box->findChild<QPushButton*>("cmdButton0"), Qt::LeftButton);
        });
        d->SpellCheck();
        QVERIFY2(notice.startsWith("Can't read the dictionary: \n" + m_dictionary + "\n"),
                 qPrintable(notice));
        // Add to dict. is disabled, and the unknown word is still listed; after close the link is
        // still a symlink, so nothing was written over it.
        QVERIFY(!d->cmdAdd->isEnabled());
        QCOMPARE(itemsOf(d->lstWords), QStringList{"zzyzx"});
        QPointer<frmSpellCheck> alive(d);
        d->close();
        QTRY_VERIFY(alive.isNull());
        QVERIFY(QFileInfo(m_dictionary).isSymLink());
        QVERIFY(QFile::remove(m_dictionary));
    }

    // Regression: the correction box's key filter dropped every key that types no word
    // character, so Tab and Shift+Tab never left it and Ctrl+A, Ctrl+V and Escape did nothing.
    void correctionBoxLetsCommandKeysThrough() {
        writeDictionary("spelling;spell");
        MemoryEditor editor;
        editor.setText("speling");
        QWidget owner;
        auto* d = new frmSpellCheck(editor, m_dictionary, &owner);
        QPointer<frmSpellCheck> alive(d);
        d->SpellCheck();
        d->txtCurrent->setFocus();
        QCOMPARE(d->focusWidget(), d->txtCurrent);
        // Tab and Shift+Tab each move the focus out of the correction box.
        QTest::keyClick(d->txtCurrent, Qt::Key_Tab);
        QVERIFY(d->focusWidget() != d->txtCurrent);
        d->txtCurrent->setFocus();
        QTest::keyClick(d->txtCurrent, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(d->focusWidget() != d->txtCurrent);

        // Ctrl+A selects the whole word, and Ctrl+V then replaces the selection with the
        // clipboard's "spelt".
        QTest::keyClick(d->txtCurrent, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(d->txtCurrent->selectedText(), QString("speling"));
        QGuiApplication::clipboard()->setText("spelt");
        QTest::keyClick(d->txtCurrent, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d->txtCurrent->text(), QString("spelt"));
        // Still filtered: a typed character that is no word character.
        QTest::keyClicks(d->txtCurrent, "!");
        QCOMPARE(d->txtCurrent->text(), QString("spelt"));

        // Escape is Done: the spell check ends and the list is saved.
        QTest::keyClick(d->txtCurrent, Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(readFile(m_dictionary), QByteArray(";spelling;spell;"));
    }

    void spellCheckFromTheMenu() {
        writeDictionary("the;cat");
        QTemporaryDir dir;
        Registry registry(dir.filePath("tavo.ini"));
        frmMain window(registry);
        window.startUp(dir.path(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // "Teh" and "teh" are listed once, in lowercase, as "teh"; "cat" is known.
        QTest::keyClicks(window.editor().widget(), "Teh cat zzq teh");
        QAction* item = window.menus().mnuSpellCheck;
        QCOMPARE(item->text(), QString("Spell Chec&k"));
        QCOMPARE(item->shortcut(), QKeySequence("Ctrl+K"));
        item->trigger();

        auto* d = window.findChild<frmSpellCheck*>();
        QVERIFY(d);
        // The main window is disabled while the dialog is open.
        QVERIFY(!window.isEnabled());
        QVERIFY(d->isVisible() && d->isEnabled() && d->cmdCorrect->isEnabled());
        QCOMPARE(itemsOf(d->lstWords), QStringList({"teh", "zzq"}));
        d->txtCurrent->setText("the");
        // setText emits no textEdited, so the signal is emitted by hand for the dialog's logic to
        // take the new word.
        emit d->txtCurrent->textEdited("the");
        QTest::mouseClick(d->cmdCorrect, Qt::LeftButton);
        // Correct replaces both "Teh" and "teh" with "the", and the next word, "zzq", becomes
        // current.
        QCOMPARE(window.editor().text(), QString("the cat zzq the"));
        QCOMPARE(itemsOf(d->lstWords), QStringList({"zzq"}));
        QCOMPARE(d->txtCurrent->text(), QString("zzq"));
        // Adding the last listed word empties the list, which ends the spell check and saves "zzq"
        // into the dictionary.
        QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
        // The list is empty: the spell check ends and the window is usable again.
        QTRY_VERIFY(window.isEnabled());
        QVERIFY(!window.findChild<frmSpellCheck*>());
        QCOMPARE(readFile(m_dictionary), QByteArray(";the;cat;zzq;"));

        // Everything known now: only the notice, and the dialog closes by itself.
        QString notice;
        whenModal<frmMsgBox>([&notice](frmMsgBox* box) {
            notice = box->findChild<QLabel*>("lbText")->text();
            QTest::mouseClick(box->findChild<QPushButton*>("cmdButton0"), Qt::LeftButton);
        });
        // With every word known, the second run only shows the notice, and the dialog closes by
        // itself.
        item->trigger();
        QTRY_VERIFY(window.isEnabled());
        QCOMPARE(notice, QString("Spell check complete.\n\nNo misspelled words."));
        QTRY_VERIFY(!window.findChild<frmSpellCheck*>());
    }

    // Options > "Spelling Language" lists the word lists of the word-list folder (a fake
    // one here); the chosen one's dictionary is made by the next spell check and takes the
    // words added, while English's dictionary.dat stays as it was.
    void spellingLanguageFromTheMenu() {
        writeDictionary("the;cat");
        QTemporaryDir dict;
        {
            QFile list(dict.filePath("ngerman"));
            QVERIFY(list.open(QIODevice::WriteOnly));
            // A word list with one UTF-8 word per line: Haus, Straße, Über.
            list.write("Haus\nStra\xc3\x9f"
                       "e\n\xc3\x9c"
                       "ber\n");
        }
        // The variable is unset again before startUp, yet the menu still lists ngerman, so the
        // word-list folder is read while frmMain is built.
        qputenv("TAVO_DICT_DIR", QFile::encodeName(dict.path()));
        QTemporaryDir dir;
        Registry registry(dir.filePath("tavo.ini"));
        frmMain window(registry);
        qunsetenv("TAVO_DICT_DIR");
        window.startUp(dir.path(), QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMenu* menu = window.menus().mnuSpellingLanguage;
        QCOMPARE(menu->title(), QString("Spelling Language"));
        QVERIFY(window.menus().mnuOptions->actions().contains(menu->menuAction()));
        // The menu's items are filled in on aboutToShow, so the signal is emitted by hand.
        emit menu->aboutToShow();
        QStringList captions;
        QStringList ticked;
        for (QAction* action : menu->actions()) {
            captions << action->text();
            if (action->isChecked()) ticked << action->text();
        }
        QCOMPARE(captions, QStringList({"English", "ngerman (German)"}));
        QCOMPARE(ticked, QStringList({"English"}));
        // Choosing the second item stores "ngerman" under "spell-lang".
        menu->actions().at(1)->trigger();
        QCOMPARE(registry.ReadSetting(Settings(registry).applicationKey(), "spell-lang"),
                 QString("ngerman"));
        emit menu->aboutToShow();
        QVERIFY(menu->actions().at(1)->isChecked());
        QVERIFY(!menu->actions().at(0)->isChecked());

        window.editor().setText(QString::fromUtf8("Das Haus an der Stra\xc3\x9f"
                                                  "e, \xc3\xbc"
                                                  "ber die Katze."));
        window.menus().mnuSpellCheck->trigger();
        auto* d = window.findChild<frmSpellCheck*>();
        QVERIFY(d);
        // Haus, Straße and über are found through the German list in lowercase; the other words
        // are listed in lowercase.
        QCOMPARE(itemsOf(d->lstWords), QStringList({"das", "der", "die", "katze"}));
        d->lstWords->setCurrentRow(3);
        QCOMPARE(d->txtCurrent->text(), QString("katze"));
        QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
        QTest::mouseClick(d->cmdQuit, Qt::LeftButton);
        QTRY_VERIFY(window.isEnabled());
        const QString german = QDir(UserDataFolder()).filePath("dictionary-ngerman.dat");
        // The German dictionary is made from the word list, lowercased, with the added "katze" at
        // the end; ß and ü are written as the single bytes 0xDF and 0xFC.
        QCOMPARE(readFile(german), QByteArray(";haus;stra\xdf"
                                              "e;\xfc"
                                              "ber;katze;"));
        // English's dictionary was never rewritten, so it keeps its own bytes without the
        // surrounding semicolons.
        QCOMPARE(readFile(m_dictionary), QByteArray("the;cat"));
        QFile::remove(german);
    }
};

QTEST_MAIN(TestSpellCheckDialog)
#include "tst_spellcheckdialog.moc"
