#include "app/ScintillaEditor.h"

#include "app/EditorAccessibleEvents.h"
#include "app/ScintillaWidget.h"
#include "core/SegmentRuns.h"
#include "core/TextFile.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QFontDatabase>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavo {

namespace {

using Sci = QsciScintillaBase;

// Keys the program's menus and tab keys own: Scintilla must neither act on them nor claim them from
// the menu shortcuts (it claims every key bound to one of its commands).
const QKeyCombination kMenuKeys[] = {
    Qt::CTRL | Qt::Key_Z,
    Qt::CTRL | Qt::Key_Y,
    Qt::CTRL | Qt::SHIFT | Qt::Key_Z,
    Qt::ALT | Qt::Key_Backspace,
    Qt::CTRL | Qt::Key_A,
    Qt::CTRL | Qt::Key_X,
    Qt::SHIFT | Qt::Key_Delete,
    QKeyCombination(Qt::Key_Delete),
    Qt::CTRL | Qt::Key_C,
    Qt::CTRL | Qt::Key_Insert,
    Qt::CTRL | Qt::Key_V,
    Qt::SHIFT | Qt::Key_Insert,
    Qt::CTRL | Qt::Key_L,
    Qt::CTRL | Qt::SHIFT | Qt::Key_L,
    Qt::CTRL | Qt::Key_D,
    Qt::CTRL | Qt::Key_T,
    Qt::CTRL | Qt::SHIFT | Qt::Key_T,
    Qt::CTRL | Qt::Key_U,
    Qt::CTRL | Qt::SHIFT | Qt::Key_U,
    // The window's tab keys.
    Qt::CTRL | Qt::Key_Tab,
    Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,
    Qt::CTRL | Qt::Key_PageDown,
    Qt::CTRL | Qt::Key_PageUp,
    Qt::CTRL | Qt::Key_W,
    Qt::CTRL | Qt::Key_F4,
};

// A line this long (UTF-16 units) has the position cache sized for all of it.
constexpr qsizetype LongLine = 16 * 1024;
// Texts up to this size (UTF-16 units) get segment runs, which cost a byte per character;
// larger ones only when they have a long line.
constexpr qsizetype RunsUpTo = qsizetype(32) << 20;
// Offsets this far (bytes) into their line are counted from an anchor near them, when there
// is one, and become the anchor themselves; so far before an anchor an edit drops it.
constexpr long AnchorReach = 4096;
// Typed text goes in with style 0 and joins the runs around it, and every key measures that
// whole segment again, at a cost that grows with its length (about 1 us a byte). Recutting
// makes the control measure the few runs around the typing once more, so it waits for a
// handful of keys: this many bytes keeps both costs small.
constexpr long RecutAfter = 16;

bool hasLongLine(QStringView text) {
    // Each step looks back from the end of the next LongLine units to the last line break in
    // them, so a text of short lines costs about one line per step, not a scan of it all.
    for (qsizetype start = 0; text.size() - start >= LongLine;) {
        const qsizetype lastBreak = text.sliced(start, LongLine).lastIndexOf(u'\n');
        if (lastBreak < 0) return true;
        start += lastBreak + 1;
    }
    return false;
}

bool isMenuKey(int key) {
    return key != 0 && std::any_of(std::begin(kMenuKeys), std::end(kMenuKeys),
                                   [key](QKeyCombination k) { return k.toCombined() == key; });
}

} // namespace

ScintillaEditor::ScintillaEditor(QObject* parent)
    : Editor(parent), m_accessibleEvents(std::make_unique<EditorAccessibleEvents>(*this)),
      m_view(new ScintillaWidget(*this)) {
    applyDocumentSettings();
    send(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE);
    send(Sci::SCI_USEPOPUP, Sci::SC_POPUP_NEVER);
    send(Sci::SCI_SETSCROLLWIDTH, 1);
    send(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    // Typing past the right edge moves the view on by half its width (the caret comes to the
    // middle) rather than a character or a short stretch at a time: every horizontal step
    // repaints the whole view.
    send(Sci::SCI_SETXCARETPOLICY, Sci::CARET_EVEN | Sci::CARET_JUMPS, 0);
    for (int margin = 0; margin < 5; ++margin)
        m_view->setMarginWidth(margin, 0);

    for (QsciCommand* command : m_view->standardCommands()->commands()) {
        if (isMenuKey(command->key())) command->setKey(0);
        if (isMenuKey(command->alternateKey())) command->setAlternateKey(0);
    }

    connect(m_view, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length) {
                if (type & Sci::SC_MOD_BEFOREDELETE)
                    noteEdit(position, length);
                else if (type & Sci::SC_MOD_BEFOREINSERT)
                    noteEdit(position, 0, length);
                else
                    noteEdit(0, send(Sci::SCI_GETLENGTH)); // unknown: assume all changed
            });
    // The program styles the text itself (the segment runs), and only ever marks it styled.
    send(Sci::SCI_SETLEXER, 0 /* container */);
    connect(m_view, &QsciScintillaBase::SCN_STYLENEEDED, this,
            [this](int position) { styleUpTo(position); });

    // Scintilla widens the scrolling range to the widest line it has drawn, and redraws the
    // whole view whenever the range changes: typing at the end of the widest line in view did
    // so every few keys. After a paint that widened it, half a view more room makes that once
    // in many keys. Queued: the range must not change while a paint is under way.
    connect(m_view, &QsciScintillaBase::SCN_PAINTED, this, [this] {
        if (m_widenQueued || send(Sci::SCI_GETSCROLLWIDTH) <= m_scrollWidth) return;
        m_widenQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { widenScrolling(); }, Qt::QueuedConnection);
    });

    // Caret moves, the program's included, are reported when the view next paints.
    connect(m_view, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & Sci::SC_UPDATE_SELECTION) emit caretMoved();
    });

    // Also the control's own zoom keys (Ctrl with the keypad's + - /).
    connect(m_view, &QsciScintillaBase::SCN_ZOOM, this, &Editor::zoomChanged);

    setFont(m_font);
    setRightMargin(m_rightMargin);
}

void ScintillaEditor::widenScrolling() {
    m_widenQueued = false;
    widenTo(send(Sci::SCI_GETSCROLLWIDTH));
}

void ScintillaEditor::widenWithSideScroll() {
    const long offset = send(Sci::SCI_GETXOFFSET);
    const long before = std::exchange(m_xOffset, offset);
    // Only a move to the right follows a caret past the view's edge; one back to the left
    // (Home, another document shown) says nothing of a line wider than the view.
    if (offset <= before) return;
    // The view moved sideways (the caret went past an edge) and is redrawn whole anyway. Its
    // caret line is usually the one that outgrows the scrolling range: widening for it now
    // joins that redraw, where widening after the paint redrew the whole view once more.
    // With half a view to spare beyond that line (and widenTo's half view on top), the next
    // move can bring the caret to the middle again before the range has to grow.
    const long line = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS));
    const long end = send(Sci::SCI_GETLINEENDPOSITION, line);
    const long width = offset + send(Sci::SCI_POINTXFROMPOSITION, 0, end);
    widenTo(std::max(width + m_view->viewport()->width() / 2, send(Sci::SCI_GETSCROLLWIDTH)));
}

void ScintillaEditor::widenTo(long width) {
    if (width <= m_scrollWidth) return;
    // Only once the text is wider than the view: room to spare before that would bring up the
    // scroll bar for nothing.
    const long view = m_view->viewport()->width();
    m_scrollWidth = width > view ? width + view / 2 : width;
    send(Sci::SCI_SETSCROLLWIDTH, m_scrollWidth);
}

ScintillaEditor::~ScintillaEditor() {
    // The view holds its own reference to the document in view and drops it when it goes.
    for (const Buffer& buffer : std::as_const(m_buffers))
        send(Sci::SCI_RELEASEDOCUMENT, 0, long(buffer.document));
    delete m_view.data();
}

void ScintillaEditor::applyDocumentSettings() {
    send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
    send(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
    send(Sci::SCI_SETUNDOCOLLECTION, 0);
    send(Sci::SCI_EMPTYUNDOBUFFER);
}

// ---- Buffers -------------------------------------------------------------------------------

quintptr ScintillaEditor::createBuffer() {
    // Made with one reference, which is this editor's until releaseBuffer. With style bytes
    // for the segment runs, until a large text without long lines goes in.
    const auto document = quintptr(send(Sci::SCI_CREATEDOCUMENT, 0, 0));
    if (!document) return 0;
    Buffer buffer;
    buffer.document = document;
    m_buffers.insert(++m_lastBuffer, buffer);
    return m_lastBuffer;
}

void ScintillaEditor::showBuffer(quintptr buffer) {
    settleTyping();
    if (buffer == m_shownBuffer || !m_buffers.contains(buffer)) return;
    if (const auto outgoing = m_buffers.find(m_shownBuffer); outgoing != m_buffers.end()) {
        outgoing->text = textSnapshot();
        outgoing->styledTo = m_styledTo;
        outgoing->pageLayouts = m_pageLayouts;
    }
    if (m_indexStale) utf16Length(); // mends the outgoing document's index while in view
    m_accessibleEvents->beforeDocumentSwap();
    Buffer& shown = m_buffers[buffer];
    send(Sci::SCI_SETDOCPOINTER, 0, long(shown.document));
    m_shownBuffer = buffer;
    if (!shown.configured) {
        applyDocumentSettings();
        shown.configured = true;
    }
    m_runs = shown.runs;
    m_pageLayouts = shown.pageLayouts;
    applyLayoutCache();
    m_styledTo = shown.styledTo;
    m_restyleBytes = 0;
    if (shown.longLines) fitPositionCache();
    send(Sci::SCI_SETSCROLLWIDTH, 1); // grows again to this document's widest line
    m_scrollWidth = 1;
    // Everything remembered about the text belongs to the other document now; the snapshot
    // kept with this one is its text as it was left.
    ++m_edits;
    m_reportedEdits = m_edits;
    m_textCache.clear();
    m_anchorValid = false;
    m_snapshot = shown.text;
    m_snapshotEdits = m_edits;
    m_keptPrefix = m_keptSuffix = send(Sci::SCI_GETLENGTH);
}

void ScintillaEditor::releaseBuffer(quintptr buffer) {
    const auto it = m_buffers.constFind(buffer);
    if (it == m_buffers.cend()) return;
    send(Sci::SCI_RELEASEDOCUMENT, 0, long(it->document));
    m_buffers.erase(it);
    if (buffer == m_shownBuffer) {
        m_anchorValid = false;
        m_shownBuffer = 0;
        m_runs = false;
        m_pageLayouts = false;
        applyLayoutCache();
    }
}

void ScintillaEditor::useDocument(bool runs, bool longLines) {
    m_anchorValid = false;
    m_restyleBytes = 0;
    m_styledTo = 0;
    const auto it = m_buffers.find(m_shownBuffer);
    if (it == m_buffers.end()) {
        // The view's own first document, in view until a buffer is shown, has style bytes.
        m_runs = runs;
        return;
    }
    it->longLines = longLines;
    if (it->runs == runs) return;
    const auto document =
        quintptr(send(Sci::SCI_CREATEDOCUMENT, 0, runs ? 0 : Sci::SC_DOCUMENTOPTION_STYLES_NONE));
    if (!document) return;
    // Both documents are empty: nothing to tell anyone about the swap.
    send(Sci::SCI_SETDOCPOINTER, 0, long(document));
    send(Sci::SCI_RELEASEDOCUMENT, 0, long(it->document));
    it->document = document;
    it->runs = runs;
    applyDocumentSettings();
    it->configured = true;
    m_runs = runs;
}

void ScintillaEditor::fitPositionCache() {
    // Two-way associative: with two entries per segment its slots kept evicting each other,
    // four keep nearly all. A table entry takes 16 bytes; each remembered segment about 150.
    const long segments = send(Sci::SCI_GETLENGTH) / SegmentRuns::MaxBytes + 1;
    const long size = std::clamp(4 * segments, 1024L, 1L << 21);
    if (size > send(Sci::SCI_GETPOSITIONCACHE)) send(Sci::SCI_SETPOSITIONCACHE, size);
}

void ScintillaEditor::applyLayoutCache() {
    const long level = m_pageLayouts ? Sci::SC_CACHE_PAGE : Sci::SC_CACHE_CARET;
    if (send(Sci::SCI_GETLAYOUTCACHE) != level) send(Sci::SCI_SETLAYOUTCACHE, level);
}

long ScintillaEditor::restyle(long start, long end, bool fitAfter) {
    const long length = send(Sci::SCI_GETLENGTH);
    const auto isContinuation = [this](long at) {
        return (uchar(send(Sci::SCI_GETCHARAT, at)) & 0xC0) == 0x80;
    };
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    while (start > 0 && isContinuation(start))
        --start;
    // From just after a space where one is near: the recut runs are then words, as they were
    // at the first cut, and no run starts inside a word.
    for (long at = start; at > 0 && start - at < SegmentRuns::MaxBytes; --at) {
        if (char(send(Sci::SCI_GETCHARAT, at - 1)) == ' ') {
            start = at;
            break;
        }
    }
    while (end < length && isContinuation(end))
        ++end;
    if (end <= start) return start;
    const auto* bytes =
        reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, start, end - start));
    const int before = start > 0 ? int(send(Sci::SCI_GETSTYLEAT, start - 1)) : 1;
    const int after = fitAfter && end < length ? int(send(Sci::SCI_GETSTYLEAT, end)) : -1;
    const QByteArray styles =
        SegmentRuns::styles(QByteArrayView(bytes, end - start), before, after);
    send(Sci::SCI_STARTSTYLING, start);
    send(Sci::SCI_SETSTYLINGEX, styles.size(), reinterpret_cast<long>(styles.constData()));
    return end;
}

void ScintillaEditor::styleUpTo(long position) {
    if (!m_runs) return;
    // Text past the styled stretch has never been cut: cut it now, from where the stretch
    // ends. Text before it keeps its runs, so the widths remembered for them stay good.
    if (position > m_styledTo)
        m_styledTo = std::max(m_styledTo, restyle(m_styledTo, position, false));
    send(Sci::SCI_STARTSTYLING, m_styledTo);
}

void ScintillaEditor::keepStyled() {
    applyLayoutCache();
    if (!m_runs) return;
    if (m_restyleBytes >= RecutAfter) {
        restyle(m_restyleStart - SegmentRuns::MaxBytes,
                std::min<long>(m_restyleEnd + SegmentRuns::MaxBytes, m_styledTo), true);
        m_restyleBytes = 0;
    }
    // Edits lower Scintilla's mark of what is styled to where they were; asking for styling
    // again would make it check every line it lays out against its remembered layout.
    if (send(Sci::SCI_GETENDSTYLED) < m_styledTo) send(Sci::SCI_STARTSTYLING, m_styledTo);
}

QsciScintilla* ScintillaEditor::widget() const {
    return m_view;
}

long ScintillaEditor::send(unsigned int message, unsigned long wParam, long lParam) const {
    return m_view->SendScintilla(message, wParam, lParam);
}

bool ScintillaEditor::isQuickKey(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Backspace) return modifiers == Qt::NoModifier;
    return !text.isEmpty() && !(modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier)) &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

bool ScintillaEditor::typeQuickly(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (!isQuickKey(key, text, modifiers)) return false;
    // Overtyping, replacing a selection and typing into several carets stay Scintilla's.
    if (send(Sci::SCI_GETSELECTIONS) != 1 || !send(Sci::SCI_GETSELECTIONEMPTY) ||
        send(Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0) > 0 || send(Sci::SCI_GETOVERTYPE) ||
        send(Sci::SCI_GETREADONLY))
        return false;
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    const long line = send(Sci::SCI_LINEFROMPOSITION, caret);
    if (send(Sci::SCI_LINELENGTH, line) < LongLine) return false;
    if (key == Qt::Key_Backspace) {
        // Joining lines stays Scintilla's too.
        if (caret == send(Sci::SCI_POSITIONFROMLINE, line)) return false;
        // The caret moves back with the deleted character.
        const long before = send(Sci::SCI_POSITIONBEFORE, caret);
        send(Sci::SCI_DELETERANGE, before, caret - before);
    } else {
        // Puts the text in and moves the caret past it, without scrolling to it.
        const QByteArray bytes = text.toUtf8();
        send(Sci::SCI_ADDTEXT, bytes.size(), reinterpret_cast<long>(bytes.constData()));
    }
    if (!m_typingUnsettled) {
        m_typingUnsettled = true;
        // Keys already waiting are delivered before this runs.
        QMetaObject::invokeMethod(
            this, [this] { settleTyping(); }, Qt::QueuedConnection);
    }
    return true;
}

void ScintillaEditor::settleTyping() const {
    if (!m_typingUnsettled) return;
    m_typingUnsettled = false;
    send(Sci::SCI_SCROLLCARET);
    send(Sci::SCI_CHOOSECARETX);
    // Restarts the blinking with the caret shown, as a typed key does; it would otherwise
    // keep blinking while the keys go in.
    if (m_view->hasFocus()) send(Sci::SCI_SETFOCUS, 1);
}

void ScintillaEditor::finishInput() {
    keepStyled();
    widenWithSideScroll();
    m_accessibleEvents->report();
    if (m_edits == m_reportedEdits) return;
    m_reportedEdits = m_edits;
    emit changed();
}

void ScintillaEditor::noteEdit(long position, long deleted, long inserted) {
    // Still in the offsets of the text before the change.
    m_accessibleEvents->beforeEdit(position, deleted, inserted);
    ++m_edits;
    // The document still has its length from before the change.
    const long length = send(Sci::SCI_GETLENGTH);
    // Scintilla's UTF-16 line index goes wrong when an edit splits a CR LF or makes one out
    // of a lone CR and LF: such an edit has it rebuilt before it is next used. The inserted
    // text is not known here, so any insert beside a lone CR or LF counts (loaded text has
    // CR LF breaks only, and Enter inserts CR LF: this is rare).
    const auto byte = [this, length](long at) {
        return at >= 0 && at < length ? char(send(Sci::SCI_GETCHARAT, at)) : '\0';
    };
    const char before = byte(position - 1), after = byte(position + deleted);
    if (deleted > 0) {
        if ((before == '\r' && (after == '\n' || byte(position) == '\n')) ||
            (after == '\n' && byte(position + deleted - 1) == '\r'))
            m_indexStale = true;
    } else if (before == '\r' || after == '\n') {
        m_indexStale = true;
    }
    if (m_pageLayouts && inserted >= LongLine) {
        // It may have made long lines, whose layouts a page of lines should not keep. Applied
        // once the edit is done.
        m_pageLayouts = false;
    }
    if (m_runs && position <= m_styledTo) {
        // Inside the styled stretch, or at its end (typing at the end of the text), which it
        // then takes in: beyond it nothing is cut yet, and painting would ask for styling.
        m_styledTo += inserted - std::min(deleted, m_styledTo - position);
        // The stretch to recut: where text went in, moved along by later edits before it.
        // A few bytes typed somewhere else just before are left in their run (a little
        // longer than the others) rather than have everything between the two places recut.
        const bool elsewhere = position + deleted < m_restyleStart - SegmentRuns::MaxBytes ||
                               position > m_restyleEnd + SegmentRuns::MaxBytes;
        if (inserted > 0 && m_restyleBytes < RecutAfter && elsewhere) m_restyleBytes = 0;
        if (inserted > 0 && m_restyleBytes == 0) {
            m_restyleStart = position;
            m_restyleEnd = position + inserted;
        } else if (inserted > 0) {
            if (position <= m_restyleEnd) m_restyleEnd += inserted;
            m_restyleStart = std::min(m_restyleStart, position);
            m_restyleEnd = std::max(m_restyleEnd, position + inserted);
        } else if (position < m_restyleEnd) {
            m_restyleEnd -= std::min(deleted, m_restyleEnd - position);
        }
        m_restyleBytes += inserted;
    }
    if (m_anchorValid && position < m_anchorPosition) {
        // The text before the anchor changes: the anchor moves back to the edit, whose offset
        // is counted while the text between them is still as it was.
        if (m_anchorPosition - position <= AnchorReach) {
            m_anchorOffset -=
                int(send(Sci::SCI_COUNTCODEUNITS, std::max(position, 0L), m_anchorPosition));
            m_anchorPosition = std::max(position, 0L);
        } else {
            m_anchorValid = false;
        }
    }
    m_keptPrefix = std::min(m_keptPrefix, std::max(position, 0L));
    m_keptSuffix = std::min(m_keptSuffix, std::max(length - position - deleted, 0L));
    // A copy of the old text would only hold memory now.
    m_textCache.clear();
}

void ScintillaEditor::finishWrite() {
    keepStyled();
    m_accessibleEvents->report();
    m_reportedEdits = m_edits;
    emit changed();
}

// ---- Offsets -------------------------------------------------------------------------------

int ScintillaEditor::utf16Length() const {
    // Every use of the index asks for this first (through isAscii).
    if (m_indexStale) {
        send(Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
        send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
        m_indexStale = false;
    }
    // The index's entry for the line after the last one is the whole count.
    return int(send(Sci::SCI_INDEXPOSITIONFROMLINE, send(Sci::SCI_GETLINECOUNT),
                    Sci::SC_LINECHARACTERINDEX_UTF16));
}

bool ScintillaEditor::isAscii() const {
    if (m_asciiEdits != m_edits) {
        // Every non-ASCII character takes more bytes than UTF-16 units.
        m_ascii = utf16Length() == send(Sci::SCI_GETLENGTH);
        m_asciiEdits = m_edits;
    }
    return m_ascii;
}

void ScintillaEditor::setAnchor(long position, long lineStart, int offset) const {
    if (position - lineStart < AnchorReach) return;
    m_anchorPosition = position;
    m_anchorOffset = offset;
    m_anchorValid = true;
}

long ScintillaEditor::positionOf(int offset) const {
    if (isAscii()) return std::clamp(long(offset), 0L, send(Sci::SCI_GETLENGTH));
    offset = std::clamp(offset, 0, utf16Length());
    const long line =
        send(Sci::SCI_LINEFROMINDEXPOSITION, offset, Sci::SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    const int lineOffset =
        int(send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16));
    // Counted from the anchor when it is nearer than the start of the line.
    long from = lineStart;
    int base = lineOffset;
    if (m_anchorValid && m_anchorPosition >= lineStart &&
        std::abs(offset - m_anchorOffset) < offset - lineOffset) {
        from = m_anchorPosition;
        base = m_anchorOffset;
    }
    for (int units = offset - base;; --units) {
        if (units == 0) return from;
        // Scintilla has no position inside a surrogate pair (it answers 0): the one before
        // it is used.
        const long position = send(Sci::SCI_POSITIONRELATIVECODEUNITS, from, units);
        if (position > 0) {
            setAnchor(position, lineStart, base + units);
            return position;
        }
    }
}

int ScintillaEditor::offsetOf(long position) const {
    if (isAscii()) return int(position);
    const long line = send(Sci::SCI_LINEFROMPOSITION, position);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    int offset = 0;
    if (m_anchorValid && m_anchorPosition >= lineStart &&
        std::abs(position - m_anchorPosition) < position - lineStart) {
        offset =
            position >= m_anchorPosition
                ? m_anchorOffset + int(send(Sci::SCI_COUNTCODEUNITS, m_anchorPosition, position))
                : m_anchorOffset - int(send(Sci::SCI_COUNTCODEUNITS, position, m_anchorPosition));
    } else {
        offset = int(send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16) +
                     send(Sci::SCI_COUNTCODEUNITS, lineStart, position));
    }
    setAnchor(position, lineStart, offset);
    return offset;
}

// ---- Text ----------------------------------------------------------------------------------

QString ScintillaEditor::textRange(long start, long end) const {
    // Read both halves of Scintilla's gap buffer where they lie: asking for one contiguous
    // block would first move the gap, a copy of everything between it and the range.
    const long gap = std::clamp(send(Sci::SCI_GETGAPPOSITION), start, end);
    const auto* before =
        reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, start, gap - start));
    const auto* after =
        reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, gap, end - gap));
    QString result;
    if (end > start) {
        if (isAscii()) {
            result.reserve(end - start);
            result.append(QLatin1StringView(before, gap - start));
            result.append(QLatin1StringView(after, end - gap));
        } else {
            // A UTF-8 text never has more UTF-16 units than bytes. The decoder keeps its state
            // across the two halves, and keeps a leading byte-order mark: it is text here.
            result.resize(end - start);
            QStringDecoder decoder(QStringConverter::Utf8,
                                   QStringConverter::Flag::ConvertInitialBom);
            QChar* out = decoder.appendToBuffer(result.data(), QByteArrayView(before, gap - start));
            out = decoder.appendToBuffer(out, QByteArrayView(after, end - gap));
            result.truncate(out - result.constData());
        }
    }
    return result;
}

QString ScintillaEditor::text() const {
    if (m_textCacheEdits == m_edits) return m_textCache;
    m_textCache = textRange(0, send(Sci::SCI_GETLENGTH));
    m_textCacheEdits = m_edits;
    return m_textCache;
}

long ScintillaEditor::characterStartBefore(long position) const {
    const auto byte = [this](long at) { return uchar(send(Sci::SCI_GETCHARAT, at)); };
    // Find the lead byte of the last character before `position` (at most 3 bytes follow it).
    long lead = position - 1;
    while (lead > 0 && lead > position - 4 && (byte(lead) & 0xC0) == 0x80)
        --lead;
    if (lead < 0) return position;
    const uchar b = byte(lead);
    const long need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return lead + need > position ? lead : position;
}

TextSnapshot ScintillaEditor::textSnapshot() const {
    if (m_snapshotEdits == m_edits) return m_snapshot;
    const long length = send(Sci::SCI_GETLENGTH);
    // The kept bytes are the same in the last snapshot's text, so their UTF-16 lengths can be
    // counted here. Cut only between characters, judging by the kept bytes alone.
    const long prefix = characterStartBefore(m_keptPrefix);
    long suffixStart = length - m_keptSuffix;
    while (suffixStart < length && (uchar(send(Sci::SCI_GETCHARAT, suffixStart)) & 0xC0) == 0x80)
        ++suffixStart;
    const qsizetype prefixUnits = offsetOf(prefix);
    const qsizetype suffixUnits = textLength() - offsetOf(suffixStart);
    const QString middle = textRange(prefix, suffixStart);
    if (prefixUnits + suffixUnits <= m_snapshot.size() &&
        prefixUnits + middle.size() + suffixUnits == textLength()) {
        m_snapshot = TextSnapshot(m_snapshot, prefixUnits, middle, suffixUnits);
    } else {
        // The counts do not fit together, so the text cannot be what the splice assumes:
        // build the snapshot from the whole text rather than risk a wrong one.
        m_snapshot = TextSnapshot(textRange(0, length));
        ++m_snapshotRebuilds;
    }
    m_snapshotEdits = m_edits;
    m_keptPrefix = m_keptSuffix = length;
    return m_snapshot;
}

void ScintillaEditor::setText(const QString& text) {
    settleTyping();
    constexpr qsizetype Slice = qsizetype(1) << 20;
    // While the slices go in, the UTF-16 index is gone: nothing may ask for offsets then.
    const bool large = text.size() > Slice || textLength() > Slice;
    if (large) m_accessibleEvents->beforeTextReplace();
    send(Sci::SCI_CLEARALL);
    const bool longLines = hasLongLine(text);
    useDocument(longLines || text.size() <= RunsUpTo, longLines);
    // UTF-8 takes at least one byte per UTF-16 unit: room for that much up front saves
    // Scintilla growing its buffer again and again, and the text goes in a slice at a time
    // so no second whole copy of a large text is ever made. The room to spare (up to 16 MB)
    // is for typing: without it the first key copies the whole text into a larger buffer.
    const qsizetype spare = std::min<qsizetype>(text.size() / 8, qsizetype(16) << 20);
    send(Sci::SCI_ALLOCATE, text.size() + spare + 1);
    // The UTF-16 line index is built in one pass afterwards: far cheaper than keeping it up
    // to date through every slice.
    send(Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = TextFile::sliceEnd(text, at, Slice);
        const QByteArray slice = QStringView(text).sliced(at, end - at).toUtf8();
        // Appending with an explicit length keeps NUL characters.
        send(Sci::SCI_APPENDTEXT, slice.size(), reinterpret_cast<long>(slice.constData()));
        bytes += slice.size();
        at = end;
    }
    m_styledTo = 0; // cut when first painted
    m_restyleBytes = 0;
    // A long line is laid out whole by anything that needs a position in it (the caret put at
    // the start, below, already does): cut now, or that layout would measure it uncut, in
    // pieces too long for the control to remember.
    if (longLines) m_styledTo = restyle(0, bytes, false);
    // Without runs a line is a single segment, which the position cache does not keep: with
    // only the caret line's layout kept, a key often measured that whole line twice, as
    // laying out another line had taken its place. Such a text has no long lines, so the
    // layouts of a page of lines take little memory. (Applied by finishWrite.)
    m_pageLayouts = !m_runs;
    send(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
    if (longLines) fitPositionCache();
    if (large) m_accessibleEvents->textReplaced();
    send(Sci::SCI_SETSEL, 0, 0);
    send(Sci::SCI_SETXOFFSET, 0);
    // A large text of characters up to U+00FF goes into the undo history a byte per
    // character, and the string it came in is not kept: the control holds the text now.
    if (large && (isAscii() || QtPrivate::isLatin1(text))) {
        m_snapshot = TextSnapshot::fromLatin1(text.toLatin1());
        m_snapshotEdits = m_edits;
        m_keptPrefix = m_keptSuffix = bytes;
    } else if (text.isValidUtf16()) {
        // The text reads back exactly as written unless it holds a lone surrogate, which
        // UTF-8 cannot carry.
        m_textCache = text;
        m_textCacheEdits = m_edits;
        m_snapshot = TextSnapshot(text); // shares the string's memory
        m_snapshotEdits = m_edits;
        m_keptPrefix = m_keptSuffix = bytes;
    }
    finishWrite();
}

void ScintillaEditor::setTextFrom(const TextSnapshot& text) {
    settleTyping();
    const TextSnapshot::Difference d = TextSnapshot::difference(textSnapshot(), text);
    if (!d.isEmpty()) {
        const long start = positionOf(int(d.start));
        const long end = positionOf(int(d.start + d.removed));
        const QByteArray bytes = d.inserted.toUtf8();
        send(Sci::SCI_SETTARGETRANGE, start, end);
        send(Sci::SCI_REPLACETARGET, bytes.size(), reinterpret_cast<long>(bytes.constData()));
    }
    // The caret goes to the start and the view with it: a view left where it was would show
    // the user one place while the next key types at another.
    send(Sci::SCI_SETSEL, 0, 0);
    send(Sci::SCI_SCROLLCARET);
    // The editor now holds exactly `text` (what was kept came from its own snapshot), unless
    // the new stretch has a lone surrogate; then the edit tracking builds the next snapshot.
    if (d.inserted.isValidUtf16()) {
        m_snapshot = text;
        m_snapshotEdits = m_edits;
        m_keptPrefix = m_keptSuffix = send(Sci::SCI_GETLENGTH);
    }
    finishWrite();
}

int ScintillaEditor::textLength() const {
    return isAscii() ? int(send(Sci::SCI_GETLENGTH)) : utf16Length();
}

QString ScintillaEditor::selText() const {
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const long end = send(Sci::SCI_GETSELECTIONEND);
    if (end <= start) return {};
    const auto* bytes =
        reinterpret_cast<const char*>(send(Sci::SCI_GETRANGEPOINTER, start, end - start));
    if (isAscii()) return QString::fromLatin1(bytes, end - start);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, end - start));
}

void ScintillaEditor::setSelText(const QString& text) {
    settleTyping();
    const QByteArray bytes = text.toUtf8();
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    send(Sci::SCI_SETTARGETRANGE, start, send(Sci::SCI_GETSELECTIONEND));
    send(Sci::SCI_REPLACETARGET, bytes.size(), reinterpret_cast<long>(bytes.constData()));
    const long caret = start + bytes.size();
    send(Sci::SCI_SETSEL, caret, caret);
    finishWrite();
}

// ---- Selection -----------------------------------------------------------------------------

int ScintillaEditor::selStart() const {
    return offsetOf(send(Sci::SCI_GETSELECTIONSTART));
}

void ScintillaEditor::setSelStart(int start) {
    settleTyping();
    const long position = positionOf(start);
    send(Sci::SCI_SETSEL, position, position);
}

int ScintillaEditor::selLength() const {
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const long end = send(Sci::SCI_GETSELECTIONEND);
    if (isAscii()) return int(end - start);
    return offsetOf(end) - offsetOf(start);
}

void ScintillaEditor::setSelLength(int length) {
    settleTyping();
    // The anchor stays at the start and the caret goes to the end, as a keyboard selection.
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const qint64 end = qint64(offsetOf(start)) + std::max(length, 0);
    send(Sci::SCI_SETSEL, start, positionOf(int(std::min<qint64>(end, textLength()))));
}

// ---- Lines and scrolling -------------------------------------------------------------------

int ScintillaEditor::lineCount() const {
    return int(send(Sci::SCI_GETLINECOUNT));
}

int ScintillaEditor::lineFromChar(int offset) const {
    const long position = offset < 0 ? send(Sci::SCI_GETSELECTIONSTART) : positionOf(offset);
    return int(send(Sci::SCI_LINEFROMPOSITION, position));
}

int ScintillaEditor::lineIndex(int line) const {
    if (line < 0) line = lineFromChar(-1);
    if (line >= lineCount()) return -1;
    return isAscii()
               ? int(send(Sci::SCI_POSITIONFROMLINE, line))
               : int(send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16));
}

int ScintillaEditor::firstVisibleLine() const {
    settleTyping();
    return int(send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE)));
}

void ScintillaEditor::scrollLines(int lines) {
    settleTyping();
    send(Sci::SCI_LINESCROLL, 0, lines);
}

QPoint ScintillaEditor::scrollPos() const {
    settleTyping();
    return {int(send(Sci::SCI_GETXOFFSET)), firstVisibleLine()};
}

void ScintillaEditor::setScrollPos(const QPoint& pos) {
    settleTyping();
    send(Sci::SCI_SETXOFFSET, std::max(0, pos.x()));
    const int line = std::clamp(pos.y(), 0, lineCount() - 1);
    send(Sci::SCI_SETFIRSTVISIBLELINE, send(Sci::SCI_VISIBLEFROMDOCLINE, line));
}

void ScintillaEditor::setRedraw(bool on) {
    m_view->setUpdatesEnabled(on);
    if (on) m_view->viewport()->update();
}

// ---- Appearance ----------------------------------------------------------------------------

void ScintillaEditor::applyStyle() {
    const QByteArray name = m_displayFont.name.toUtf8();
    send(Sci::SCI_STYLESETFONT, Sci::STYLE_DEFAULT, reinterpret_cast<long>(name.constData()));
    const double size = m_displayFont.size > 0 ? m_displayFont.size : 8;
    send(Sci::SCI_STYLESETSIZEFRACTIONAL, Sci::STYLE_DEFAULT, std::lround(size * 100));
    // A stored weight decides the boldness; without one the bold flag does.
    const int weight =
        m_font.weight > 0 ? std::clamp(m_font.weight, 1, 999) : (m_font.bold ? 700 : 400);
    send(Sci::SCI_STYLESETWEIGHT, Sci::STYLE_DEFAULT, weight);
    send(Sci::SCI_STYLESETITALIC, Sci::STYLE_DEFAULT, m_font.italic);
    send(Sci::SCI_STYLESETUNDERLINE, Sci::STYLE_DEFAULT, m_font.underline);
    // Scintilla colours have red in the low byte too.
    send(Sci::SCI_STYLESETFORE, Sci::STYLE_DEFAULT, long(m_textColor & 0xFFFFFF));
    send(Sci::SCI_STYLESETBACK, Sci::STYLE_DEFAULT, long(m_backColor & 0xFFFFFF));
    send(Sci::SCI_STYLECLEARALL);
    send(Sci::SCI_SETCARETFORE, long(m_textColor & 0xFFFFFF));
}

void ScintillaEditor::applyColours() {
    // The default style and the two that the text's runs alternate between (SegmentRuns).
    for (const unsigned long style : {static_cast<unsigned long>(Sci::STYLE_DEFAULT), 0UL, 1UL}) {
        send(Sci::SCI_STYLESETFORE, style, long(m_textColor & 0xFFFFFF));
        send(Sci::SCI_STYLESETBACK, style, long(m_backColor & 0xFFFFFF));
    }
}

void ScintillaEditor::setFont(const EditorFont& font) {
    m_font = font;
    m_displayFont = font;
    // Only a family really installed counts: asking whether a family exists also says yes
    // for a name the font configuration merely maps onto another family.
    if (!QFontDatabase::families().contains(font.name, Qt::CaseInsensitive)) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        m_displayFont.name = fixed.family();
        if (fixed.pointSizeF() > 0) m_displayFont.size = fixed.pointSizeF();
    }
    applyStyle();
}

void ScintillaEditor::setTextColor(RgbColor color) {
    m_textColor = color;
    applyStyle();
}

void ScintillaEditor::setBackColor(RgbColor color) {
    m_backColor = color;
    applyStyle();
}

void ScintillaEditor::setRightMargin(int twips) {
    m_rightMargin = twips;
    send(Sci::SCI_SETWRAPMODE, twips == 0 ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE);
}

void ScintillaEditor::setFocus() {
    m_view->setFocus();
}

int ScintillaEditor::zoom() const {
    return int(send(Sci::SCI_GETZOOM));
}

void ScintillaEditor::setZoom(int points) {
    if (points != zoom()) send(Sci::SCI_SETZOOM, points); // Scintilla reports it: SCN_ZOOM
}

} // namespace tavo
