// The Text menu's transforms on any text with any numbers (widths, columns, modes) and any
// answers: none crashes; well-formed text stays well-formed; the lengths worked out ahead
// of a result are its length; case changes keep every offset; Scramble keeps the
// characters; Reverse twice gives the text back; strips and Sort lines are idempotent;
// wrapped lines fit their width; the byte-wise Sort lines gives the text-wise bytes.
#include "FuzzInput.h"
#include "core/TextFile.h"
#include "text/CaseTransforms.h"
#include "text/Characters.h"
#include "text/HtmlTransforms.h"
#include "text/LineLayout.h"
#include "text/LineStripping.h"
#include "text/NumberWords.h"
#include "text/ReadabilityReport.h"

#include <QRegularExpression>

#include <algorithm>

using namespace tavo;

namespace {

// True only when the string has no lone surrogate. The checks below take well-formed input as a
// precondition, so they test against this.
bool wellFormed(const QString& s) {
    return QStringView(s).isValidUtf16();
}

// "\r\n" comes first in the alternation so a CR LF pair is one break. Example: "a\r\nb" gives
// ["a", "b"], where "\r|\n" would give ["a", "", "b"].
QStringList linesOf(const QString& s) {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return s.split(breaks);
}

// Every line break as CR LF, the form the program holds text in.
QString crlf(const QString& s) {
    // A text ending in a break splits with an empty last piece, so the join keeps that final CR
    // LF.
    return linesOf(s).join(QStringLiteral("\r\n"));
}

// Compares texts as multisets of code points. A surrogate pair counts as one unit, so moving whole
// pairs around still compares equal.
QList<uint> sortedCharacters(const QString& s) {
    QList<uint> out = s.toUcs4();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const int which = in.byte();
    const int number = in.number(0) - 64; // -64 .. 65471: widths, columns and modes
    const int second = in.number(0) - 64;
    const QString answer = in.text().left(64);
    const QString raw = in.text().left(2048);
    // Transforms get the CR LF form. The raw input is kept for the byte-wise checks, which work on
    // Latin-1 bytes.
    const QString text = crlf(raw);
    // Checks that only hold for well-formed input are written as "!valid || ...", so ill-formed
    // input still runs but proves nothing.
    const bool valid = wellFormed(text);
    // Columns far right pad every line: keep the result small enough for a quick run.
    const int column = std::min(number, 4096);

    QString out;
    // Cases 0 to 2 share one body, and which % 3 then picks the CaseChange. Example: which 25
    // gives case 1 and CaseChange(1).
    switch (which % 24) {
    case 0:
    case 1:
    case 2: {
        const QString u = UpperCase(text), l = LowerCase(text), t = ToggleCase(text);
        const QString p = ProperCase(text), c = ClownCase(text);
        for (const QString* s : {&u, &l, &t, &p, &c}) {
            FUZZ_CHECK(s->size() == text.size(), "a case change keeps every offset");
            FUZZ_CHECK(!valid || wellFormed(*s), "a case change keeps text well-formed");
        }
        // toLatin1 turns characters above U+00FF into '?', so the byte-wise pass always gets one
        // byte per character.
        QByteArray ascii = raw.toLatin1();
        const QByteArray before = ascii;
        // The bytes before the returned count must equal the text-wise result on that prefix, and
        // the bytes from the count on must be untouched.
        const qsizetype changed =
            ChangeAsciiCase(ascii.data(), ascii.size(), CaseChange(which % 3));
        QByteArray expected = before.left(changed);
        const QString asText = QString::fromLatin1(expected);
        // This order (upper, lower, toggle) must match the order of CaseChange values picked by
        // which % 3.
        expected = (which % 3 == 0   ? UpperCase(asText)
                    : which % 3 == 1 ? LowerCase(asText)
                                     : ToggleCase(asText))
                       .toLatin1();
        FUZZ_CHECK(ascii.left(changed) == expected, "byte-wise case change matches the text's");
        FUZZ_CHECK(ascii.mid(changed) == before.mid(changed), "bytes past ASCII stay");
        out = u;
        break;
    }
    case 3: {
        const QString s = ScrambleText(text);
        FUZZ_CHECK(sortedCharacters(s) == sortedCharacters(text) || !valid,
                   "Scramble keeps the characters");
        out = s;
        break;
    }
    case 4: {
        out = ReverseText(text);
        FUZZ_CHECK(!valid || wellFormed(out), "Reverse keeps surrogate pairs together");
        FUZZ_CHECK(!valid || ReverseText(out) == text, "Reverse twice gives the text back");
        break;
    }
    case 5:
        out = SpecialCharacters(text);
        FUZZ_CHECK(out.size() <= text.size(), "symbols are shorter than their spellings");
        break;
    case 6:
        out = TabsToSpaces(text);
        FUZZ_CHECK(!out.contains(u'\t'), "no tab is left");
        break;
    case 7: {
        // C++ remainder keeps the sign, so mode runs from -4 to 4. Example: number -63 gives mode
        // -3.
        const int mode = number % 5; // 1..3 are the modes; others must not harm
        out = JustifyLines(text, mode);
        FUZZ_CHECK(out.size() == JustifiedLength(text, mode),
                   "the length worked out ahead is the result's");
        break;
    }
    case 8: {
        out = WrapLines(text, number);
        // The width is the one the check expects after raising a small request. Example: number
        // -64 is checked against MinimumWrapWidth.
        const int width = std::max(number, MinimumWrapWidth);
        for (const QString& line : linesOf(out))
            FUZZ_CHECK(!valid || CharacterCount(line) <= width, "a wrapped line fits its width");
        FUZZ_CHECK(!valid || wellFormed(out), "wrapping never splits a surrogate pair");
        break;
    }
    case 9:
        out = UnwrapLines(text);
        // Comparing the joined forms allows breaks to move but no other character to change.
        FUZZ_CHECK(JoinLines(out) == JoinLines(text), "un-wrapping only moves line breaks");
        break;
    case 10:
        out = InsertAtColumn(text, answer, column);
        FUZZ_CHECK(out.size() == InsertAtColumnLength(text, answer, column),
                   "the length worked out ahead is the result's");
        FUZZ_CHECK(!valid || !wellFormed(answer) || wellFormed(out),
                   "inserting never splits a surrogate pair");
        break;
    case 11:
        out = DoubleSpacing(text);
        FUZZ_CHECK(JoinLines(out) == JoinLines(text), "double spacing only adds line breaks");
        // JoinLines must remove every CR LF; the equalities above depend on that.
        FUZZ_CHECK(!JoinLines(text).contains(QStringLiteral("\r\n")), "Join leaves no break");
        break;
    case 12:
        out = StripBlankLines(text);
        FUZZ_CHECK(StripBlankLines(out) == out, "stripping blank lines twice changes nothing");
        break;
    case 13:
        // number % 2 is -1, 0 or 1, so the run key is 0, 1 or 2 characters of the answer. Example:
        // number -63 gives an empty key.
        out = CollapseRuns(text, answer.left(1 + number % 2));
        FUZZ_CHECK(CollapseRuns(out, answer.left(1 + number % 2)) == out,
                   "collapsing twice changes nothing");
        break;
    case 14:
        out = FilterLines(text, answer, KeepLines(number & 1));
        FUZZ_CHECK(out.size() <= text.size() + 2, "filtering only drops lines");
        break;
    case 15: {
        // Second values below -1 are clamped to -1, so the end column runs from -1 upward.
        out = StripColumns(text, number, second < -1 ? -1 : second);
        FUZZ_CHECK(!valid || wellFormed(out), "cutting columns never splits a surrogate pair");
        const auto asked = StripColumnsFromAnswers(answer, raw.left(8));
        // A parsed answer never yields 0 for either column, because 0 ends the command.
        FUZZ_CHECK(!asked || (asked->first != 0 && asked->second != 0), "0 ends the command");
        break;
    }
    case 16:
        out = StripTabs(text);
        // Each tab is swapped for exactly one character, so the length cannot change.
        FUZZ_CHECK(out.size() == text.size(), "a tab becomes one space");
        break;
    case 17:
        out = StripTrailingSpaces(text);
        FUZZ_CHECK(StripTrailingSpaces(out) == out, "stripping twice changes nothing");
        break;
    case 18:
        out = StripLeadingText(text, answer);
        FUZZ_CHECK(StripLeadingText(out, answer) == out, "stripping twice changes nothing");
        break;
    case 19: {
        out = SortLines(text);
        FUZZ_CHECK(SortLines(out) == out, "sorting sorted lines changes nothing");
        const QByteArray bytes = raw.toLatin1();
        // The byte-wise sort is compared only on plain ASCII input, where decode and encode map
        // byte for byte.
        if (TextFile::isPlainAscii(bytes)) {
            const LoadedText loaded = TextFile::decode(bytes);
            FUZZ_CHECK(SortAsciiLines(bytes) ==
                           TextFile::encode(SortLines(loaded.text), loaded.format),
                       "byte-wise Sort lines gives the text-wise bytes");
        }
        break;
    }
    case 20:
        out = StripHTML(text);
        // UrlDecode is checked on the input text, separately from StripHTML's result.
        FUZZ_CHECK(UrlDecode(text).size() <= text.size(), "URL decoding only shortens");
        break;
    case 21:
        out = CompressHTML(text);
        // Blank-line stripping ends the last line too, and its break becomes a space.
        FUZZ_CHECK(out.size() <= text.size() + 1,
                   "compressing grows the text by one space at most");
        (void)CompressHTMLMessage(text.size(), out.size());
        break;
    case 22: {
        out = NumbersToWords(text);
        (void)NumberToWords(answer);
        bool ok = true;
        const QString words = DigitsToWords(answer, &ok);
        static const QRegularExpression digits(
            QRegularExpression::anchoredPattern(QStringLiteral("[0-9,]+")));
        // Only answers made entirely of digits and commas, with at most MaxNumberWordsDigits
        // digits, must convert with ok left true.
        if (digits.match(answer).hasMatch() &&
            answer.count(QRegularExpression(QStringLiteral("[0-9]"))) <= MaxNumberWordsDigits)
            FUZZ_CHECK(ok, "digits and commas are a whole number");
        (void)words;
        (void)SmallNumberName(number);
        break;
    }
    case 23: {
        const Readability r = CountReadability(text);
        FUZZ_CHECK(r.gradeLevel >= 1 && r.words >= 0 && r.sentences >= 0 && r.syllables >= 0,
                   "counts are never negative");
        out = ReadabilityReport(text);
        // Four CR LF separators mean a report of five lines with no trailing break.
        FUZZ_CHECK(out.count(QStringLiteral("\r\n")) == 4, "the report has four lines");
        break;
    }
    }
    (void)WrapWidthFromAnswer(answer);
    // The answer parsers run after every case, on answers the fuzzer chooses freely.
    if (const auto c = InsertColumnFromAnswer(answer)) FUZZ_CHECK(*c >= 0, "columns are >= 0");
    if (const auto w = WrapWidthFromAnswer(answer))
        FUZZ_CHECK(*w >= MinimumWrapWidth, "a width below the minimum is refused");
    FUZZ_CHECK(out.size() >= 0, "a result");
    return 0;
}
