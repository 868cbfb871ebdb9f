// The QScintilla widget behind ScintillaEditor: turns its input events into the editor's
// events (key down with swallowing, key press, key up, mouse up, click, drop) and reports
// text changes made by input right after the event that made them.
#pragma once

#include "core/EditorZoom.h"

#include <Qsci/qsciscintilla.h>

namespace tavo {

class ScintillaEditor;

class ScintillaWidget : public QsciScintilla {
    Q_OBJECT
public:
    explicit ScintillaWidget(ScintillaEditor& editor, QWidget* parent = nullptr);

    ScintillaEditor& editor() const { return m_editor; }

    // What the control gives the desktop by itself (the primary selection as text is
    // selected, a drag out): what Copy gives, LF line breaks for other programs.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    // What it takes by itself (a middle-click paste): the program's own text as it was given,
    // another program's with CR LF breaks, as Paste takes them.
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

protected:
    bool event(QEvent* e) override;
    // A window disabled under a modal dialog (Spell Check) leaves the text's colours alone:
    // QsciScintilla greys some styles only, and the text's alternating runs showed as a zebra.
    void changeEvent(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // Ctrl + wheel zooms the text; without Ctrl the wheel scrolls as usual.
    void wheelEvent(QWheelEvent* e) override;

private:
    ScintillaEditor& m_editor;
    EditorZoom m_zoom;
};

} // namespace tavo
