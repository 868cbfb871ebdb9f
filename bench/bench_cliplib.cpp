// A clip library of 100,000 clips: filling the store one clip at a time (each a lookup
// first), saving it, and loading it back (each line a lookup too).
#include "cliplib/clsTuple.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    constexpr int kClips = 100000;

    tavo::clsTuple store(dir.path());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kClips; ++i)
        store.SetTuple(QStringLiteral("Clip number %1").arg(i),
                       QStringLiteral("line one\r\nline two of clip %1").arg(i));
    const double fillMs = double(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    if (!store.SaveTuples(QStringLiteral("big.lib")).ok) return 1;
    const double saveMs = double(timer.nsecsElapsed()) / 1e6;

    tavo::clsTuple loaded(dir.path());
    timer.restart();
    loaded.LoadTuples(QStringLiteral("big.lib"));
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    if (loaded.TupleCount() != kClips) return 1;

    std::printf("cliplib_100k_fill %.1f ms\n", fillMs);
    std::printf("cliplib_100k_save %.1f ms\n", saveMs);
    std::printf("cliplib_100k_load %.1f ms\n", loadMs);
    return 0;
}
