// Typing into a big document: every keystroke raises changed(), whose handler reads the whole
// text, compares it with the last snapshot and keeps it, as the program's change handler does.
#include "app/ScintillaEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavo;

namespace {

QString makeText(qsizetype bytes) {
    QString text;
    text.reserve(bytes + 100);
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 abcd\r\n");
    while (text.size() < bytes)
        text += line;
    return text;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void print(const char* name, double ms) {
    std::printf("%s %.3f ms\n", name, ms);
}

struct Snapshots {
    QList<QString> kept;
    int differing = 0;
};

void typing(ScintillaEditor& editor, const char* label, qsizetype bytes) {
    const QString text = makeText(bytes);
    editor.setText(text);
    editor.setSelStart(int(text.size() / 2));
    QsciScintilla* w = editor.widget();
    QApplication::processEvents();

    Snapshots snapshots;
    snapshots.kept.append(editor.text());
    int sink = 0;
    const auto connection = QObject::connect(&editor, &Editor::changed, &editor, [&] {
        const QString now = editor.text();
        if (now != snapshots.kept.last()) ++snapshots.differing;
        snapshots.kept.append(now);
        if (snapshots.kept.size() > 10) snapshots.kept.removeFirst();
        sink += editor.lineFromChar(-1) + editor.lineIndex(-1) + editor.lineCount();
    });

    const int keystrokes = 200;
    std::vector<double> times;
    std::vector<double> withPaint;
    for (int i = 0; i < keystrokes; ++i) {
        const QChar c = QChar(u'a' + i % 26);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, QString(c));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        times.push_back(timer.nsecsElapsed() / 1e6);
        // Repainting happens later, from the event loop.
        QApplication::processEvents();
        withPaint.push_back(timer.nsecsElapsed() / 1e6);
    }
    QObject::disconnect(connection);
    if (snapshots.differing != keystrokes || sink == 42)
        std::fprintf(stderr, "typing was not seen: %d of %d\n", snapshots.differing, keystrokes);

    const QByteArray name = QByteArray("keystroke_") + label;
    print(name + "_median", percentile(times, 0.5));
    print(name + "_p95", percentile(times, 0.95));
    print(name + "_with_paint_median", percentile(withPaint, 0.5));
    // The first keystrokes after a load each need fresh memory for a new whole-text snapshot.
    print(name + "_first10_median",
          percentile(std::vector<double>(times.begin(), times.begin() + 10), 0.5));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    ScintillaEditor editor;
    editor.widget()->resize(800, 600);
    editor.widget()->show();
    editor.setFocus();
    QApplication::processEvents();

    typing(editor, "1MB", 1 << 20);
    typing(editor, "10MB", 10 << 20);

    const QString big = makeText(10 << 20);
    std::vector<double> setTimes;
    std::vector<double> textTimes;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        editor.setText(big);
        setTimes.push_back(timer.nsecsElapsed() / 1e6);
        // An edit in the middle, so that the text is read from the control, not remembered.
        editor.setSelStart(int(big.size() / 2));
        editor.setSelText(QStringLiteral("x"));
        timer.restart();
        const QString back = editor.text();
        textTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (back.size() != big.size() + 1) std::fprintf(stderr, "text() lost characters\n");
    }
    print("settext_10MB", percentile(setTimes, 0.5));
    print("text_10MB", percentile(textTimes, 0.5));

    // The same read for a document that is not pure ASCII.
    editor.setText(big + QStringLiteral("\u00e9"));
    editor.setSelStart(int(big.size() / 2));
    editor.setSelText(QStringLiteral("x"));
    QElapsedTimer timer;
    timer.start();
    const QString back = editor.text();
    print("text_10MB_nonascii", timer.nsecsElapsed() / 1e6);
    return back.isEmpty() ? 1 : 0;
}
