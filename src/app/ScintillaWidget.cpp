#include "app/ScintillaWidget.h"

#include "app/ClipboardMime.h"
#include "app/EditorAccessible.h"
#include "app/ScintillaEditor.h"
#include "text/EditFuncs.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>

namespace tavo {

namespace {

int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ShiftKey;
    if (modifiers & Qt::ControlModifier) shift |= CtrlKey;
    if (modifiers & Qt::AltModifier) shift |= AltKey;
    return shift;
}

// Key handlers test Windows virtual-key codes (86 for V, 9 for Tab), so Qt keys are mapped to
// them. Letters and digits already agree; a key without a code keeps its Qt number.
int virtualKey(const QKeyEvent* e) {
    const int key = e->key();
    if (e->modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        default:
            break;
        }
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Meta:
        return 0x5B;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    default:
        return key;
    }
}

Qt::DropAction dropActionFor(const QDropEvent* e) {
    Qt::DropAction action =
        (e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    if (!(e->possibleActions() & action)) action = e->proposedAction();
    return action;
}

bool carriesDrop(const QMimeData* mime) {
    return mime && (mime->hasText() || mime->hasUrls());
}

// Local files take precedence: a file manager's drag also carries the names as text.
DropData dropDataOf(const QDropEvent* e) {
    DropData data;
    data.ctrlHeld = e->modifiers() & Qt::ControlModifier;
    const QMimeData* mime = e->mimeData();
    if (!mime) return data;
    if (mime->hasUrls()) {
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) data.fileNames.append(url.toLocalFile());
    }
    if (data.fileNames.isEmpty() && OwnMimeText(mime, &data.text)) {
        data.hasText = true; // dragged within the program: its line breaks as they were
    } else if (data.fileNames.isEmpty() && mime->hasText()) {
        data.hasText = true;
        data.text = mime->text();
    }
    return data;
}

// Keys that only type or erase: they may arrive while earlier typing is still to be settled.
bool isTypingEvent(const QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease &&
        e->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    return ScintillaEditor::isQuickKey(key->key(), key->text(), key->modifiers());
}

bool isPrintableBeyondBmp(const QString& text) {
    const QList<uint> points = text.toUcs4();
    return std::any_of(points.cbegin(), points.cend(), [](uint c) { return c > 0xFFFF; }) &&
           std::all_of(points.cbegin(), points.cend(),
                       [](uint c) { return QChar::isPrint(char32_t(c)); });
}

} // namespace

ScintillaWidget::ScintillaWidget(ScintillaEditor& editor, QWidget* parent)
    : QsciScintilla(parent), m_editor(editor) {
    // QScintilla's own accessible object counts the characters from the start of the document
    // to the caret whenever the caret moves: tens of milliseconds per keystroke in a document
    // of some megabytes.
    static const bool accessibleInstalled =
        (QAccessible::installFactory(EditorAccessible::create), true);
    Q_UNUSED(accessibleInstalled);
    EditorAccessible::claim(this);
    // QsciScintilla answers every caret move by counting the caret's column from the start of
    // its line, for a signal (and brace matching) the program does not use: on a line of
    // megabytes that was tens of milliseconds for each key or arrow press.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
}

bool ScintillaWidget::event(QEvent* e) {
    if (!isTypingEvent(e)) m_editor.settleTyping();
    const bool handled = QsciScintilla::event(e);
    m_editor.finishInput();
    return handled;
}

QMimeData* ScintillaWidget::toMimeData(const QByteArray& text, bool rectangular) const {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QMimeData* data = DesktopMimeData(decoder.decode(text));
    // Scintilla's own mark for a rectangular selection, kept for its own drops.
    if (rectangular) data->setData(QStringLiteral("text/x-qscintilla-rectangular"), QByteArray());
    return data;
}

QByteArray ScintillaWidget::fromMimeData(const QMimeData* source, bool& rectangular) const {
    QString own;
    if (OwnMimeText(source, &own)) {
        rectangular = source->hasFormat(QStringLiteral("text/x-qscintilla-rectangular"));
        return own.toUtf8();
    }
    rectangular = false;
    return source ? DecodeFileText(source->text()).toUtf8() : QByteArray();
}

void ScintillaWidget::changeEvent(QEvent* e) {
    QsciScintilla::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) m_editor.applyColours();
}

bool ScintillaWidget::viewportEvent(QEvent* e) {
    if (!isTypingEvent(e)) m_editor.settleTyping();
    const bool handled = QsciScintilla::viewportEvent(e);
    m_editor.finishInput();
    return handled;
}

void ScintillaWidget::keyPressEvent(QKeyEvent* e) {
    bool swallow = false;
    emit m_editor.keyDown(virtualKey(e), shiftState(e->modifiers()), &swallow);
    if (swallow) {
        e->accept();
        return;
    }
    // Plain Delete is not claimed from the window's shortcuts (the Edit menu's Delete runs
    // first where there is one); when the key does arrive here, it deletes as usual.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        SendScintilla(SCI_CLEAR);
        e->accept();
        return;
    }
    // Zoom keys that Scintilla lacks (Ctrl with = or 0; + and - of the main keys), for
    // keyboards without a keypad.
    bool zoomKey = false;
    const int zoom =
        EditorZoom::key(m_editor.zoom(), e->key(), e->modifiers(), m_editor.font().size, &zoomKey);
    if (zoomKey) {
        m_editor.setZoom(zoom);
        e->accept();
        return;
    }
    // Ctrl or Alt with a key types no character (AltGr, which arrives as Ctrl+Alt, does):
    // such a key is a command, and the ones the menus own are unbound here, so Scintilla must
    // not fall back to inserting the key's text (Alt+E typed an "e").
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (ctrl != alt) {
        // Ctrl+letter still reports its control character, as on the console.
        if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            emit m_editor.keyPressed(e->key() - Qt::Key_A + 1);
        QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                       e->nativeVirtualKey(), e->nativeModifiers(), QString(), e->isAutoRepeat(),
                       e->count());
        QsciScintilla::keyPressEvent(&bare);
        e->setAccepted(bare.isAccepted());
        return;
    }
    // Typed characters, control characters such as Enter and Backspace included; Delete
    // types nothing.
    for (const QChar c : e->text())
        if (c.unicode() != 0x7F) emit m_editor.keyPressed(c.unicode());
    if (m_editor.typeQuickly(e->key(), e->text(), e->modifiers())) {
        e->accept();
        return;
    }
    // Scintilla drops key text beyond the Basic Multilingual Plane (an emoji key, say); an
    // input method's commit of the same text is typed as usual.
    if (isPrintableBeyondBmp(e->text())) {
        QInputMethodEvent commit;
        commit.setCommitString(e->text());
        QsciScintilla::inputMethodEvent(&commit);
        e->accept();
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

void ScintillaWidget::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) emit m_editor.keyUp(virtualKey(e), shiftState(e->modifiers()));
    QsciScintilla::keyReleaseEvent(e);
}

void ScintillaWidget::mouseReleaseEvent(QMouseEvent* e) {
    QsciScintilla::mouseReleaseEvent(e);
    const QPoint at = viewport()->mapTo(this, e->position().toPoint());
    emit m_editor.mouseUp(int(e->button()), shiftState(e->modifiers()), at.x(), at.y());
    if (e->button() == Qt::LeftButton) emit m_editor.clicked();
}

void ScintillaWidget::wheelEvent(QWheelEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QsciScintilla::wheelEvent(e);
        return;
    }
    e->accept();
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    m_editor.setZoom(m_zoom.wheel(m_editor.zoom(), delta, m_editor.font().size));
}

void ScintillaWidget::contextMenuEvent(QContextMenuEvent* e) {
    // The program opens its own menu on the right button's release.
    e->accept();
}

void ScintillaWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!carriesDrop(e->mimeData())) {
        e->ignore();
        return;
    }
    e->setDropAction(dropActionFor(e));
    e->accept();
}

void ScintillaWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!carriesDrop(e->mimeData())) {
        e->ignore();
        return;
    }
    e->setDropAction(dropActionFor(e));
    e->accept();
}

void ScintillaWidget::dropEvent(QDropEvent* e) {
    // The handler inserts the text or opens the files and chooses the effect.
    DropEffect effect = DropEffect::None;
    emit m_editor.dropped(dropDataOf(e), &effect);
    switch (effect) {
    case DropEffect::Copy:
        e->setDropAction(Qt::CopyAction);
        e->accept();
        break;
    case DropEffect::Move:
        e->setDropAction(Qt::MoveAction);
        e->accept();
        break;
    case DropEffect::None:
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
        break;
    }
}

} // namespace tavo
