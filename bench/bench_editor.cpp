// Typing into big documents in the real main window, with the full change handling
// (changed mark, counters, whole-text undo step), also with a screen reader listening,
// opening a 10 MB file, and Undo, Redo and tab switches in it.
#include "../tests/support/AccessibilitySwitch.h"
#include "app/ScintillaEditor.h"
#include "app/frmMain.h"
#include "core/DocumentClsHandler.h"
#include "shell/MainWindowLogic.h"
#include "shell/Registry.h"
#include "shell/Settings.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavo;

namespace {

const QByteArray kAsciiLine("The quick brown fox jumps over the lazy dog 0123456789 abcd\n");
// Two- and three-byte characters: offsets go through the editor's UTF-16 line index.
const QByteArray
    kUtf8Line("Th\xc3\xa9 quick brown \xe7\x8b\x90 jumps over the lazy dog 0123456789\n");

QByteArray makeFile(qsizetype bytes, const QByteArray& line = kAsciiLine) {
    QByteArray text;
    text.reserve(bytes + 100);
    while (text.size() < bytes)
        text += line;
    return text;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Resident memory of the process: the undo history must not grow it by whole texts per key.
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

bool failed = false;

// A benchmark whose program did not do what it measures fails the run.
void fail(const char* message) {
    std::fprintf(stderr, "%s", message);
    failed = true;
}

void print(const QByteArray& name, double ms) {
    std::printf("%s %.2f ms\n", name.data(), ms);
}

QString writeFile(const QTemporaryDir& dir, const QString& name, qsizetype bytes,
                  const QByteArray& line = kAsciiLine) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(makeFile(bytes, line));
    return f.fileName();
}

// Types keys into the middle of the document one by one; returns how long each took.
std::vector<double> typeKeys(frmMain& window, const QString& path, int keystrokes = 200) {
    MainWindowLogic& logic = window.logic();
    if (!path.isEmpty()) logic.files.OpenFile(path); // else: into the document in view
    ScintillaEditor& editor = window.editor();
    editor.setSelStart(editor.textLength() / 2);
    QsciScintilla* w = editor.widget();
    QApplication::processEvents();

    std::vector<double> times;
    for (int i = 0; i < keystrokes; ++i) {
        const QChar c = QChar(u'a' + i % 26);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, QString(c));
        QElapsedTimer timer;
        timer.start();
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        times.push_back(timer.nsecsElapsed() / 1e6);
        QApplication::processEvents(); // repaint outside the measured keystroke
    }
    if (!logic.docs.CanUndoCurrent() || logic.status.text(1) != QLatin1String("X"))
        fail("typing was not seen by the change handling\n");
    if (editor.snapshotRebuilds() != 0) fail("undo snapshots were rebuilt from the whole text\n");
    return times;
}

void typing(frmMain& window, const QString& path, const QByteArray& label) {
    const std::vector<double> times = typeKeys(window, path);
    print("keystroke_" + label + "_median", percentile(times, 0.5));
    print("keystroke_" + label + "_p95", percentile(times, 0.95));
    // The first keys after opening pay for whatever the load left to do.
    print("keystroke_" + label + "_first10_median",
          percentile(std::vector<double>(times.begin(), times.begin() + 10), 0.5));
    std::printf("rss_after_typing_%s %.0f MB\n", label.data(), residentMegabytes());
}

int typedEvents = 0;

void countTyped(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextInserted) ++typedEvents;
}

// The same typing while a screen reader listens: every key is told as inserted text and a
// caret move.
void typingHeard(frmMain& window, const QString& path, const QByteArray& label) {
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(countTyped);
    if (!setAccessibilityActive(true)) fail("accessibility could not be switched on\n");
    typedEvents = 0;
    const std::vector<double> times = typeKeys(window, path);
    if (typedEvents < int(times.size())) fail("the typed keys were not told to the listener\n");

    // What a screen reader asks after each key: the caret, the length, and the character, word
    // and line there.
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(window.editor().widget())->textInterface();
    std::vector<double> queries;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        const int caret = text->cursorPosition();
        int start = 0, end = 0;
        qsizetype got = text->characterCount();
        for (auto type :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary})
            got += text->textAtOffset(caret - i, type, &start, &end).size();
        queries.push_back(timer.nsecsElapsed() / 1e6);
        if (got <= 0) fail("the text at the caret was not found\n");
    }
    setAccessibilityActive(false);
    QAccessible::installUpdateHandler(previous);
    print("keystroke_" + label + "_a11y", percentile(times, 0.5));
    print("keystroke_" + label + "_a11y_p95", percentile(times, 0.95));
    print("a11y_text_at_caret_" + label, percentile(queries, 0.5));
}

// Undo and Redo of one typed character each, through the window's Edit menu commands.
void undoRedo(frmMain& window, const QString& path, const QByteArray& label) {
    MainWindowLogic& logic = window.logic();
    logic.files.OpenFile(path);
    ScintillaEditor& editor = window.editor();
    QApplication::processEvents();
    const int steps = clsDocument::MaxSnapshots - 1;
    for (int i = 0; i < steps; ++i) {
        editor.setSelStart(editor.textLength() / 3 + i * 1000);
        editor.setSelText(QStringLiteral("x"));
    }
    QApplication::processEvents();
    std::vector<double> undos, redos;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < steps; ++i) {
            QElapsedTimer timer;
            timer.start();
            logic.UndoCurrent();
            undos.push_back(timer.nsecsElapsed() / 1e6);
            QApplication::processEvents();
        }
        if (logic.docs.CanUndoCurrent()) fail("undo did not reach the start\n");
        for (int i = 0; i < steps; ++i) {
            QElapsedTimer timer;
            timer.start();
            logic.RedoCurrent();
            redos.push_back(timer.nsecsElapsed() / 1e6);
            QApplication::processEvents();
        }
        if (logic.docs.CanRedoCurrent()) fail("redo did not reach the end\n");
    }
    print("undo_" + label, percentile(undos, 0.5));
    print("redo_" + label, percentile(redos, 0.5));
}

// Switching between two big documents by clicking their tabs.
void tabSwitch(frmMain& window, const QString& first, const QString& second,
               const QByteArray& label) {
    MainWindowLogic& logic = window.logic();
    logic.files.OpenFile(first);
    const int a = logic.docs.currentSlot();
    logic.files.OpenFile(second);
    const int b = logic.docs.currentSlot();
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const int slot = i % 2 ? b : a;
        QElapsedTimer timer;
        timer.start();
        logic.docs.SelectDocumentTab(slot); // raises the strip's click, as a user's click does
        times.push_back(timer.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        if (logic.docs.currentSlot() != slot) fail("the tab did not switch\n");
    }
    print("tab_switch_" + label, percentile(times, 0.5));
}

// Edit > Delete with nothing selected, as the Delete key runs it, in the middle of the text.
void deleteKey(frmMain& window, const QByteArray& label) {
    ScintillaEditor& editor = window.editor();
    editor.setSelStart(editor.textLength() / 2);
    const int length = editor.textLength();
    QApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.logic().edit.Delete();
        times.push_back(timer.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    if (editor.textLength() != length - 20) fail("the Delete key did not delete\n");
    print("delete_key_" + label + "_median", percentile(times, 0.5));
}

// 1,000 keys typed into 100 MB with the deepest undo history (undo=1000), in a process of its
// own that holds nothing else, like the 100 MB part of the main run: the snapshots share
// what a key leaves alone, so this stays near rss_after_typing_100MB.
int deepUndo() {
    QTemporaryDir dir;
    Registry registry(dir.filePath(QStringLiteral("tavo.ini")));
    Settings(registry).write(Settings::UndoHistory, QStringLiteral("1000"));
    frmMain window(registry);
    window.resize(800, 600);
    window.startUp(dir.path(), QString());
    window.show();
    QApplication::processEvents();
    window.logic().files.OpenFile(writeFile(dir, QStringLiteral("100mb.txt"), 100 << 20));
    QApplication::processEvents();
    typeKeys(window, QString(), 1000);
    if (window.logic().docs.current().snapshotCount() != 1000)
        fail("the undo history did not keep 1,000 snapshots\n");
    std::printf("rss_after_typing_100MB_undo1000 %.0f MB\n", residentMegabytes());
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--deep-undo"))) return deepUndo();
    // Only the figure of the deep history, in its own process (a quick look at it).
    if (app.arguments().contains(QStringLiteral("--only-deep-undo"))) {
        std::fflush(stdout);
        return QProcess::execute(QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--deep-undo")});
    }
    QTemporaryDir dir;
    Registry registry(dir.filePath(QStringLiteral("tavo.ini")));
    frmMain window(registry);
    window.resize(800, 600);
    window.startUp(dir.path(), QString());
    window.show();
    QApplication::processEvents();

    // A 100 MB file first, while the process holds nothing else: opening it, what stays
    // resident, and typing into it.
    const QString hundredMB = writeFile(dir, QStringLiteral("100mb.txt"), 100 << 20);
    {
        QElapsedTimer timer;
        timer.start();
        window.logic().files.OpenFile(hundredMB);
        QApplication::processEvents();
        print("open_100MB", timer.nsecsElapsed() / 1e6);
        if (window.editor().textLength() < (100 << 20)) fail("the 100 MB file did not open\n");
        std::printf("rss_after_open_100MB %.0f MB\n", residentMegabytes());
        typing(window, QString(), "100MB");
        deleteKey(window, "100MB");
    }
    std::fflush(stdout);
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--deep-undo")}) != 0)
        fail("the deep undo history's run failed\n");

    const QString oneMB = writeFile(dir, QStringLiteral("1mb.txt"), 1 << 20);
    const QString tenMB = writeFile(dir, QStringLiteral("10mb.txt"), 10 << 20);
    typing(window, oneMB, "1MB");
    typing(window, tenMB, "10MB");
    typingHeard(window, writeFile(dir, QStringLiteral("heard.txt"), 10 << 20), "10MB");
    typingHeard(window, writeFile(dir, QStringLiteral("heard8.txt"), 10 << 20, kUtf8Line),
                "10MB_utf8");

    // Opening: read, decode, line-break conversion, the editor load and the new tab.
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        const QString path = writeFile(dir, QStringLiteral("open%1.txt").arg(i), 10 << 20);
        QElapsedTimer timer;
        timer.start();
        window.logic().files.OpenFile(path);
        QApplication::processEvents();
        opens.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("open_10MB_median", percentile(opens, 0.5));

    undoRedo(window, writeFile(dir, QStringLiteral("undo.txt"), 10 << 20), "10MB");
    tabSwitch(window, writeFile(dir, QStringLiteral("tabA.txt"), 10 << 20),
              writeFile(dir, QStringLiteral("tabB.txt"), 10 << 20), "10MB");

    return failed ? 1 : 0;
}
