#include "app/EditorAccessible.h"

#include "app/EditorAccessibleEvents.h"
#include "app/ScintillaEditor.h"
#include "app/ScintillaWidget.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace tavo {

namespace {

using Sci = QsciScintillaBase;

// How many bytes on either side of an offset a character, word or sentence is looked for in,
// within its line: a line can be the whole of a big document.
constexpr long kReach = 4096;

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

bool isLineLike(QAccessible::TextBoundaryType type) {
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
}

} // namespace

EditorAccessible::EditorAccessible(ScintillaWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText) {}

QAccessibleInterface* EditorAccessible::create(const QString& className, QObject* object) {
    if (className != QLatin1String(ScintillaWidget::staticMetaObject.className())) return nullptr;
    auto* widget = qobject_cast<ScintillaWidget*>(object);
    return widget ? new EditorAccessible(widget) : nullptr;
}

void EditorAccessible::claim(ScintillaWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<EditorAccessible*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

ScintillaWidget* EditorAccessible::view() const {
    return static_cast<ScintillaWidget*>(widget());
}

ScintillaEditor& EditorAccessible::editor() const {
    return view()->editor();
}

long EditorAccessible::send(unsigned int message, unsigned long wParam, long lParam) const {
    return view()->SendScintilla(message, wParam, lParam);
}

void EditorAccessible::reportChanges() {
    editor().m_accessibleEvents->report();
}

void* EditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const bool readOnly = view()->isReadOnly();
    state.focusable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.editable = !readOnly;
    state.readOnly = readOnly;
    return state;
}

// ---- Caret and selection -------------------------------------------------------------------

int EditorAccessible::cursorPosition() const {
    return editor().offsetOf(send(Sci::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position) {
    send(Sci::SCI_GOTOPOS, editor().positionOf(position));
    reportChanges();
}

int EditorAccessible::selectionCount() const {
    return send(Sci::SCI_GETSELECTIONSTART) != send(Sci::SCI_GETSELECTIONEND) ? 1 : 0;
}

void EditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0) return;
    *startOffset = editor().offsetOf(send(Sci::SCI_GETSELECTIONSTART));
    *endOffset = editor().offsetOf(send(Sci::SCI_GETSELECTIONEND));
}

void EditorAccessible::addSelection(int startOffset, int endOffset) {
    // The editor has one selection: a new one replaces it.
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0) return;
    send(Sci::SCI_SETEMPTYSELECTION, send(Sci::SCI_GETCURRENTPOS));
    reportChanges();
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // The caret goes to the end offset, as when selecting with the keyboard.
    send(Sci::SCI_SETSEL, editor().positionOf(startOffset), editor().positionOf(endOffset));
    reportChanges();
}

// ---- Text ----------------------------------------------------------------------------------

int EditorAccessible::characterCount() const {
    return editor().textLength();
}

QString EditorAccessible::text(int startOffset, int endOffset) const {
    const int length = characterCount();
    if (endOffset < 0 || endOffset > length) endOffset = length;
    startOffset = std::max(startOffset, 0);
    if (startOffset >= endOffset) return {};
    const ScintillaEditor& e = editor();
    return e.textRange(e.positionOf(startOffset), e.positionOf(endOffset));
}

int EditorAccessible::resolve(int offset) const {
    if (offset == -2) return cursorPosition();
    const int length = characterCount();
    if (offset == -1) return length;
    return offset >= 0 && offset <= length ? offset : -1;
}

QString EditorAccessible::answer(Segment segment, int* startOffset, int* endOffset) const {
    *startOffset = segment.start;
    *endOffset = segment.end;
    return segment.start < 0 ? QString() : text(segment.start, segment.end);
}

EditorAccessible::Segment EditorAccessible::lineAt(int offset) const {
    const ScintillaEditor& e = editor();
    const long line = send(Sci::SCI_LINEFROMPOSITION, e.positionOf(offset));
    // The position of the line after the last one is the end of the text.
    return {e.offsetOf(send(Sci::SCI_POSITIONFROMLINE, line)),
            e.offsetOf(send(Sci::SCI_POSITIONFROMLINE, line + 1))};
}

EditorAccessible::Segment EditorAccessible::segmentAt(int offset,
                                                      QAccessible::TextBoundaryType type) const {
    if (isLineLike(type)) return lineAt(offset);
    // Characters, words and sentences never reach past the end of their line: look in the
    // line (its break included), or in the part of it within reach of the offset.
    const ScintillaEditor& e = editor();
    const long position = e.positionOf(offset);
    const long line = send(Sci::SCI_LINEFROMPOSITION, position);
    const long from =
        e.characterStartBefore(std::max(send(Sci::SCI_POSITIONFROMLINE, line), position - kReach));
    const long to = e.characterStartBefore(
        std::min(send(Sci::SCI_POSITIONFROMLINE, line + 1), position + kReach));
    const int base = e.offsetOf(from);
    const QString window = e.textRange(from, to);
    const int at = offset - base;
    const int size = int(window.size());
    if (at < 0 || at >= size) return {offset, std::min(offset + 1, characterCount())};

    const QTextBoundaryFinder::BoundaryType finder = finderType(type);
    QTextBoundaryFinder boundaries(finder, window);
    // A word is a run of letters and digits, or a run of anything else between two of them.
    const auto counts = [&] {
        const int p = boundaries.position();
        return p == 0 || p == size || finder != QTextBoundaryFinder::Word ||
               (boundaries.boundaryReasons() &
                (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    boundaries.setPosition(at);
    while (boundaries.position() > 0 && !(boundaries.isAtBoundary() && counts()))
        boundaries.toPreviousBoundary();
    const int start = int(boundaries.position());
    boundaries.setPosition(at);
    int end = size;
    while (boundaries.toNextBoundary() >= 0) {
        if (counts()) {
            end = int(boundaries.position());
            break;
        }
    }
    return {base + start, base + end};
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int* startOffset, int* endOffset) const {
    offset = resolve(offset);
    if (offset < 0) return answer({}, startOffset, endOffset);
    if (boundaryType == QAccessible::NoBoundary)
        return answer({0, characterCount()}, startOffset, endOffset);
    // Past the last character there is no character, word or sentence; there is a line.
    if (!isLineLike(boundaryType) && offset == characterCount())
        return answer({offset, offset}, startOffset, endOffset);
    return answer(segmentAt(offset, boundaryType), startOffset, endOffset);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    offset = resolve(offset);
    if (offset < 0 || boundaryType == QAccessible::NoBoundary)
        return answer({}, startOffset, endOffset);
    const int start = !isLineLike(boundaryType) && offset == characterCount()
                          ? offset
                          : segmentAt(offset, boundaryType).start;
    if (start <= 0) return answer({}, startOffset, endOffset);
    return answer(segmentAt(start - 1, boundaryType), startOffset, endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    offset = resolve(offset);
    const int length = characterCount();
    if (offset < 0 || offset >= length || boundaryType == QAccessible::NoBoundary)
        return answer({}, startOffset, endOffset);
    const int end = segmentAt(offset, boundaryType).end;
    if (end >= length) return answer({}, startOffset, endOffset);
    return answer(segmentAt(end, boundaryType), startOffset, endOffset);
}

QString EditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One font and one colour for the whole text.
    if (resolve(offset) < 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- Geometry ------------------------------------------------------------------------------

QRect EditorAccessible::characterRect(int offset) const {
    if (offset < 0 || offset > characterCount()) return {};
    const long position = editor().positionOf(offset);
    const int x = int(send(Sci::SCI_POINTXFROMPOSITION, 0, position));
    const int y = int(send(Sci::SCI_POINTYFROMPOSITION, 0, position));
    const long line = send(Sci::SCI_LINEFROMPOSITION, position);
    const int height = int(send(Sci::SCI_TEXTHEIGHT, line));
    int width = 0;
    if (position < send(Sci::SCI_GETLINEENDPOSITION, line)) {
        const long next = send(Sci::SCI_POSITIONAFTER, position);
        // The next character may start the next row of a wrapped line.
        if (send(Sci::SCI_POINTYFROMPOSITION, 0, next) == y)
            width = int(send(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x;
    }
    // A line break, or the end of the text, is as wide as a space.
    if (width <= 0)
        width = int(send(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, reinterpret_cast<long>(" ")));
    return {view()->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height)};
}

int EditorAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint at = view()->viewport()->mapFromGlobal(point);
    const long position = send(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, at.x(), at.y());
    return position < 0 ? -1 : editor().offsetOf(position);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The start is the one that must be seen; the end if it fits.
    send(Sci::SCI_SCROLLRANGE, editor().positionOf(endIndex), editor().positionOf(startIndex));
}

// ---- Editing -------------------------------------------------------------------------------

void EditorAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void EditorAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (view()->isReadOnly()) return;
    ScintillaEditor& e = editor();
    const int length = characterCount();
    startOffset = std::clamp(startOffset, 0, length);
    endOffset = std::clamp(endOffset, startOffset, length);
    // As a typed replacement of a selection: the program sees the change as it sees any
    // write (changed mark, undo step), and the caret ends after the new text.
    send(Sci::SCI_SETSEL, e.positionOf(startOffset), e.positionOf(endOffset));
    e.setSelText(text);
}

} // namespace tavo
