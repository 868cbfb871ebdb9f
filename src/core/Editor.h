// The editor contract: everything the program relies on from the editor control.
// MemoryEditor implements it in memory; the app implements it on QScintilla.
#pragma once

#include "core/TextSnapshot.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace tavo {

// Colours are 24-bit RGB numbers with red in the low byte (0x00BBGGRR).
using RgbColor = quint32;

struct EditorFont {
    QString name = QStringLiteral("Courier");
    double size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0;
    int weight = 0;
};

enum class DropEffect { None, Copy, Move };

// What a drag-and-drop carries: text, or a list of file names.
struct DropData {
    bool hasText = false;
    QString text;
    QStringList fileNames;
    bool ctrlHeld = false;
};

// Keyboard shift state bits, as carried by key and mouse events.
enum ShiftState { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

class Editor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Editor() override = default;

    // Whole text, lines separated by CR LF. Writing replaces everything, leaves the
    // caret at 0 with nothing selected and raises changed() once, inside the write.
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual int textLength() const = 0;
    // The whole text as an immutable snapshot, for the undo history. An editor that knows
    // what changed since the last snapshot it gave out shares the rest with that one.
    virtual TextSnapshot textSnapshot() const { return TextSnapshot(text()); }
    // Writes a whole text as setText does (caret at 0, nothing selected, changed() once,
    // inside the write), but the editor may keep what it already holds and replace only the
    // stretch that differs: Undo and Redo then cost the size of the step, not of the
    // document. The view shows the caret afterwards, as after every caret move.
    virtual void setTextFrom(const TextSnapshot& text) { setText(text.toString()); }

    // Buffers: an editor may keep the text of several documents side by side, so that a
    // switch between documents swaps buffers instead of copying text. createBuffer makes an
    // empty one (0 when the editor has none: then one text is written over the other).
    // showBuffer puts one in view as it was left, the caret at 0 and the view at the top; the
    // one shown before keeps its text. Neither raises changed(). releaseBuffer frees one no
    // longer needed (the one in view stays in view until another is shown).
    virtual quintptr createBuffer() { return 0; }
    virtual void showBuffer(quintptr buffer) { Q_UNUSED(buffer); }
    virtual void releaseBuffer(quintptr buffer) { Q_UNUSED(buffer); }

    // Selected text; writing replaces the selection (or inserts at the caret), leaves
    // the caret after the new text with nothing selected and raises changed() once.
    virtual QString selText() const = 0;
    virtual void setSelText(const QString& text) = 0;

    // 0-based UTF-16 offsets, clamped to the text. Setting the start collapses the
    // selection there; setting the length extends it from the start.
    virtual int selStart() const = 0;
    virtual void setSelStart(int start) = 0;
    virtual int selLength() const = 0;
    virtual void setSelLength(int length) = 0;

    // Line queries. line -1 / offset -1 mean "the caret's line".
    virtual int lineCount() const = 0;
    virtual int lineFromChar(int offset) const = 0;
    virtual int lineIndex(int line) const = 0;
    virtual int firstVisibleLine() const = 0;
    virtual void scrollLines(int lines) = 0;
    virtual QPoint scrollPos() const = 0;
    virtual void setScrollPos(const QPoint& pos) = 0;

    // Drawing suspension around bulk changes.
    virtual void setRedraw(bool on) = 0;

    // Appearance: stored by MemoryEditor, shown by the real control.
    virtual EditorFont font() const = 0;
    virtual void setFont(const EditorFont& font) = 0;
    virtual RgbColor textColor() const = 0;
    virtual void setTextColor(RgbColor color) = 0;
    virtual RgbColor backColor() const = 0;
    virtual void setBackColor(RgbColor color) = 0;
    // 0 wraps at the window edge; anything else (1,000,000 twips) does not wrap.
    virtual int rightMargin() const = 0;
    virtual void setRightMargin(int twips) = 0;
    virtual void setFocus() = 0;
    // The view's zoom in points added to the font's size (see EditorZoom): it belongs to the
    // view, not to the font setting. Raises zoomChanged() when it changes.
    virtual int zoom() const { return 0; }
    virtual void setZoom(int points) { Q_UNUSED(points); }

signals:
    // After every change of the text, synchronously inside the write.
    void changed();
    // After the caret or the selection moved: set by the program (setSelStart, setSelLength:
    // Find Next, Skip to Line) or by input. An editor may report a move late, once for
    // several, and a change of the text may raise it too; the window's reports at its next
    // paint.
    void caretMoved();
    void zoomChanged();
    void clicked();
    void keyPressed(int character);
    void keyDown(int key, int shift, bool* swallow);
    void keyUp(int key, int shift);
    void mouseUp(int button, int shift, int x, int y);
    // The handler sets *effect.
    void dropped(const tavo::DropData& data, tavo::DropEffect* effect);
};

} // namespace tavo
