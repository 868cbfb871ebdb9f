/*
 * Wraps the UI port's message and input boxes, turning any exception into 0 or an empty answer.
 */
#include "core/InputMessageBox.h"

namespace tavo {

int ShowMessageBox(UiPort& ui, const QString& prompt, int flags, const QString& caption) {
    try {
        return ui.messageBox(prompt, flags, caption);
    } catch (...) {
        return 0;
    }
}

QString ShowInputBox(UiPort& ui, const QString& prompt, const QString& title, const QString& def,
                     int xPos, int yPos, const QString& helpFile, int context, bool numericOnly) {
    // The positional arguments are copied into the one request struct the port takes.
    InputBoxRequest request;
    request.prompt = prompt;
    request.title = title;
    request.defaultText = def;
    request.xPos = xPos;
    request.yPos = yPos;
    request.helpFile = helpFile;
    request.context = context;
    request.numericOnly = numericOnly;
    try {
        return ui.inputBox(request);
    } catch (...) {
        return QString();
    }
}

} // namespace tavo
