// What F1, F2 and F4 insert, where it goes, and the date/time format they share.
#include "LogicFixture.h"
#include "shell/Settings.h"

#include <QtTest>

using namespace tavo;

class TestToolInserts : public QObject {
    Q_OBJECT
private slots:
    // "XX" (start 6, length 2) is replaced by the date with a space on each side. The caret lands
    // after that space: 6 + length of " Thursday July 4 " (17) = 23. The changed flag is cleared
    // first, so the last check proves the insert set it.
    void timeNowReplacesTheSelection() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText(QStringLiteral("Date: XX!"));
        f.logic.docs.SetCurrentChanged(false);
        f.editor.setSelStart(6);
        f.editor.setSelLength(2);
        f.logic.tools.gDateTimeFormat = QStringLiteral("dddd mmmm d");
        f.logic.tools.InsertTimeNow(QDateTime(QDate(1776, 7, 4), QTime(23, 59, 59)));
        QCOMPARE(f.editor.text(), QStringLiteral("Date:  Thursday July 4 !"));
        QCOMPARE(f.editor.selStart(), 23);
        QVERIFY(f.logic.docs.IsCurrentChanged());
    }

    void calendarAcceptedOrCancelled_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::newRow("accepted") << true << " 07/04/1776 ";
        QTest::newRow("cancelled") << false << "";
    }
    // On acceptance the date goes in with a space on each side, formatted with the handed-back
    // format, and that format becomes the current one. On cancel nothing is inserted and the
    // document stays unchanged.
    void calendarAcceptedOrCancelled() {
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // GetDate hands back the chosen format on acceptance and the old one on cancel.
        const QString handedBack =
            accepted ? QStringLiteral("mm/dd/yyyy") : f.logic.dateTimeFormat();
        f.logic.tools.InsertCalendarDate(accepted, QDateTime(QDate(1776, 7, 4), QTime(14, 30)),
                                         handedBack);
        QCOMPARE(f.editor.text(), text);
        QCOMPARE(f.logic.dateTimeFormat(), handedBack);
        QCOMPARE(f.logic.docs.IsCurrentChanged(), accepted);
    }

    void calcResultGoesToTheCurrentDocument() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        f.editor.setText(QStringLiteral("first"));
        // FileNew makes a second document current, so the inserts below must reach it and leave
        // document 1 as "first".
        f.logic.files.FileNew();
        f.editor.setText(QStringLiteral("sum = "));
        f.editor.setSelStart(6);
        f.logic.tools.InsertCalcResult(8);
        QCOMPARE(f.editor.text(), QStringLiteral("sum = 8"));
        // 0.1 + 0.2 goes in as "0.3", so the value is rounded before it is shown. It lands after
        // the earlier "8" because the caret followed the first insert, and no spaces are added
        // here.
        f.logic.tools.InsertCalcResult(0.1 + 0.2);
        QCOMPARE(f.editor.text(), QStringLiteral("sum = 80.3"));
        QCOMPARE(f.logic.docs.doc(1).docText.toString(), QStringLiteral("first"));
    }

    // The stored format is read by startUp, replaced by an accepted calendar choice, and written
    // back by SaveSettings under the same setting.
    void formatReadAndWrittenAsDtf() {
        LogicFixture f;
        Settings(f.registry).write(Settings::DateTimeFormat, QStringLiteral("Hh:Mm"));
        f.logic.startUp(f.dir.path(), QString());
        QCOMPARE(f.logic.dateTimeFormat(), QStringLiteral("Hh:Mm"));
        f.logic.tools.InsertCalendarDate(true, QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                                         QStringLiteral("yyyy"));
        f.logic.SaveSettings();
        QCOMPARE(Settings(f.registry).read(Settings::DateTimeFormat), QStringLiteral("yyyy"));
    }
};

QTEST_GUILESS_MAIN(TestToolInserts)
#include "tst_toolinserts.moc"
