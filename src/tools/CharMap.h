// The character map's logic: which character each of the 256 single-byte codes stands
// for, where its cell sits, what the hint says, which cell is marked and what has been
// collected for insertion. frmCharMap draws this and forwards clicks and keys.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace tavo {

class Editor;

class CharMap {
public:
    static constexpr int CellCount = 256;
    static constexpr int Columns = 20;
    static constexpr int Rows = 13;
    static constexpr int CellTwips = 300;
    // 300 twips at 15 twips to the pixel.
    static constexpr int CellPixels = 20;

    // The character a code inserts: Windows-1252, the program's single-byte code page,
    // with the five bytes it leaves undefined (81 8D 8F 90 9D) standing for U+0081 and so
    // on, as a file read in that code page holds them.
    static QChar Character(int code);
    // What the cell shows: the character itself, except where that would be invisible or
    // move the cell's text (control codes, DEL, the five undefined bytes), which show a
    // visible stand-in.
    static QString Glyph(int code);
    // The usual abbreviation of a control code ("NUL", "TAB" is "HT", "DEL"), else "": what a
    // cell shows where no installed font draws the control picture.
    static QString ControlName(int code);
    // The cell's tag: the code as decimal text.
    static QString Tag(int code);
    // The Alt-code hint for the cell under the mouse.
    static QString Hint(int code);

    // Cell geometry in pixels, relative to the grid's top left corner.
    static QRect CellRect(int code);
    // The code of the cell at `point`, or -1 outside the 256 cells (the last row's four
    // empty places included).
    static int CellAt(const QPoint& point);

    // editorHoldsNul: the editor keeps a NUL character exactly, so code 0 can be inserted.
    explicit CharMap(bool editorHoldsNul = true);

    bool insertable(int code) const;
    // The cell's tooltip: empty, except for a code that cannot be inserted.
    QString toolTip(int code) const;

    // Clicking cell `code`: its character goes to the end of the collected text and it
    // becomes the only marked cell.
    void click(int code);
    // The mouse moved over cell `code` (-1: over no cell, the hint stays).
    void hover(int code);
    // Clear: nothing collected (the marked cell stays, as the cells are not repainted).
    void clear();
    // The collected text after typing or editing it by hand.
    void setSelected(const QString& text);
    // Insert: the collected text replaces the editor's selection. With nothing collected
    // and nothing selected the editor is not written at all, so the document is not
    // marked changed by a no-op.
    void insert(Editor& editor) const;

    const QString& selected() const { return m_selected; }
    int marked() const { return m_marked; }
    const QString& hint() const { return m_hint; }

private:
    bool m_editorHoldsNul;
    QString m_selected;
    int m_marked = -1;
    QString m_hint;
};

} // namespace tavo
