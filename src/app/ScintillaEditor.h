// The editor contract on a QScintilla widget.
//
// The contract counts UTF-16 code units; Scintilla counts UTF-8 bytes. While the document is
// pure ASCII both agree and no mapping is done; otherwise Scintilla's UTF-16 line index maps
// between them. Scintilla's own undo is off (the program keeps whole-text snapshots), and so
// are its insert/delete notifications: QScintilla's accessibility hook counts characters from
// the start of the document on each of them, which makes typing in big documents slow.
// changed() is therefore raised here: inside every program write, and right after each input
// event (key, input method, mouse, drop) that altered the text.
//
// Snapshots for the undo history are built incrementally: the before-insert/before-delete
// notifications tell which bytes at the start and at the end are untouched since the last
// snapshot, and only the bytes between them are converted and spliced into it.
#pragma once

#include "core/Editor.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QsciScintilla;

namespace tavo {

class EditorAccessibleEvents;
class ScintillaWidget;

class ScintillaEditor : public Editor {
    Q_OBJECT
public:
    // The widget is created without a parent; put it in a layout. The editor deletes it.
    explicit ScintillaEditor(QObject* parent = nullptr);
    ~ScintillaEditor() override;

    QsciScintilla* widget() const;

    QString text() const override;
    void setText(const QString& text) override;
    void setTextFrom(const TextSnapshot& text) override;
    int textLength() const override;
    TextSnapshot textSnapshot() const override;
    // How many snapshots had to be rebuilt from the whole text because the tracked edits did
    // not add up; it stays 0 unless the tracking misses something.
    int snapshotRebuilds() const { return m_snapshotRebuilds; }

    // Each buffer is a Scintilla document of its own; showing one swaps the view's document.
    quintptr createBuffer() override;
    void showBuffer(quintptr buffer) override;
    void releaseBuffer(quintptr buffer) override;
    int bufferCount() const { return int(m_buffers.size()); }

    QString selText() const override;
    void setSelText(const QString& text) override;

    int selStart() const override;
    void setSelStart(int start) override;
    int selLength() const override;
    void setSelLength(int length) override;

    int lineCount() const override;
    int lineFromChar(int offset) const override;
    int lineIndex(int line) const override;
    int firstVisibleLine() const override;
    void scrollLines(int lines) override;
    // x: horizontal scroll in pixels; y: first visible document line.
    QPoint scrollPos() const override;
    void setScrollPos(const QPoint& pos) override;

    void setRedraw(bool on) override;

    EditorFont font() const override { return m_font; }
    void setFont(const EditorFont& font) override;
    // The font the text is drawn in: the stored one, or the desktop's fixed-width font at
    // that font's own size when the stored family is not installed (the first start's
    // "Courier" would otherwise come out as a thin stand-in at 8 points). font() keeps
    // what is stored, so the setting changes only when the user picks a font.
    EditorFont displayFont() const { return m_displayFont; }
    RgbColor textColor() const override { return m_textColor; }
    void setTextColor(RgbColor color) override;
    RgbColor backColor() const override { return m_backColor; }
    void setBackColor(RgbColor color) override;
    int rightMargin() const override { return m_rightMargin; }
    void setRightMargin(int twips) override;
    void setFocus() override;
    // Scintilla's zoom, the view's own: every document shown in it is zoomed alike.
    int zoom() const override;
    void setZoom(int points) override;

    // Keys that only type text or erase the character before the caret: on a long line the
    // caret is scrolled into view once for all such keys that arrive together.
    static bool isQuickKey(int key, const QString& text, Qt::KeyboardModifiers modifiers);

private:
    friend class ScintillaWidget;
    // The screen-reader view of the text works in the same offsets, with the same helpers.
    friend class EditorAccessible;
    friend class EditorAccessibleEvents;

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // Raised by the widget after every event it handled: reports input that changed the text.
    void finishInput();
    // Ends a program write: the change is reported exactly once, whatever Scintilla did.
    void finishWrite();
    // Does what such a key does at a caret in a long line, and leaves the caret's scrolling
    // for later (see settleTyping); false when the key is for Scintilla to handle.
    bool typeQuickly(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    // Brings the caret into view and makes its column the one to keep on vertical moves,
    // as Scintilla does after each typed key. On a long line either lays the whole line out,
    // so keys that arrive together share one. Done before anything else touches the view.
    void settleTyping() const;
    void applyStyle();
    // The text and back colours of every style the text uses.
    void applyColours();
    // The settings Scintilla keeps per document, for the document in view.
    void applyDocumentSettings();
    // Scintilla is about to insert `inserted` bytes at `position`, or to delete `deleted` bytes
    // there.
    void noteEdit(long position, long deleted, long inserted = 0);
    // The text of the byte range [start, end), which must lie between characters.
    QString textRange(long start, long end) const;
    // Moves a byte position back to the start of its character, looking only at the bytes
    // before it.
    long characterStartBefore(long position) const;

    bool isAscii() const;
    int utf16Length() const;
    // UTF-16 offset (clamped to the text) to byte position, and back.
    long positionOf(int offset) const;
    int offsetOf(long position) const;
    // A position far into its line whose offset is known, and whether it still holds: places
    // near it are counted from it, not from the start of the line, which on a long line is
    // megabytes away (counting takes a step per character). It holds while the text before
    // it stays as it was; an edit just before it moves it to the edit.
    mutable long m_anchorPosition = 0;
    mutable int m_anchorOffset = 0;
    mutable bool m_anchorValid = false;
    // Notes a position and its offset as the anchor when it lies far into its line.
    void setAnchor(long position, long lineStart, int offset) const;

    // Tells assistive technology about edits and caret moves, while one is listening. Made
    // before the view, whose events report through it.
    std::unique_ptr<EditorAccessibleEvents> m_accessibleEvents;
    QPointer<ScintillaWidget> m_view;
    // Counts Scintilla's before-insert/before-delete notifications: any difference from the
    // value seen last means the text changed since.
    quint64 m_edits = 0;
    quint64 m_reportedEdits = 0;
    mutable quint64 m_textCacheEdits = ~quint64(0);
    mutable QString m_textCache;
    mutable quint64 m_asciiEdits = ~quint64(0);
    mutable bool m_ascii = true;
    mutable bool m_indexStale = false;
    // Keys were typed quickly and the caret is not settled yet.
    mutable bool m_typingUnsettled = false;
    // The last snapshot given out (taken when m_edits was m_snapshotEdits), and how many bytes
    // at the start and at the end of the text have stayed as they were in it since.
    mutable TextSnapshot m_snapshot;
    mutable quint64 m_snapshotEdits = 0;
    mutable long m_keptPrefix = 0;
    mutable long m_keptSuffix = 0;
    mutable int m_snapshotRebuilds = 0;

    // The buffers made here, each with its Scintilla document and the snapshot of its text
    // when it was last in view (for the one in view, m_snapshot and the edit tracking are what
    // count). The document has style bytes for segment runs unless it took a large text
    // without long lines.
    struct Buffer {
        quintptr document = 0;
        TextSnapshot text;
        bool configured = false;
        bool runs = true;
        bool longLines = false;
        bool pageLayouts = false;
        long styledTo = 0;
    };
    QHash<quintptr, Buffer> m_buffers;
    quintptr m_shownBuffer = 0;
    quintptr m_lastBuffer = 0;

    // Segment runs (see SegmentRuns): whether the document in view has them, and the stretch
    // where text went in since its runs were last cut, with the bytes inserted there.
    bool m_runs = true;
    // The scrolling width last set here, with room to spare (see widenScrolling).
    long m_scrollWidth = 1;
    long m_xOffset = 0; // the view's sideways scroll when input last finished
    bool m_widenQueued = false;
    // Gives the scrolling range room to spare once Scintilla has widened it.
    void widenScrolling();
    void widenWithSideScroll();
    void widenTo(long width);
    // The runs are cut lazily, as the view first shows the text: bytes before this have them.
    long m_styledTo = 0;
    long m_restyleStart = 0;
    long m_restyleEnd = 0;
    long m_restyleBytes = 0;
    // Gives the buffer in view a document with or without style bytes for the runs, and
    // notes whether its text has long lines; the text is empty.
    void useDocument(bool runs, bool longLines);
    // Makes the position cache big enough for the segments of the document in view.
    void fitPositionCache();
    // Whether Scintilla keeps the layouts of all the lines in view, not only the caret
    // line's: for a document without runs, until a long text goes into it.
    bool m_pageLayouts = false;
    // Sets Scintilla's layout cache for m_pageLayouts.
    void applyLayoutCache();
    // Cuts the byte range [start, end) of the document in view into new runs, widened to
    // whole characters; returns where the cut ended. With fitAfter the last run differs from
    // the style after it.
    long restyle(long start, long end, bool fitAfter);
    // Scintilla asks for styles up to `position`, to paint.
    void styleUpTo(long position);
    // After an input event or a program write: recuts the runs where much text went in,
    // marks the styled stretch styled again, and sets the layout cache for m_pageLayouts.
    void keepStyled();

    EditorFont m_font;
    EditorFont m_displayFont;
    RgbColor m_textColor = 0;
    RgbColor m_backColor = 0xFFFFFF;
    int m_rightMargin = 1000000;
};

} // namespace tavo
