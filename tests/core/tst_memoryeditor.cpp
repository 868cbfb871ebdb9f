/*
 * Checks that MemoryEditor::lineCount counts "a\r\nb" as two lines, treating the CR LF pair as one
 * break.
 */
#include <QtTest>
#include "core/MemoryEditor.h"
class TestMemoryEditor : public QObject {
    Q_OBJECT
private slots:
    void smoke() { tavo::MemoryEditor e; e.setText("a\r\nb"); QCOMPARE(e.lineCount(), 2); }
};
// No widgets are created, so a core application without a GUI is enough to run the slot.
QTEST_GUILESS_MAIN(TestMemoryEditor)
#include "tst_memoryeditor.moc"
