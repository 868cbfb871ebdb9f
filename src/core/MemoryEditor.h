// A complete editor held in memory: what tests and the tavo-text command use.
#pragma once

#include "core/Editor.h"

#include <QHash>

namespace tavo {

class MemoryEditor : public Editor {
    Q_OBJECT
public:
    using Editor::Editor;

    QString text() const override { return m_text; }
    void setText(const QString& text) override;
    void setTextFrom(const TextSnapshot& text) override;
    int textLength() const override { return int(m_text.size()); }

    quintptr createBuffer() override;
    void showBuffer(quintptr buffer) override;
    void releaseBuffer(quintptr buffer) override;
    int bufferCount() const { return int(m_buffers.size()); }
    quintptr shownBuffer() const { return m_shown; }

    QString selText() const override;
    void setSelText(const QString& text) override;

    int selStart() const override { return m_selStart; }
    void setSelStart(int start) override;
    int selLength() const override { return m_selLength; }
    void setSelLength(int length) override;

    int lineCount() const override;
    int lineFromChar(int offset) const override;
    int lineIndex(int line) const override;
    int firstVisibleLine() const override { return m_firstVisible; }
    void scrollLines(int lines) override;
    QPoint scrollPos() const override { return {m_scrollX, m_firstVisible}; }
    void setScrollPos(const QPoint& pos) override;

    void setRedraw(bool on) override { m_redraw = on; }
    bool redraw() const { return m_redraw; }

    EditorFont font() const override { return m_font; }
    void setFont(const EditorFont& font) override { m_font = font; }
    RgbColor textColor() const override { return m_textColor; }
    void setTextColor(RgbColor color) override { m_textColor = color; }
    RgbColor backColor() const override { return m_backColor; }
    void setBackColor(RgbColor color) override { m_backColor = color; }
    int rightMargin() const override { return m_rightMargin; }
    void setRightMargin(int twips) override { m_rightMargin = twips; }
    void setFocus() override {}
    int zoom() const override { return m_zoom; }
    void setZoom(int points) override {
        if (points == m_zoom) return;
        m_zoom = points;
        emit zoomChanged();
    }

    // Simulates the user typing: each character replaces the selection, raising
    // keyDown, keyPressed, changed and keyUp as a real keystroke does.
    void type(const QString& characters);

private:
    // Offsets of the first character of every line (CR LF, lone CR and lone LF end a line).
    QList<int> lineStarts() const;

    QString m_text;
    // The texts of the buffers not in view; the one in view (m_shown, 0 for none) has an
    // entry too, brought up to date when another is shown.
    QHash<quintptr, QString> m_buffers;
    quintptr m_shown = 0;
    quintptr m_lastBuffer = 0;
    int m_selStart = 0;
    int m_selLength = 0;
    int m_firstVisible = 0;
    int m_zoom = 0;
    int m_scrollX = 0;
    bool m_redraw = true;
    EditorFont m_font;
    RgbColor m_textColor = 0;
    RgbColor m_backColor = 0xFFFFFF;
    int m_rightMargin = 1000000;
};

} // namespace tavo
