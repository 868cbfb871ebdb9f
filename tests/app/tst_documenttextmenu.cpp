// Strip > HTML, Compress > HTML, Numbers to text, Encode, Decode and Word Count/Readability
// from the real window's menus, answering the program's own boxes.
#include "MainWindowFixture.h"
#include "WhenModal.h"
#include "app/MainMenus.h"
#include "app/ScintillaEditor.h"
#include "app/frmInputbox.h"
#include "app/frmMain.h"
#include "app/frmMsgBox.h"
#include "shell/Registry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace tavo;

namespace {

// By the text the button shows ("&Yes" shows "Yes").
void press(QWidget* box, const QString& caption) {
    // Only visible buttons count; if none matches, a warning is printed and nothing is clicked, so
    // the box stays open.
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    qWarning("no button %s", qPrintable(caption));
}

// Answers the next message box with `caption`, noting its prompt in *shown.
void answerMessage(const QString& caption, QString* shown, std::function<void()> then = nullptr) {
    // Captures by value so the handler can run after this function returns; then, if given, runs
    // after the press and sets up the answer to a further box that the first one leads to.
    whenModal<frmMsgBox>([=](frmMsgBox* box) {
        *shown = box->findChild<QLabel*>(QStringLiteral("lbText"))->text();
        press(box, caption);
        if (then) then();
    });
}

// Types the answer into txtInput and presses Return to accept it; then chains the next answer as
// in answerMessage.
void answerInput(const QString& answer, std::function<void()> then = nullptr) {
    whenModal<frmInputbox>([=](frmInputbox* box) {
        auto* field = box->findChild<QLineEdit*>(QStringLiteral("txtInput"));
        field->setText(answer);
        QTest::keyClick(field, Qt::Key_Return);
        if (then) then();
    });
}

// The window from MainWindowFixture with shortcuts to its editor and menus.
struct Window : MainWindowFixture {
    ScintillaEditor& editor() { return window.editor(); }
    MainMenus& menus() { return window.menus(); }
};

} // namespace

class TestDocumentTextMenu : public QObject {
    Q_OBJECT
private slots:
    void stripHtml() {
        Window w;
        w.editor().setText("<p>Hello&nbsp;<b>World</b></p>");
        w.menus().mnuStripHTML->trigger();
        QCOMPARE(w.editor().text(), QString("Hello ;World"));
    }

    void compressHtmlTellsTheSize() {
        Window w;
        // 200 characters, 124 of them x, compress to the run of x and one space, 125 characters;
        // 125 / 200 is 62.5 %, reported as 62 %.
        w.editor().setText(QString(124, 'x') + QString(76, ' '));
        QString shown;
        answerMessage("OK", &shown);
        w.menus().mnuCompressHTML->trigger();
        QCOMPARE(w.editor().text(), QString(124, 'x') + " ");
        QVERIFY2(shown.contains("HTML compressed to 62%"), qPrintable(shown));
        QVERIFY2(shown.contains("of it's original size."), qPrintable(shown));
    }

    void numbersToText() {
        Window w;
        w.editor().setText("I have 21 apples");
        w.menus().mnuNumbers2text->trigger();
        // The number 21 is written out in words.
        QCOMPARE(w.editor().text(), QString("I have twenty one apples"));
    }

    void encodeWarnsThenDecodeRestores() {
        Window w;
        w.editor().setText("Hello, World!\r\nLine 2");
        QString shown;
        // Encode asks for the key and then shows a warning; the chained handler answers that box,
        // and QTRY_VERIFY waits until it has.
        answerInput("key", [&shown] { answerMessage("OK", &shown); });
        w.menus().mnuEncode->trigger();
        QTRY_VERIFY(!shown.isEmpty());
        // The encoded text expected for the key "key".
        QCOMPARE(w.editor().text(), QString("SjKwtd+1NCqC,c12a tsD+7"));
        QVERIFY2(shown.contains("Do not loose your keyphrase"), qPrintable(shown));
        QVERIFY2(shown.contains("\"key\""), qPrintable(shown));

        // Decode with the same key restores the text, CR LF included.
        answerInput("key");
        w.menus().mnuDecode->trigger();
        QCOMPARE(w.editor().text(), QString("Hello, World!\r\nLine 2"));
    }

    void wordCountAppendsOnYes() {
        Window w;
        w.editor().setText("The cat sat.");
        QString report, question;
        // The report is answered OK, which leads to the question; Yes appends the report below the
        // text after a blank line.
        answerMessage("OK", &report, [&question] { answerMessage("Yes", &question); });
        w.menus().mnuReadability->trigger();
        QTRY_VERIFY(!question.isEmpty());
        QVERIFY2(report.contains("Flesch-Kincaid Readabilty"), qPrintable(report));
        // "The cat sat." counts 3 words and 3 syllables.
        QVERIFY2(report.contains("Words:...............3"), qPrintable(report));
        QCOMPARE(question, QString("Add readability information to bottom of text?"));
        QVERIFY(w.editor().text().startsWith("The cat sat.\r\n\r\nFlesch-Kincaid Readabilty\r\n"));
        QVERIFY(w.editor().text().endsWith("Syllables:...........3\r\n"));
    }
};

QTEST_MAIN(TestDocumentTextMenu)
#include "tst_documenttextmenu.moc"
