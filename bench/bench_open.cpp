// Time to load a large text file into the program's text: read, detect the encoding and the
// line breaks, convert LF to CR LF.
#include "core/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The text stops at the first line that reaches this size, so it ends up slightly over 10 MiB; the
// extra reserve covers that last line.
constexpr qsizetype kSize = 10 * 1024 * 1024;
// With seven sorted runs, the median is the fourth, at index 3.
constexpr int kRuns = 7;

// Lines of about 60 characters with LF breaks, cycling through the words given.
QByteArray makeText(const QList<QByteArray>& words) {
    QByteArray text;
    text.reserve(kSize + 128);
    QByteArray line;
    qsizetype i = 0;
    // `i` keeps counting across lines, so the words cycle through the whole file instead of
    // starting over at each line.
    while (text.size() < kSize) {
        line.clear();
        // Words are added with a space until the line reaches 60 bytes, so each line is at least
        // 60 bytes long before its trailing space is chopped.
        while (line.size() < 60)
            line += words[i++ % words.size()] + ' ';
        line.chop(1);
        text += line;
        text += '\n';
    }
    return text;
}

// Loads the file `kRuns` times and returns the median time, or -1 as soon as any load reports
// failure or returns less text than `expectedMin`; main treats -1 as a failed run.
double medianLoadMs(const QString& path, qsizetype expectedMin) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const tavo::LoadedText loaded = tavo::TextFile::load(path);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!loaded.ok || loaded.text.size() < expectedMin) {
            std::fprintf(stderr, "load of %s failed\n", qPrintable(path));
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as failure, so a full disk cannot pass off a truncated file as the
    // case.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    struct Case {
        const char* name;
        QList<QByteArray> words;
    };
    // Each name is both the printed label and the file's stem. The third case's escapes are
    // written as single bytes with no UTF-8 step, and "Gr\xFC\xDF" is split from "e" because a hex
    // escape would otherwise take the following hex digit e into itself.
    const Case cases[] = {
        {"open_10MB_load",
         {"the",  "quick", "brown", "fox",  "jumps", "over", "a",     "lazy", "dog",    "while",
          "tavo", "keeps", "every", "line", "break", "in",   "place", "42",   "(text)", "and,"}},
        {"open_10MB_utf8_load",
         {"Grüße", "aus", "Köln", "für", "Ärger", "naïve", "café", "5€", "日本語", "テキスト",
          "Привет", "мир", "😀", "ελληνικά", "and", "plain", "words", "too"}},
        {"open_10MB_cp1252_load",
         {"Gr\xFC\xDF"
          "e",
          "caf\xE9", "5\x80", "\x93quoted\x94", "na\xEFve", "plain", "words", "\x85", "\xC4rger",
          "more"}},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = makeText(c.words);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".txt");
        if (!writeFile(path, bytes)) return 1;
        // A quarter of the byte count serves as a loose floor: even a four-byte UTF-8 character
        // still decodes to at least one QString unit, so a load that lost most of the text fails.
        const double ms = medianLoadMs(path, bytes.size() / 4);
        if (ms < 0) return 1;
        std::printf("%s %.1f ms\n", c.name, ms);
    }
    // The UTF-8 words again, as UTF-16 LE with its byte-order mark (about 16 MB on disk).
    const QString wide = QString::fromUtf8(makeText(cases[1].words));
    const QString widePath = dir.filePath(QStringLiteral("open_10MB_utf16_load.txt"));
    if (!writeFile(widePath, tavo::TextFile::encode(
                                 wide, {tavo::TextEncoding::Utf16Le, tavo::LineBreakStyle::Lf})))
        return 1;
    // The expected length is the length of the string that was encoded, since the file holds
    // exactly that text and a break conversion would only lengthen it.
    const double ms = medianLoadMs(widePath, wide.size());
    if (ms < 0) return 1;
    std::printf("open_10MB_utf16_load %.1f ms\n", ms);
    return 0;
}
