// The front ends every command uses for notices, questions and one-line prompts. They
// hand the request to the UI port and swallow any failure, so a caller always gets an
// answer: 0 / "" when the box could not be shown.
#pragma once

#include "core/UiPort.h"

#include <QString>

namespace tavo {

// The message box's answers.
enum MessageBoxAnswer : int {
    AnswerClosed = 0, // Escape, or the box could not be shown
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

// Returns the pressed button's code (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes,
// 7 No), or 0 when the box was closed with Escape or could not be shown.
int ShowMessageBox(UiPort& ui, const QString& prompt, int flags, const QString& caption);

// Returns the answer on "Ok", "" on Cancel or failure. xPos/yPos in twips; negative
// centres the box over the main window.
QString ShowInputBox(UiPort& ui, const QString& prompt, const QString& title, const QString& def,
                     int xPos = -1, int yPos = -1, const QString& helpFile = {}, int context = -1,
                     bool numericOnly = false);

} // namespace tavo
