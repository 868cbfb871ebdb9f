// Recovery copies of a 100 MB document in the real main window: how long the window is
// held up when a copy is due (the snapshot and the hand-over to the worker), and how long
// the worker takes to write the copy.
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavo;

namespace {

constexpr qsizetype kSize = 100 * 1024 * 1024;
constexpr int kRuns = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    QByteArray bytes;
    bytes.reserve(kSize + 100);
    const QByteArray line("the quick brown fox jumps over a lazy dog while tavo keeps it\n");
    while (bytes.size() < kSize)
        bytes += line;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
    }
    bytes.clear();
    bytes.squeeze();

    Registry registry(dir.filePath(QStringLiteral("tavo.ini")));
    frmMain window(registry);
    CrashRecovery& recovery = window.logic().recovery;
    recovery.setFolder(dir.filePath(QStringLiteral("recovery")));
    window.startUp(dir.path(), path);
    ScintillaEditor& editor = window.editor();

    bool failed = false;
    QObject::connect(&recovery, &CrashRecovery::copyWritten,
                     [&failed](const QString&, bool ok, const QString& error) {
                         if (!ok) {
                             std::fprintf(stderr, "recovery copy failed: %s\n", qPrintable(error));
                             failed = true;
                         }
                     });

    std::vector<double> held;
    std::vector<double> written;
    for (int run = 0; run < kRuns; ++run) {
        editor.setSelStart(run * 7);
        editor.setSelText(QStringLiteral("x")); // a change, with the window's full handling
        QElapsedTimer timer;
        timer.start();
        recovery.writeNow();
        held.push_back(double(timer.nsecsElapsed()) / 1e6);
        recovery.waitForWrites();
        written.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (failed) return 1;
    std::printf("recovery_copy_100MB %.0f ms\n", median(written));
    std::printf("recovery_window_held_100MB %.1f ms\n", median(held));
    return 0;
}
