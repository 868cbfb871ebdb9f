// Which button of a message box a key presses, kept free of widgets so the rules can be
// tested: Enter presses the button that has the focus (as Space does), or the default one
// while none has it; a button's mnemonic letter ("&Yes": Y) presses it with Alt, or alone,
// as desktop question boxes allow; Escape closes the box without an answer.
#pragma once

#include <QChar>
#include <QStringList>
#include <Qt>

namespace tavo {

class MessageBoxKeys {
public:
    enum class Action {
        PassOn, // not the box's key: the focused button gets it (Tab, Space, arrows)
        Press,  // press `button`
        Close,  // close the box without an answer
        Swallow // the box's key, but there is no button for it
    };
    struct Outcome {
        Action action = Action::PassOn;
        int button = -1;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    MessageBoxKeys() = default;
    // captions: the buttons shown, first to third, with their '&' marks.
    MessageBoxKeys(const QStringList& captions, int defaultButton);

    // focused: the button that has the keyboard focus, -1 for none.
    Outcome key(int key, Qt::KeyboardModifiers modifiers, int focused) const;

    // The letter after a caption's '&' ("&&" is a plain '&'), upper case; null without one.
    static QChar mnemonic(const QString& caption);

private:
    QStringList m_captions;
    int m_default = 0;
};

} // namespace tavo
