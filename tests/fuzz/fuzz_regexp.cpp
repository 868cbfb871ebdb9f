// Regular expressions on any pattern and subject: a pattern compiles or says why; matches lie
// inside the subject in order; a pattern that is an escaped literal finds exactly what a plain
// search finds; replacing with "$&" gives the subject back. A search past its limit stops
// with an error (the fuzzer's own timeout catches one that does not).
#include "FuzzInput.h"
#include "search/RegExp.h"

using namespace tavo;

namespace {

QString escaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (QStringLiteral("\\^$.|?*+()[]{}/").contains(c)) out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    RegExpOptions options;
    options.ignoreCase = flags & 1;
    options.global = true;
    options.multiline = flags & 2;
    const QString pattern = in.text();
    const QString subject = in.text().left(4096);

    const RegExp re(pattern, options);
    if (!re.isValid()) {
        FUZZ_CHECK(!re.errorString().isEmpty(), "a rejected pattern says why");
        return 0;
    }
    const QList<RegExpMatch> matches = re.execute(subject);
    int last = -1;
    for (const RegExpMatch& m : matches) {
        FUZZ_CHECK(m.index >= 0 && m.length >= 0 && m.index + m.length <= subject.size(),
                   "a match lies inside the subject");
        FUZZ_CHECK(m.index > last || (m.index == last && m.length > 0) || last < 0,
                   "matches come in order");
        FUZZ_CHECK(m.group(0) == subject.mid(m.index, m.length), "group 0 is the match");
        last = m.index;
    }
    if (!re.hasError())
        FUZZ_CHECK(re.replace(subject, QStringLiteral("$&")) == subject,
                   "replacing each match by itself changes nothing");

    // A literal pattern against a plain search (case kept, non-overlapping, left to right).
    if (!pattern.isEmpty() && !(flags & 1)) {
        const RegExp literal(escaped(pattern), {false, true, false});
        FUZZ_CHECK(literal.isValid(), "an escaped literal always compiles");
        QList<int> expected;
        for (qsizetype at = subject.indexOf(pattern); at >= 0;
             at = subject.indexOf(pattern, at + pattern.size()))
            expected << int(at);
        QList<int> found;
        for (const RegExpMatch& m : literal.execute(subject))
            found << m.index;
        FUZZ_CHECK(literal.hasError() || found == expected,
                   "a literal finds what a plain search finds");
    }
    return 0;
}
