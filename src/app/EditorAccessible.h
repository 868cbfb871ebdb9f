// What assistive technology (a screen reader) sees of the editor: editable multi-line text with
// a caret and a selection, read and changed by character offsets.
//
// Offsets are UTF-16 code units, mapped to Scintilla's byte positions through the editor's
// UTF-16 line index, and every question reads only the bytes it needs (a character, a word, a
// line) so that it costs the same in a document of any size. QScintilla has an accessible
// object of its own, which counts characters from the start of the document; this one stands in
// for it.
#pragma once

#include <QAccessibleWidget>

namespace tavo {

class ScintillaEditor;
class ScintillaWidget;

class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit EditorAccessible(ScintillaWidget* widget);

    // The factory for QAccessible::installFactory. Qt asks the factories for the most derived
    // class first and walks up the class chain, so answering for the editor's own class comes
    // before QScintilla's factory, which answers for its base class.
    static QAccessibleInterface* create(const QString& className, QObject* object);
    // Makes sure `widget` is served by this class: drops another object that was made for it
    // while its base classes were being built.
    static void claim(ScintillaWidget* widget);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // A stretch of text and where it starts.
    struct Segment {
        int start = -1;
        int end = -1;
    };

    ScintillaEditor& editor() const;
    ScintillaWidget* view() const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // The segment of the given kind that holds the character at `offset` (0 <= offset <
    // length); a line also at the length.
    Segment segmentAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    Segment lineAt(int offset) const;
    // Resolves -2 (the caret) and -1 (the length); -1 when outside the text.
    int resolve(int offset) const;
    QString answer(Segment segment, int* startOffset, int* endOffset) const;
    // Sends the events for what the last call changed, as input would.
    void reportChanges();
};

} // namespace tavo
