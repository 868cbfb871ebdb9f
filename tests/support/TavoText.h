// Runs the built tavo-text program, for end-to-end tests of its commands.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TavoTextResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `tavo-text args...` with `input` on standard input and waits for it to end.
TavoTextResult runTavoText(const QStringList& args, const QByteArray& input = {});
// The path of the built tavo-text.
QString tavoTextPath();
