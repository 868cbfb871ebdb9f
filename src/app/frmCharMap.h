// The character map: the 256 single-byte codes in a grid drawn in the editor's font.
// Clicked characters collect in a field; "Insert" puts them at the editor's caret.
#pragma once

#include "tools/CharMap.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class Editor;

class frmCharMap : public QDialog {
    Q_OBJECT
public:
    // fontName: the editor's font, for the cells and the field.
    frmCharMap(const QString& fontName, QWidget* owner = nullptr);

    // Shows the map modally for the editor; "Insert" writes into it. A new map is made for
    // every use, so each opening starts empty.
    static void Insert(Editor& editor, QWidget* owner);

    const CharMap& map() const { return m_map; }
    // The grid of cells, for clicks and the mouse.
    QWidget* grid() const { return m_grid; }
    QLineEdit* txtSelected = nullptr;
    QLabel* lbInfo = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdExit = nullptr;

    // "Insert" was pressed: the collected text is to be inserted.
    bool inserted() const { return m_inserted; }

private:
    void cellClicked(int code);
    void cellHovered(int code);

    CharMap m_map;
    QWidget* m_grid = nullptr;
    bool m_inserted = false;
};

} // namespace tavo
