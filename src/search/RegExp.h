// A regular expression with ECMAScript behaviour, on PCRE2 (16-bit code units, so a
// QString is matched in place). Compiled with JIT where the machine has it.
//
// ECMAScript behaviour: \uhhhh and \u{h..} escapes, a back-reference to a group that took
// no part matches the empty string, [] matches nothing and [^] any character, and without
// multi-line $ matches only at the very end. An empty match does not stop a global search:
// the next one starts one character further on.
//
// Failures are never silent: a pattern PCRE2 rejects leaves isValid() false with PCRE2's
// message in errorString(); a search that PCRE2 gives up on (match limit, JIT stack) sets
// hasError() and errorString() instead of passing for "no match".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavo {

struct RegExpOptions {
    bool ignoreCase = false;
    bool global = false;
    bool multiline = false;
};

struct RegExpMatch {
    int index = -1; // 0-based start in the subject
    int length = 0;
    // groups[0] is the whole match, groups[n] capture group n ("" when it took no part);
    // groupStarts[n] is its start in the subject, -1 when it took no part.
    QStringList groups;
    QList<int> groupStarts;

    QString group(int n) const { return n >= 0 && n < groups.size() ? groups[n] : QString(); }
};

class RegExp {
public:
    // Backtracking steps one search may take before it gives up with an error; enough for
    // any sensible pattern, small enough that a runaway one stops in well under a second.
    static constexpr quint32 kDefaultMatchLimit = 5'000'000;

    RegExp();
    explicit RegExp(const QString& pattern, RegExpOptions options = {});
    RegExp(RegExp&&) noexcept;
    RegExp& operator=(RegExp&&) noexcept;
    ~RegExp();

    QString pattern() const;
    RegExpOptions options() const;
    bool isValid() const;
    // PCRE2's message for a rejected pattern or for the last failed search; "" otherwise.
    QString errorString() const;
    // Where in the pattern compilation failed, -1 when it did not.
    int errorOffset() const;
    // True when the last exec/execute/replace failed (invalid pattern or a search PCRE2
    // gave up on). A search that merely finds nothing is not an error.
    bool hasError() const;
    int captureCount() const;
    bool isJitCompiled() const;

    void setMatchLimit(quint32 limit);
    // The longest text replace() may make (-1, the default: the largest text a document may
    // hold); a longer one fails with hasError() and leaves the subject as it was.
    void setResultLimit(qint64 characters);

    // The first match starting at or after offset. False on no match or on an error.
    bool exec(const QString& subject, int offset, RegExpMatch* match) const;
    // Global: every match from offset on; otherwise at most the first.
    QList<RegExpMatch> execute(const QString& subject, int offset = 0) const;
    // Global: every match replaced; otherwise the first. The replacement's $ references
    // are expanded: $1..$99, $& (the match), $$ ($), $` (before the match), $' (after it),
    // $<name> for a named group. On an error the subject comes back unchanged.
    QString replace(const QString& subject, const QString& replacement,
                    int* replacements = nullptr) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavo
