/*
 * Normalizes a text with plain replacements, then counts spaces as words, ". " as sentence ends
 * and runs of vowel markers as syllables, and feeds the three counts to the grade formula.
 * ReadabilityReport formats the result as four dotted lines.
 */
#include "text/ReadabilityReport.h"

#include "core/LeadingNumber.h"
#include "text/LineStripping.h"

namespace tavo {

namespace {

const QChar Space = QLatin1Char(' ');
// Syllable marker. CountReadability first turns any backspace already in the text into a space, so
// only the vowels it replaces end up as markers.
const QChar Marker = QChar(0x0008);

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == Space)
        ++first;
    while (last > first && text[last - 1] == Space)
        --last;
    return text.mid(first, last - first);
}

QString field(const QString& label, int value) {
    // Pads with dots and keeps the last ten characters: 42 gives "........42".
    return label + (QStringLiteral("..........") + QString::number(value)).right(10) +
           QStringLiteral("\r\n");
}

} // namespace

Readability CountReadability(const QString& text) {
    QString s = text;
    for (const char16_t c : {char16_t(0x0000), char16_t(0x0008), char16_t(9), char16_t(11)})
        s.replace(QChar(c), Space);
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s = trimSpaces(CollapseRuns(s, QString(Space)));

    // A leading "." and a closing ". " so that every text ends one sentence.
    s = QLatin1Char('.') + s + QStringLiteral(". ");
    s.replace(QStringLiteral(" ."), QStringLiteral("."));
    s.replace(QStringLiteral(".."), QStringLiteral("."));

    Readability r;
    r.words = int(s.count(Space)); // the parts between spaces, less the empty last one

    s.replace(QStringLiteral("! "), QStringLiteral(". "));
    s.replace(QStringLiteral("? "), QStringLiteral(". "));
    s.replace(QStringLiteral(": "), QStringLiteral(". "));
    // mid(1) skips the added leading dot. The replacements above make "! ", "? " and ": " end
    // sentences too.
    r.sentences = int(QStringView(s).mid(1).count(QStringLiteral(". ")));
    if (r.sentences < 1) r.sentences = 1;

    // Only lower-case vowels and y count. Each run of them collapses to one marker and counts as
    // one syllable, so "there" has two.
    for (const char c : {'a', 'e', 'i', 'o', 'u', 'y'})
        s.replace(QLatin1Char(c), Marker);
    r.syllables = int(CollapseRuns(s, QString(Marker)).count(Marker));

    // Example: "Hi there" gives 2 words, 1 sentence and 3 syllables, so 2 * 0.39 + 1.5 * 11.8 -
    // 15.59 = 2.89, which rounds to grade 3.
    const double grade =
        double(r.words) / r.sentences * 0.39 + double(r.syllables) / r.words * 11.8 - 15.59;
    r.gradeLevel = std::max(1, RoundHalfEven(grade));
    return r;
}

QString ReadabilityReport(const QString& text) {
    const Readability r = CountReadability(text);
    return field(QStringLiteral("Grade Level:"), r.gradeLevel) +
           field(QStringLiteral("Words:......"), r.words) +
           field(QStringLiteral("Sentences:.."), r.sentences) +
           field(QStringLiteral("Syllables:.."), r.syllables);
}

} // namespace tavo
