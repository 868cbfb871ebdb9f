/*
 * Shows a dialog whose grid paints every code's cell through CharMap's static layout and glyph
 * helpers, and reports presses and mouse moves over cells through two callbacks. The dialog passes
 * those to its CharMap, which keeps the marked cell, the collected text and the hover hint, then
 * copies that state into the field and the label. Typing in the field sends the text back to the
 * map. The static Insert runs a fresh dialog modally and writes the map's text into the editor
 * only when the Insert button closed it.
 */
#include "app/frmCharMap.h"

#include "core/Editor.h"
#include "tools/BoxLayout.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

namespace tavo {

namespace {
// The 20 x 13 cells on a white panel; the map decides what each cell shows and means.
class CharGrid : public QWidget {
public:
    // Holds a reference to the map, so the map must outlive the grid; the dialog passes its own
    // member. The size is fixed in twips, so it does not change with the font.
    CharGrid(const CharMap& map, const QString& fontName, QWidget* parent)
        : QWidget(parent), m_map(map) {
        setObjectName(QStringLiteral("Picture1"));
        QFont cellFont = font();
        cellFont.setFamily(fontName);
        setFont(cellFont);
        setMouseTracking(true);
        setFixedSize(TwipsToPixels(6090), TwipsToPixels(3975));
    }

    // Set by the owner; each is called with a cell index of 0 or more, and skipped while empty.
    std::function<void(int)> clicked;
    std::function<void(int)> hovered;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(palette().color(QPalette::WindowText));
        // A stand-in the editor's font lacks comes from the system's fixed font, which
        // font substitution does not always reach on its own.
        QFont standIn = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        standIn.setPointSizeF(font().pointSizeF());
        const QFontMetrics cellMetrics(font());
        const QFontMetrics standInMetrics(standIn);
        QFont small = font();
        small.setPixelSize(CharMap::CellPixels / 3);
        for (int code = 0; code < CharMap::CellCount; ++code) {
            const QRect cell = CharMap::CellRect(code);
            if (code == m_map.marked()) painter.fillRect(cell, QColor(192, 192, 192));
            const QString glyph = CharMap::Glyph(code);
            // A cell uses the editor's font when its glyph is the code's own character or that
            // font has the glyph. Otherwise the fallback font is tried. A code with a control name
            // that neither font covers shows that name, in a font a third of the cell's size.
            const bool own =
                glyph.at(0) == CharMap::Character(code) || cellMetrics.inFont(glyph.at(0));
            const QString name = CharMap::ControlName(code);
            if (own || standInMetrics.inFont(glyph.at(0)) || name.isEmpty()) {
                painter.setFont(own ? font() : standIn);
                painter.drawText(cell, Qt::AlignCenter, glyph);
            } else {
                painter.setFont(small);
                painter.drawText(cell, Qt::AlignCenter, name);
            }
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        // CellAt gives a negative index outside every cell, so presses between or beyond cells are
        // ignored, as are buttons other than the left.
        const int code = CharMap::CellAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && code >= 0 && clicked) clicked(code);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int code = CharMap::CellAt(event->position().toPoint());
        if (code >= 0 && hovered) hovered(code);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // The index is passed even when negative. An empty tip hides any tip already shown,
            // and returning true keeps the base class from handling the tooltip itself.
            const QString tip = m_map.toolTip(CharMap::CellAt(help->pos()));
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }

private:
    const CharMap& m_map;
};
} // namespace

frmCharMap::frmCharMap(const QString& fontName, QWidget* owner)
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_map(true) { // the editor keeps NUL characters, so every code can be inserted
    setWindowTitle(QStringLiteral("Character Map"));
    auto* grid = new CharGrid(m_map, fontName, this);
    m_grid = grid;
    grid->clicked = [this](int code) { cellClicked(code); };
    grid->hovered = [this](int code) { cellHovered(code); };

    auto* label1 = new QLabel(QStringLiteral("Characters to Insert:"), this);
    txtSelected = new QLineEdit(this);
    txtSelected->setObjectName(QStringLiteral("txtSelected"));
    txtSelected->setToolTip(QStringLiteral("Selected characters"));
    QFont fieldFont = txtSelected->font();
    fieldFont.setFamily(fontName);
    txtSelected->setFont(fieldFont);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    // The hint has its room from the start, as wide as the widest one, so that the window
    // keeps its size when the mouse first enters the grid; the field gives up what the
    // fallback fonts take beyond the design's, rather than the window growing.
    CharMap widest(true);
    // A separate map hovered at code 255 supplies the hint to measure, leaving the dialog's own
    // map untouched.
    widest.hover(255);
    lbInfo->setFixedWidth(lbInfo->fontMetrics().horizontalAdvance(widest.hint()));
    txtSelected->setMaximumWidth(TwipsToPixels(2985));
    txtSelected->setMinimumWidth(TwipsToPixels(1500));
    txtSelected->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdCopy = new QPushButton(QStringLiteral("Insert"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setToolTip(QStringLiteral("Clear selection."));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setToolTip(QStringLiteral("Exit program"));
    // With auto-default off, a button that takes focus does not become the one Return presses.
    for (QPushButton* b : {cmdCopy, cmdClear, cmdExit}) {
        b->setAutoDefault(false);
        b->setFixedWidth(TwipsToPixels(855));
    }

    // Typing and clicking both add at the end of the field.
    connect(txtSelected, &QLineEdit::textChanged, this,
            [this](const QString& text) { txtSelected->setCursorPosition(int(text.size())); });
    // textEdited fires only for the user's typing, not for setText, so text copied in from the map
    // after a click or Clear is not sent back to it.
    connect(txtSelected, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_map.setSelected(text); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        // The flag is set before accept so that Insert can tell this close apart from Exit or the
        // close box, which leave it false.
        m_inserted = true;
        accept();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        m_map.clear();
        txtSelected->setText(m_map.selected());
        txtSelected->setFocus();
    });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(label1);
    fieldRow->addWidget(txtSelected);
    fieldRow->addWidget(lbInfo);
    auto* buttonRow = new QHBoxLayout;
    // Indents the buttons by the label's width plus the row spacing, so Insert lines up under the
    // field's left edge.
    buttonRow->addSpacing(label1->sizeHint().width() + fieldRow->spacing());
    buttonRow->addWidget(cmdCopy);
    buttonRow->addWidget(cmdClear);
    buttonRow->addStretch();
    buttonRow->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, TwipsToPixels(90));
    layout->addWidget(grid);
    layout->addLayout(fieldRow);
    layout->addLayout(buttonRow);
    fieldRow->setContentsMargins(TwipsToPixels(60), 0, TwipsToPixels(60), 0);
    buttonRow->setContentsMargins(TwipsToPixels(60), 0, TwipsToPixels(60), 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmCharMap::cellClicked(int code) {
    // The map decides what a click adds and which cell is marked; the field then shows its text
    // and the grid repaints the new mark.
    m_map.click(code);
    txtSelected->setText(m_map.selected());
    m_grid->update();
    txtSelected->setFocus();
}

void frmCharMap::cellHovered(int code) {
    m_map.hover(code);
    lbInfo->setText(m_map.hint());
}

// The dialog lives on the stack, so each call starts from an empty map. The editor is written only
// after Insert; Exit or closing the window leaves it unchanged.
void frmCharMap::Insert(Editor& editor, QWidget* owner) {
    frmCharMap map(editor.font().name, owner);
    map.exec();
    if (map.inserted()) map.m_map.insert(editor);
}

} // namespace tavo
