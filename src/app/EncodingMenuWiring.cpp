/*
 * Connects the encoding and line-break action groups to MainWindowLogic, passing each triggered
 * action's data to the matching command, and keeps their check marks current. The File menu's
 * marks are worked out again from the current document every time it opens. The Other Files marks
 * change only when ShowOtherFilesEncoding is called.
 */
#include "app/EncodingMenuWiring.h"

#include "app/MainMenus.h"
#include "core/TextFile.h"
#include "shell/MainWindowLogic.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace tavo {

namespace {
// Checks each action whose data equals `data` and unchecks the rest, so a value with no item
// leaves none checked.
void checkData(QActionGroup* group, const QVariant& data) {
    for (QAction* action : group->actions())
        action->setChecked(action->data() == data);
}
} // namespace

void WireEncodingMenus(MainMenus& m, MainWindowLogic& logic, QWidget* window) {
    // The lambdas hold references, so `m` and `logic` must outlive `window`, whose destruction
    // ends these connections.
    EncodingCommands& encodings = logic.encodings;
    QObject::connect(
        m.reopenEncodings, &QActionGroup::triggered, window,
        [&encodings](QAction* action) { encodings.reopenWith(action->data().toString()); });
    QObject::connect(
        m.saveEncodings, &QActionGroup::triggered, window,
        [&encodings](QAction* action) { encodings.saveWith(action->data().toString()); });
    QObject::connect(m.lineBreaks, &QActionGroup::triggered, window, [&encodings](QAction* action) {
        // The data is the int that MainMenus stored for each LineBreakStyle.
        encodings.setLineBreaks(LineBreakStyle(action->data().toInt()));
    });
    QObject::connect(
        m.otherFilesEncodings, &QActionGroup::triggered, window,
        [&logic](QAction* action) { logic.chooseOtherFilesEncoding(action->data().toString()); });
    QObject::connect(m.mnuDetectEncoding, &QAction::triggered, window, [&m, &logic](bool on) {
        // Off again: the encoding marked below is what other files read as.
        if (on)
            logic.chooseOtherFilesEncoding(MainWindowLogic::Detect);
        else if (QAction* marked = m.otherFilesEncodings->checkedAction())
            logic.chooseOtherFilesEncoding(marked->data().toString());
    });
    // Each opening shows the current document's state: it changes with every tab.
    QObject::connect(m.mnuFile, &QMenu::aboutToShow, window, [&m, &logic] {
        const clsDocument& d = logic.docs.current();
        // Reopening needs a file to read again: a closed tab, or one with no full file name,
        // disables the submenu.
        const bool hasFile = !d.isClosed() && !d.docFileNameFull.isEmpty();
        m.mnuReopenWithEncoding->setEnabled(hasFile);
        checkData(m.reopenEncodings, logic.encodings.chosenName());
        checkData(m.saveEncodings, TextFile::encodingName(d.docFormat));
        // A text with no line break yet is shown as Lf.
        const LineBreakStyle style = d.docFormat.lineBreaks == LineBreakStyle::None
                                         ? LineBreakStyle::Lf
                                         : d.docFormat.lineBreaks;
        checkData(m.lineBreaks, int(style)); // Mixed: none of them
    });
}

void ShowOtherFilesEncoding(MainMenus& m, MainWindowLogic& logic) {
    const ReadRule& rule = logic.encodings.otherFiles;
    m.mnuDetectEncoding->setChecked(rule.detect);
    checkData(m.otherFilesEncodings, TextFile::encodingName(rule.encoding));
}

} // namespace tavo
