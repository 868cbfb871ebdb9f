// Replace All with any pattern, subject and replacement: a regular-expression replace gives
// what a simple model builds from the matches and the "$" rules ($$ $& $` $' $n $nn, other
// "$" kept), or stops with an error (time limit, result too long) leaving the subject as it
// was; plain Replace All gives what QString's own replace gives when case counts, and finds
// what upper-casing both texts finds when it does not.
#include "FuzzInput.h"
#include "search/PlainSearch.h"
#include "search/RegExp.h"

using namespace tavo;

namespace {

QString expand(const QString& r, const RegExpMatch& m, const QString& subject, int captures) {
    QString out;
    for (int i = 0; i < r.size(); ++i) {
        if (r.at(i) != u'$' || i + 1 >= r.size()) {
            out += r.at(i);
            continue;
        }
        const QChar c = r.at(i + 1);
        if (c == u'$') {
            out += u'$';
            ++i;
        } else if (c == u'&') {
            out += m.group(0);
            ++i;
        } else if (c == u'`') {
            out += subject.left(m.index);
            ++i;
        } else if (c == u'\'') {
            out += subject.mid(m.index + m.length);
            ++i;
        } else if (c.isDigit() && c.unicode() < 128) {
            const int one = c.unicode() - '0';
            const int two =
                i + 2 < r.size() && r.at(i + 2).unicode() >= '0' && r.at(i + 2).unicode() <= '9'
                    ? one * 10 + (r.at(i + 2).unicode() - '0')
                    : -1;
            if (two >= 1 && two <= captures) {
                out += m.group(two);
                i += 2;
            } else if (one >= 1 && one <= captures) {
                out += m.group(one);
                ++i;
            } else {
                out += u'$';
            }
        } else {
            out += u'$';
        }
    }
    return out;
}

// Occurrences of key in text, scanning on after each one.
int occurrences(const QString& text, const QString& key) {
    int n = 0;
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + key.size()))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const uint8_t flags = in.byte();
    const QString pattern = in.text().left(256);
    const QString replacement = in.text().left(64);
    const QString subject = in.text().left(1024);

    if (flags & 4) {
        const bool matchCase = flags & 8;
        int count = -1;
        const QString result = ReplacePlainAll(subject, pattern, replacement, matchCase, &count);
        if (pattern.isEmpty()) {
            FUZZ_CHECK(result == subject && count == 0, "an empty find replaces nothing");
        } else if (matchCase) {
            QString expected = subject;
            expected.replace(pattern, replacement, Qt::CaseSensitive);
            FUZZ_CHECK(result == expected, "plain Replace All gives what QString's replace does");
            FUZZ_CHECK(count == occurrences(subject, pattern), "the count is the occurrences'");
        } else {
            FUZZ_CHECK(count == occurrences(SimpleUpperCase(subject), SimpleUpperCase(pattern)),
                       "ignoring case finds what upper-casing both finds");
            FUZZ_CHECK(SimpleUpperCase(result).size() == result.size(),
                       "simple upper case keeps every offset");
        }
        return 0;
    }

    RegExpOptions options;
    options.ignoreCase = flags & 1;
    options.global = flags & 2;
    RegExp re(pattern, options);
    if (!re.isValid()) return 0;
    re.setResultLimit(1 << 20);
    const QString result = re.replace(subject, replacement);
    if (re.hasError()) {
        FUZZ_CHECK(result == subject, "a stopped replace leaves the subject as it was");
        return 0;
    }
    if (replacement.contains(QStringLiteral("$<"))) return 0; // names: left to the unit tests
    const QList<RegExpMatch> matches = re.execute(subject);
    if (re.hasError()) return 0;
    QString expected;
    int copied = 0;
    for (const RegExpMatch& m : matches) {
        expected += subject.mid(copied, m.index - copied);
        expected += expand(replacement, m, subject, re.captureCount());
        copied = m.index + m.length;
    }
    expected += subject.mid(copied);
    FUZZ_CHECK(result == expected, "the replace gives what the matches and the $ rules make");
    return 0;
}
