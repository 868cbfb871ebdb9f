#include "spell/SpellFuncs.h"

#include "spell/Dictionary.h"
#include "spell/SeparatorTable.h"

#include <QSet>

#include <algorithm>

namespace tavo {

namespace {

// Reports i / last as a whole percentage, only when it changes.
class ProgressSteps {
public:
    ProgressSteps(const SpellProgress& progress, qsizetype last)
        : m_progress(progress), m_last(last) {}
    void at(qsizetype i) {
        if (!m_progress) return;
        const int percent = m_last > 0 ? int(i * 100 / m_last) : 0;
        if (percent == m_shown) return;
        m_shown = percent;
        m_progress(percent);
    }

private:
    const SpellProgress& m_progress;
    qsizetype m_last;
    int m_shown = -1;
};

bool allSpaces(QStringView piece) {
    return std::all_of(piece.begin(), piece.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// Numbers (1234, the pieces of 100,000) are no words to spell.
bool allDigits(QStringView piece) {
    return std::all_of(piece.begin(), piece.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QStringList FindMisspelledWords(const QString& text, const Dictionary& dictionary,
                                const SpellProgress& progress) {
    const QString list = SeparatorTable::shared().ToWordList(text);
    const QChar* const begin = list.constData();
    const QChar* const end = begin + list.size();
    ProgressSteps steps(progress, qsizetype(std::count(begin, end, QLatin1Char(';'))));

    QSet<QStringView> found; // views into list, which outlives them
    QStringList words;
    qsizetype index = 0;
    for (const QChar* start = begin;; ++index) {
        steps.at(index);
        const QChar* stop = std::find(start, end, QLatin1Char(';'));
        const QStringView piece(start, stop - start);
        if (piece.size() >= 3 && !allSpaces(piece) && !allDigits(piece) && !found.contains(piece) &&
            !dictionary.lookup(piece)) {
            found.insert(piece);
            words.append(piece.toString());
        }
        if (stop == end) break;
        start = stop + 1;
    }
    std::sort(words.begin(), words.end());
    return words;
}

int SuggestionLimit(qsizetype length) {
    // length * 0.5 with halves going to the even neighbour.
    qsizetype half = length / 2;
    if (length % 2 != 0 && half % 2 != 0) ++half;
    return int(std::max<qsizetype>(half, 2));
}

namespace {

// The score of two words each with a space appended, over the first m pairs.
int pairScore(QStringView paddedW, QStringView paddedD, qsizetype m) {
    int score = 0;
    for (qsizetype j = 0; j < m; ++j) {
        const QChar a = paddedW[j];
        const QChar b = paddedW[j + 1];
        for (qsizetype k = 0; k + 1 < paddedD.size(); ++k) {
            if (paddedD[k] == a && paddedD[k + 1] == b) {
                ++score;
                break;
            }
        }
    }
    return score;
}

} // namespace

int PairScore(const QString& word, const QString& entry) {
    return pairScore(word + QLatin1Char(' '), entry + QLatin1Char(' '),
                     std::min(word.size(), entry.size()));
}

Suggestions GetSuggestions(const QString& word, const Dictionary& dictionary,
                           const SpellProgress& progress) {
    Suggestions result;
    const QString w = word.trimmed().toLower();
    if (w.size() < 3) return result;
    if (!std::all_of(w.begin(), w.end(), SeparatorTable::isWordCharacter)) return result;

    // The entries are the pieces of the dictionary string between semicolons, read in
    // place rather than split into a list for every word.
    const QString& text = dictionary.text();
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    ProgressSteps steps(progress, qsizetype(std::count(begin, end, QLatin1Char(';'))));
    const QString paddedW = w + QLatin1Char(' ');
    const int limitW = SuggestionLimit(w.size());
    int best = 0;
    QString paddedD;
    qsizetype index = 0;
    for (const QChar* start = begin;; ++index) {
        steps.at(index);
        const QChar* stop = std::find(start, end, QLatin1Char(';'));
        const qsizetype length = stop - start;
        if (length < w.size() + 3 && length > w.size() - 3) {
            paddedD.resize(length + 1);
            std::copy(start, stop, paddedD.data());
            paddedD[length] = QLatin1Char(' ');
            const int score = pairScore(paddedW, paddedD, std::min(w.size(), length));
            if (score > limitW || score > SuggestionLimit(length)) {
                result.items.append({QString(start, length), score});
                best = std::max(best, score);
            }
        }
        if (stop == end) break;
        start = stop + 1;
    }
    // A sorted list: equal words keep the order they were found in.
    std::stable_sort(result.items.begin(), result.items.end(),
                     [](const Suggestion& a, const Suggestion& b) { return a.word < b.word; });
    for (qsizetype i = 0; i < result.items.size(); ++i) {
        if (result.items.at(i).score == best) {
            result.selected = int(i);
            break;
        }
    }
    if (result.selected < 0 && !result.items.isEmpty()) result.selected = 0;
    return result;
}

QString ReplaceWholeWord(const QString& text, const QString& word, const QString& replacement) {
    // An empty word would match everywhere without ever moving on.
    if (word.isEmpty()) return text;
    // The word rules of the word list: a word is replaced whole or not at all.
    const auto wordCharacter = SeparatorTable::isWordCharacter;
    QString result;
    qsizetype copied = 0; // text before this has been moved into result
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive);
        if (at < 0) break;
        const qsizetype after = at + word.size();
        // Right after a replacement, the neighbour in front is the replacement's end.
        bool hasBefore = true;
        QChar before;
        if (at > copied)
            before = text.at(at - 1);
        else if (!result.isEmpty())
            before = result.back();
        else
            hasBefore = false;
        const bool inside = (hasBefore && wordCharacter(before)) ||
                            (after < text.size() && wordCharacter(text.at(after)));
        if (inside) {
            from = at + 1;
            continue;
        }
        result += QStringView(text).mid(copied, at - copied);
        result += replacement;
        copied = after;
        from = after;
    }
    if (copied == 0) return text;
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace tavo
