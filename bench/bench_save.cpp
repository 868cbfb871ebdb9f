// Time to save a large document: turn the program's CR LF breaks back into the file's own,
// encode, and write it safely (temporary file, sync, rename); also with backups on, where the
// old file becomes the ".bak".
#include "core/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr qsizetype kSize = 100 * 1024 * 1024;
constexpr int kRuns = 5;

// Lines of about 60 characters, CR LF inside the program.
QString makeText() {
    QString text;
    text.reserve(kSize + 128);
    const QString line =
        QStringLiteral("the quick brown fox jumps over a lazy dog while tavo saves\r\n");
    while (text.size() < kSize)
        text += line;
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString text = makeText();

    struct Case {
        const char* name;
        tavo::LineBreakStyle style;
        bool backup = false;
    };
    const Case cases[] = {{"save_100MB_lf", tavo::LineBreakStyle::Lf},
                          {"save_100MB_crlf", tavo::LineBreakStyle::CrLf},
                          {"save_100MB_cr", tavo::LineBreakStyle::Cr},
                          {"save_100MB_bak", tavo::LineBreakStyle::Lf, true}};
    // The cases take turns, run by run, so that a disk that slows down or speeds up (other
    // programs writing) weighs on all of them alike.
    constexpr int kCases = int(std::size(cases));
    std::vector<double> times[kCases];
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".txt");
        // Every timed save replaces a file of the same size, as when a user saves again.
        if (!tavo::TextFile::save(path, text, {tavo::TextEncoding::Utf8, c.style}).ok) return 1;
    }
    for (int run = 0; run < kRuns; ++run) {
        for (int k = 0; k < kCases; ++k) {
            const Case& c = cases[k];
            const QString path = dir.filePath(QString::fromLatin1(c.name) + ".txt");
            QElapsedTimer timer;
            timer.start();
            const tavo::SaveResult r =
                tavo::TextFile::save(path, text, {tavo::TextEncoding::Utf8, c.style}, c.backup);
            times[k].push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!r.ok) {
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(r.error));
                return 1;
            }
        }
    }
    for (int k = 0; k < kCases; ++k) {
        const Case& c = cases[k];
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".txt");
        if (c.backup && QFileInfo(path + ".bak").size() != QFileInfo(path).size()) {
            std::fprintf(stderr, "%s: no backup of the old file\n", c.name);
            return 1;
        }
        QFile::remove(path);
        QFile::remove(path + ".bak");
        std::sort(times[k].begin(), times[k].end());
        std::printf("%s %.0f ms\n", c.name, times[k][times[k].size() / 2]);
    }
    return 0;
}
