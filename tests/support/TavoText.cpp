/*
 * Starts tavo-text from the TAVO_BIN_DIR environment variable. If that is unset, the path resolves
 * against the current directory.
 */
#include "TavoText.h"

#include <QDir>
#include <QProcess>

QString tavoTextPath() {
    return QDir(qEnvironmentVariable("TAVO_BIN_DIR")).filePath(QStringLiteral("tavo-text"));
}

TavoTextResult runTavoText(const QStringList& args, const QByteArray& input) {
    QProcess process;
    process.start(tavoTextPath(), args);
    TavoTextResult result;
    // exitCode stays -1 when the program fails to start, is killed after 120 s, or crashes.
    if (!process.waitForStarted(10000)) return result;
    process.write(input);
    // Closing stdin lets a program that reads to end of input finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // The wait after kill() collects the killed process before the QProcess is destroyed.
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
