#include "search/RegExp.h"

#include "core/SafeFile.h"

#include <QElapsedTimer>
#include <QLocale>

#include <pcre2.h>

#include <algorithm>
#include <ctime>

namespace tavo {

namespace {

QString pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
    if (n < 0) return QStringLiteral("regular expression error %1").arg(code);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

PCRE2_SPTR units(const QString& s) {
    return reinterpret_cast<PCRE2_SPTR>(s.utf16());
}

// One piece of a parsed replacement: literal text, or what a $ reference stands for.
struct Piece {
    enum Kind { Literal, Group, Before, After } kind = Literal;
    int group = 0; // Group: the group number (0 for $&)
    int from = 0;  // Literal: a range of the replacement text
    int length = 0;
};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Start positions one pcre2_match call tries: the first window of an operation, and the
// most, so the clock is looked at every few thousand positions whatever came before.
constexpr qsizetype kFirstWindow = 256;
constexpr qsizetype kMaxWindow = 2048;
// Backtracking steps a quick (unguarded) search may take at one start position: plenty
// for ordinary patterns, few enough that a window of them stays short.
constexpr quint32 kQuickStepLimit = 2'000;

// A lookaround can scan far along the text at each step of a match, so for a pattern that
// has one the step count says little about the time. Read from the pattern's text, erring
// on the side of a yes (an escaped "(?=" only makes the search slower).
bool hasLookaround(const QString& pattern) {
    static const char* const marks[] = {"(?=", "(?!", "(?<=", "(?<!", "(*"};
    return std::any_of(std::begin(marks), std::end(marks),
                       [&](const char* mark) { return pattern.contains(QLatin1StringView(mark)); });
}

} // namespace

struct RegExp::Impl {
    QString pattern;
    RegExpOptions options;
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    bool jit = false;
    int captures = 0;
    int compileErrorOffset = -1;
    QString compileError;
    mutable QString lastError;
    quint32 matchLimit = kDefaultMatchLimit;
    qint64 resultLimit = -1; // -1: the largest text a document may hold
    // The same pattern compiled with a callout before every item, which looks at the clock
    // (see match); made when a search first needs it.
    mutable pcre2_code* guardedCode = nullptr;
    mutable pcre2_match_context* guardedContext = nullptr;
    // PCRE2 would not compile the guarded pattern (too large with its callouts): searches
    // stay quick, with the whole match limit.
    mutable bool noGuard = false;
    // The pattern has a lookaround, which can rescan the text at every step.
    bool rescans = false;
    // The time guard of one operation (see startClock).
    mutable QElapsedTimer clock;
    mutable qint64 budgetMs = 0;
    mutable std::clock_t cpuStart = 0;
    mutable qsizetype window = kFirstWindow; // start positions tried in one pcre2_match call
    mutable bool guarded = false;            // this operation searches with guardedCode
    mutable bool timedOut = false;           // a callout stopped the search
    mutable quint32 callouts = 0;
    mutable qint64 nextCpuLookMs = 0; // the wall-clock time before which the budget can't be spent

    ~Impl() {
        pcre2_match_data_free(matchData);
        pcre2_match_context_free(guardedContext);
        pcre2_match_context_free(matchContext);
        pcre2_code_free(guardedCode);
        pcre2_jit_stack_free(jitStack);
        pcre2_code_free(code);
    }

    uint32_t compileFlags() const {
        // UTF mode for Unicode case folding; invalid UTF-16 (a lone surrogate) in a
        // document must not make every search fail, so it is allowed and simply never
        // matches a pattern character.
        uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX |
                         PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS |
                         PCRE2_USE_OFFSET_LIMIT;
        if (options.ignoreCase) flags |= PCRE2_CASELESS;
        if (options.multiline)
            flags |= PCRE2_MULTILINE;
        else
            flags |= PCRE2_DOLLAR_ENDONLY;
        return flags;
    }

    pcre2_code* compileWith(uint32_t flags, int* error, PCRE2_SIZE* offset) const {
        pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
        pcre2_set_compile_extra_options(cc, PCRE2_EXTRA_ALT_BSUX);
        // Documents separate lines with CR LF: '.' must not match either half.
        pcre2_set_newline(cc, PCRE2_NEWLINE_ANYCRLF);
        pcre2_code* compiled =
            pcre2_compile(units(pattern), PCRE2_SIZE(pattern.size()), flags, error, offset, cc);
        pcre2_compile_context_free(cc);
        return compiled;
    }

    void compile() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = compileWith(compileFlags(), &error, &offset);
        if (!code) {
            compileError = pcreMessage(error);
            compileErrorOffset = int(offset);
            return;
        }
        jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
        uint32_t count = 0;
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
        captures = int(count);
        matchData = pcre2_match_data_create_from_pattern(code, nullptr);
        matchContext = pcre2_match_context_create(nullptr);
        if (jit) {
            jitStack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
            pcre2_jit_stack_assign(matchContext, nullptr, jitStack);
        }
        rescans = hasLookaround(pattern);
        setMatchLimit(kDefaultMatchLimit);
    }

    // The quick search counts at most kQuickStepLimit steps per start position; the guarded
    // one is allowed the whole match limit.
    void setMatchLimit(quint32 limit) {
        matchLimit = limit;
        if (matchContext)
            pcre2_set_match_limit(matchContext, noGuard ? limit : std::min(limit, kQuickStepLimit));
        if (guardedContext) pcre2_set_match_limit(guardedContext, limit);
    }

    // Called before every item of the guarded pattern; every few calls it looks at the clock.
    static int calloutGuard(pcre2_callout_block*, void* data) {
        const Impl* self = static_cast<const Impl*>(data);
        if (++self->callouts % 8 != 0 || !self->overBudget(self->clock.elapsed())) return 0;
        self->timedOut = true;
        return PCRE2_ERROR_CALLOUT;
    }

    bool makeGuarded() const {
        if (guardedCode) return true;
        if (noGuard) return false;
        int error = 0;
        PCRE2_SIZE offset = 0;
        guardedCode = compileWith(compileFlags() | PCRE2_AUTO_CALLOUT, &error, &offset);
        if (!guardedCode) {
            noGuard = true;
            pcre2_set_match_limit(matchContext, matchLimit);
            return false;
        }
        if (jit) pcre2_jit_compile(guardedCode, PCRE2_JIT_COMPLETE);
        guardedContext = pcre2_match_context_create(nullptr);
        if (jitStack) pcre2_jit_stack_assign(guardedContext, nullptr, jitStack);
        pcre2_set_callout(guardedContext, calloutGuard, const_cast<Impl*>(this));
        pcre2_set_match_limit(guardedContext, matchLimit);
        return true;
    }

    // Each operation (exec, execute, replace) gets a time budget that grows with the
    // subject: far above what any sensible pattern needs (at least 20 million characters a
    // second), far below a hung window for a runaway one. It counts processor time, so a
    // busy machine does not turn a sound search into a failure; the wall clock, cheaper to
    // read, only tells when to look at it.
    void startClock(const QString& subject) const {
        lastError.clear();
        budgetMs = 250 + subject.size() / 20'000;
        clock.start();
        cpuStart = std::clock();
        nextCpuLookMs = budgetMs;
        window = kFirstWindow;
        guarded = rescans;
        timedOut = false;
    }

    // Processor time is dear to read, so after each look the next waits until the rest of
    // the budget could have been spent.
    bool overBudget(qint64 wallMs) const {
        if (wallMs <= nextCpuLookMs) return false;
        const auto cpuMs = qint64(double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
        if (cpuMs > budgetMs) return true;
        nextCpuLookMs = wallMs + std::max<qint64>(1, budgetMs - cpuMs);
        return false;
    }

    // 1 on a match (ovector filled), 0 on none, -1 on an error (lastError set).
    //
    // Neither the match limit (steps at one start position) nor a look at the clock between
    // pcre2_match calls bounds the time by itself: a step can rescan the whole text, and a
    // call can cover many start positions. So the start positions are tried in windows of
    // at most kMaxWindow (the offset limit), with a look at the clock after each, and
    // quickly: with few steps allowed per position and no callouts. A window that runs out
    // of steps is tried again guarded: compiled with a callout before every item that stops
    // the search once the budget is spent, and with the whole match limit; the rest of the
    // operation stays guarded, as it does after a slow window of the smallest size. A
    // pattern with a lookaround, whose single steps can be long, is guarded from the start.
    int match(const QString& subject, qsizetype offset) const {
        const qsizetype length = subject.size();
        while (offset <= length) {
            const qsizetype limit = std::min(length, offset + window);
            if (guarded && !makeGuarded()) guarded = false;
            pcre2_match_context* context = guarded ? guardedContext : matchContext;
            pcre2_set_offset_limit(context, PCRE2_SIZE(limit));
            const qint64 before = clock.elapsed();
            const int rc =
                pcre2_match(guarded ? guardedCode : code, units(subject), PCRE2_SIZE(length),
                            PCRE2_SIZE(offset), 0, matchData, context);
            const qint64 now = clock.elapsed();
            if (rc >= 0) return 1;
            if (!guarded && !noGuard && rc == PCRE2_ERROR_MATCHLIMIT &&
                matchLimit > kQuickStepLimit) {
                guarded = true;
                continue;
            }
            if (timedOut || (rc == PCRE2_ERROR_NOMATCH && limit < length && overBudget(now))) {
                lastError = QStringLiteral("search time limit exceeded");
                return -1;
            }
            if (rc != PCRE2_ERROR_NOMATCH) {
                lastError = pcreMessage(rc);
                return -1;
            }
            if (limit >= length) return 0;
            // A slow window is cut to a sixteenth until it is small, so that a stall of the
            // machine does not make a sound search guarded (and slower).
            if (now - before > 8 && window > kFirstWindow / 16)
                window = std::max(kFirstWindow / 16, window / 16);
            else if (now - before > 8)
                guarded = true;
            else if (now - before < 2 && window < kMaxWindow)
                window *= 2;
            offset = limit + 1;
        }
        return 0;
    }

    const PCRE2_SIZE* ovector() const { return pcre2_get_ovector_pointer(matchData); }

    // Where a global search goes on after a match from start to end: at its end, or one
    // character further (a whole surrogate pair) when the match was empty.
    static qsizetype nextOffset(const QString& subject, qsizetype start, qsizetype end) {
        if (end > start) return end;
        if (end + 1 < subject.size() && subject.at(end).isHighSurrogate() &&
            subject.at(end + 1).isLowSurrogate())
            return end + 2;
        return end + 1;
    }

    RegExpMatch currentMatch(const QString& subject) const {
        const PCRE2_SIZE* ov = ovector();
        RegExpMatch m;
        m.index = int(ov[0]);
        m.length = int(ov[1] - ov[0]);
        for (int g = 0; g <= captures; ++g) {
            if (ov[2 * g] == PCRE2_UNSET) {
                m.groups << QString();
                m.groupStarts << -1;
            } else {
                m.groups << subject.mid(qsizetype(ov[2 * g]), qsizetype(ov[2 * g + 1] - ov[2 * g]));
                m.groupStarts << int(ov[2 * g]);
            }
        }
        return m;
    }

    QList<Piece> parseReplacement(const QString& r) const {
        QList<Piece> pieces;
        auto literal = [&](int from, int length) {
            if (length <= 0) return;
            if (!pieces.isEmpty() && pieces.last().kind == Piece::Literal &&
                pieces.last().from + pieces.last().length == from)
                pieces.last().length += length;
            else
                pieces.append({Piece::Literal, 0, from, length});
        };
        uint32_t nameCount = 0;
        pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &nameCount);
        const int n = int(r.size());
        int i = 0;
        while (i < n) {
            const int dollar = int(r.indexOf(u'$', i));
            if (dollar < 0 || dollar + 1 >= n) {
                literal(i, n - i);
                break;
            }
            literal(i, dollar - i);
            const QChar c = r.at(dollar + 1);
            if (c == u'$') {
                literal(dollar, 1);
                i = dollar + 2;
            } else if (c == u'&') {
                pieces.append({Piece::Group, 0, 0, 0});
                i = dollar + 2;
            } else if (c == u'`') {
                pieces.append({Piece::Before, 0, 0, 0});
                i = dollar + 2;
            } else if (c == u'\'') {
                pieces.append({Piece::After, 0, 0, 0});
                i = dollar + 2;
            } else if (isDigit(c)) {
                // $nn when that group exists, else $n when that one does, else literal.
                const int one = c.unicode() - u'0';
                if (dollar + 2 < n && isDigit(r.at(dollar + 2))) {
                    const int two = one * 10 + (r.at(dollar + 2).unicode() - u'0');
                    if (two >= 1 && two <= captures) {
                        pieces.append({Piece::Group, two, 0, 0});
                        i = dollar + 3;
                        continue;
                    }
                }
                if (one >= 1 && one <= captures) {
                    pieces.append({Piece::Group, one, 0, 0});
                    i = dollar + 2;
                } else {
                    literal(dollar, 1);
                    i = dollar + 1;
                }
            } else if (c == u'<' && nameCount > 0 && r.indexOf(u'>', dollar + 2) > 0) {
                const int close = int(r.indexOf(u'>', dollar + 2));
                const QString name = r.mid(dollar + 2, close - dollar - 2);
                const int number =
                    pcre2_substring_number_from_name(code, units(name + QChar(u'\0')));
                // A name the pattern does not define stands for nothing.
                if (number > 0) pieces.append({Piece::Group, number, 0, 0});
                i = close + 1;
            } else {
                literal(dollar, 1);
                i = dollar + 1;
            }
        }
        return pieces;
    }

    // How long appendExpansion's text for the current match will be.
    qint64 expansionLength(const QList<Piece>& pieces, const QString& subject) const {
        const PCRE2_SIZE* ov = ovector();
        qint64 n = 0;
        for (const Piece& p : pieces) {
            switch (p.kind) {
            case Piece::Literal:
                n += p.length;
                break;
            case Piece::Group:
                if (ov[2 * p.group] != PCRE2_UNSET)
                    n += qint64(ov[2 * p.group + 1] - ov[2 * p.group]);
                break;
            case Piece::Before:
                n += qint64(ov[0]);
                break;
            case Piece::After:
                n += subject.size() - qint64(ov[1]);
                break;
            }
        }
        return n;
    }

    void appendExpansion(QString& out, const QList<Piece>& pieces, const QString& replacement,
                         const QString& subject) const {
        const PCRE2_SIZE* ov = ovector();
        for (const Piece& p : pieces) {
            switch (p.kind) {
            case Piece::Literal:
                out.append(QStringView(replacement).mid(p.from, p.length));
                break;
            case Piece::Group:
                if (ov[2 * p.group] != PCRE2_UNSET)
                    out.append(
                        QStringView(subject).mid(qsizetype(ov[2 * p.group]),
                                                 qsizetype(ov[2 * p.group + 1] - ov[2 * p.group])));
                break;
            case Piece::Before:
                out.append(QStringView(subject).left(qsizetype(ov[0])));
                break;
            case Piece::After:
                out.append(QStringView(subject).mid(qsizetype(ov[1])));
                break;
            }
        }
    }
};

RegExp::RegExp() : RegExp(QString()) {}

RegExp::RegExp(const QString& pattern, RegExpOptions options) : d(std::make_unique<Impl>()) {
    d->pattern = pattern;
    d->options = options;
    d->compile();
}

RegExp::RegExp(RegExp&&) noexcept = default;
RegExp& RegExp::operator=(RegExp&&) noexcept = default;
RegExp::~RegExp() = default;

QString RegExp::pattern() const {
    return d->pattern;
}

RegExpOptions RegExp::options() const {
    return d->options;
}

bool RegExp::isValid() const {
    return d->code != nullptr;
}

QString RegExp::errorString() const {
    return isValid() ? d->lastError : d->compileError;
}

int RegExp::errorOffset() const {
    return d->compileErrorOffset;
}

bool RegExp::hasError() const {
    return !isValid() || !d->lastError.isEmpty();
}

int RegExp::captureCount() const {
    return d->captures;
}

bool RegExp::isJitCompiled() const {
    return d->jit;
}

void RegExp::setMatchLimit(quint32 limit) {
    d->setMatchLimit(limit);
}

void RegExp::setResultLimit(qint64 characters) {
    d->resultLimit = characters;
}

bool RegExp::exec(const QString& subject, int offset, RegExpMatch* match) const {
    d->startClock(subject);
    if (!isValid() || offset < 0 || offset > subject.size()) return false;
    if (d->match(subject, offset) != 1) return false;
    if (match) *match = d->currentMatch(subject);
    return true;
}

QList<RegExpMatch> RegExp::execute(const QString& subject, int offset) const {
    d->startClock(subject);
    QList<RegExpMatch> matches;
    if (!isValid() || offset < 0 || offset > subject.size()) return matches;
    qsizetype pos = offset;
    while (pos <= subject.size()) {
        const int rc = d->match(subject, pos);
        if (rc < 0) return {};
        if (rc == 0) break;
        matches.append(d->currentMatch(subject));
        if (!d->options.global) break;
        const PCRE2_SIZE* ov = d->ovector();
        pos = Impl::nextOffset(subject, qsizetype(ov[0]), qsizetype(ov[1]));
    }
    return matches;
}

QString RegExp::replace(const QString& subject, const QString& replacement,
                        int* replacements) const {
    d->startClock(subject);
    if (replacements) *replacements = 0;
    if (!isValid()) return subject;
    const QList<Piece> pieces = d->parseReplacement(replacement);
    const qint64 limit = d->resultLimit >= 0 ? d->resultLimit : SafeFile::maxReadSize();
    QString out;
    qsizetype copied = 0; // subject[0, copied) is in out
    qsizetype pos = 0;
    int count = 0;
    while (pos <= subject.size()) {
        const int rc = d->match(subject, pos);
        if (rc < 0) return subject;
        if (rc == 0) break;
        const PCRE2_SIZE* ov = d->ovector();
        // "$`" or "$'" at every match grows with the square of the text: a result past what
        // a document may hold is refused before it is built, not left to exhaust the memory.
        const qint64 grown =
            out.size() + (qint64(ov[0]) - copied) + d->expansionLength(pieces, subject);
        if (grown + (subject.size() - qint64(ov[1])) > limit) {
            d->lastError = QStringLiteral("the result would be longer than %1 characters")
                               .arg(QLocale(QLocale::English).toString(limit));
            return subject;
        }
        if (count == 0) out.reserve(subject.size() + subject.size() / 8 + 16);
        out.append(QStringView(subject).mid(copied, qsizetype(ov[0]) - copied));
        d->appendExpansion(out, pieces, replacement, subject);
        copied = qsizetype(ov[1]);
        ++count;
        if (!d->options.global) break;
        pos = Impl::nextOffset(subject, qsizetype(ov[0]), qsizetype(ov[1]));
    }
    if (replacements) *replacements = count;
    if (count == 0) return subject;
    out.append(QStringView(subject).mid(copied));
    return out;
}

} // namespace tavo
