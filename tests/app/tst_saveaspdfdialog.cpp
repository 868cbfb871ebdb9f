// The Save As PDF dialog on real widgets (offscreen), driven through the logic with a
// scripted file dialog.
#include "LogicFixture.h"
#include "app/frmSaveAsPDF.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavo;

namespace {
// Item texts in list order, for comparing with the choice lists.
QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

class TestSaveAsPdfDialog : public QObject {
    Q_OBJECT
private slots:
    void controlsAndDefaults() {
        LogicFixture f;
        // With report.txt current, the dialog's default title is its base name, "report".
        f.logic.startUp(f.dir.path(), QString());
        f.logic.files.OpenFile(f.write("report.txt", "text"));
        frmSaveAsPDF dialog(f.logic.pdf);
        QCOMPARE(dialog.windowTitle(), QString("Save As PDF"));
        QCOMPARE(items(dialog.cmbFont), SaveAsPdfChoices::FontItems());
        QCOMPARE(items(dialog.cmbFontSize), SaveAsPdfChoices::FontSizeItems());
        QCOMPARE(items(dialog.cmbPageSize), SaveAsPdfChoices::PageSizeItems());
        // The rotation items carry their angle as item data: index 1 is "Right 90º" and index 3
        // holds 270.
        QCOMPARE(dialog.cmbRotation->count(), 4);
        QCOMPARE(dialog.cmbRotation->itemText(1), QStringLiteral("Right 90\u00ba"));
        QCOMPARE(dialog.cmbRotation->itemData(3).toInt(), 270);
        QCOMPARE(dialog.cmbFont->currentText(), QString("Courier"));
        QCOMPARE(dialog.cmbFontSize->currentText(), QString("10pt"));
        QCOMPARE(dialog.cmbRotation->currentText(), QString("Normal"));
        QCOMPARE(dialog.cmbPageSize->currentIndex(), 0);
        QCOMPARE(dialog.txtTitle->text(), QString("report"));
        QVERIFY(dialog.txtAuthor->text().isEmpty());
        QCOMPARE(dialog.btnClose->text(), QString("CANCEL"));
        QCOMPARE(dialog.btnConvert->text(), QString("OK"));
        QVERIFY(dialog.btnConvert->isDefault());
        QVERIFY(dialog.btnConvert->toolTip().contains("\"?\""));
        QCOMPARE(dialog.entries(), f.logic.pdf.OpeningEntries());
    }

    void cancelledFileDialogKeepsItOpen() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        // The text is typed into the untitled start document, so the PDF holds "hello".
        f.editor.type("hello");
        frmSaveAsPDF dialog(f.logic.pdf);
        dialog.show();
        dialog.txtAuthor->setText("Ann");
        // No file answer is queued yet, so the scripted file dialog acts as cancelled: one request
        // is recorded, and the dialog stays open with the author still typed in.
        QTest::mouseClick(dialog.btnConvert, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.txtAuthor->text(), QString("Ann"));
        QCOMPARE(f.ui.fileRequests.size(), 1);
        QCOMPARE(f.ui.fileRequests[0].filterName, QString("PDF Files (*.pdf)"));

        // OK again, now with a name: written, closed.
        f.ui.fileAnswers << f.path("out.pdf");
        // Rotation index 1 comes out as /Rotate 90 and page size index 2 as a 1008 by 792 MediaBox
        // in the written PDF.
        dialog.cmbRotation->setCurrentIndex(1);
        dialog.cmbPageSize->setCurrentIndex(2);
        QTest::mouseClick(dialog.btnConvert, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QByteArray pdf = f.read("out.pdf");
        // Entries in the written PDF are separated by carriage returns, so each check includes
        // them to match a whole entry.
        QVERIFY(pdf.contains("\r/Rotate 90\r"));
        QVERIFY(pdf.contains("\r/MediaBox [ 0 0 1008 792 ]\r"));
        QVERIFY(pdf.contains("\r/Author (Ann)\r"));
        QVERIFY(pdf.contains("T* (hello) Tj"));
    }

    // The answered path lies in a folder that doesn't exist, so writing fails: the dialog still
    // closes and one "Can't save file: " message is shown.
    void failedSaveKeepsEntriesCancelForgetsThem() {
        LogicFixture f;
        f.logic.startUp(f.dir.path(), QString());
        {
            frmSaveAsPDF dialog(f.logic.pdf);
            dialog.show();
            dialog.txtKeywords->setText("kept");
            dialog.cmbFontSize->setCurrentText("18pt");
            f.ui.fileAnswers << f.path("missing/folder/out.pdf");
            QTest::mouseClick(dialog.btnConvert, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(f.ui.messages.size(), 1);
            QVERIFY(f.ui.messages[0].prompt.startsWith("Can't save file: "));
        }
        {
            // A dialog opened after the failed save shows the entries typed before it.
            frmSaveAsPDF dialog(f.logic.pdf);
            QCOMPARE(dialog.txtKeywords->text(), QString("kept"));
            QCOMPARE(dialog.cmbFontSize->currentText(), QString("18pt"));
            dialog.show();
            QTest::mouseClick(dialog.btnClose, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        // After Cancel, the next dialog is back to the defaults: empty keywords and 10pt.
        frmSaveAsPDF dialog(f.logic.pdf);
        QVERIFY(dialog.txtKeywords->text().isEmpty());
        QCOMPARE(dialog.cmbFontSize->currentText(), QString("10pt"));
    }
};

QTEST_MAIN(TestSaveAsPdfDialog)
#include "tst_saveaspdfdialog.moc"
