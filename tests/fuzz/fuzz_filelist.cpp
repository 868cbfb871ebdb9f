// File lists (.tavo): any list opens without end, however lists name each other or
// themselves, and opens nothing but the names its lines (and the lists they name) give,
// trimmed and without double quotes. Names stay inside the fixture's folder: an input with
// "/" or a NUL byte is skipped, so a run never opens the machine's own files.
#include "FuzzInput.h"
#include "LogicFixture.h"
#include "core/TextFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using namespace tavo;

namespace {

LogicFixture& fixture() {
    static LogicFixture* f = [] {
        auto* made = new LogicFixture;
        made->write("a.txt", "A");
        made->write("b.txt", "B\r\n");
        made->write("other.tavo", "a.txt\r\nlist.tavo\r\n  other.tavo  \r\n");
        made->logic.startUp(made->dir.path(), QString());
        return made;
    }();
    return *f;
}

// The names a list's lines give, decoded as every text file is.
QStringList names(const QByteArray& bytes) {
    QStringList out;
    for (const QString& line :
         TextFile::decode(bytes).text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty()) out << line.trimmed();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.contains('/') || bytes.contains('\0') || bytes.size() > 4096) return 0;
    LogicFixture& f = fixture();
    // Relative names are opened from the fixture's folder; the fuzzer reads its corpus from
    // the folder it was started in.
    const QString started = QDir::currentPath();
    QDir::setCurrent(f.dir.path());
    f.write("list.tavo", bytes);
    f.ui.messages.clear();
    // The one tab an earlier input left (a tab is closed down to the last one).
    const QString left = f.captions().value(0);
    f.logic.files.OpenFile(f.path("list.tavo"));

    // What the list may open: its names and other.tavo's.
    QSet<QString> allowed;
    for (QString n : names(bytes) + names(f.read("other.tavo"))) {
        n.remove(u'"'); // opening a name drops its double quotes
        allowed.insert(n);
        allowed.insert(n.mid(n.lastIndexOf(u'\\') + 1)); // a caption ends at a backslash too
    }
    for (const QString& caption : f.captions()) {
        if (caption == QStringLiteral("Untitled") || caption == left) continue;
        if (!allowed.contains(caption))
            std::fprintf(stderr, "opened \"%s\"\n", caption.toUtf8().constData());
        FUZZ_CHECK(allowed.contains(caption), "only names the lists give are opened");
    }
    while (f.logic.tabs.count() > 1)
        f.logic.docs.CloseCurrentTab();
    QDir::setCurrent(started);
    return 0;
}
