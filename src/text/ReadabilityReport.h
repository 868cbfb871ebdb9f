// Word, sentence and syllable counts and the Flesch-Kincaid grade level of a text, by
// simple character rules of Tavo's own rather than a linguistic analysis.
#pragma once

#include <QString>

namespace tavo {

struct Readability {
    int gradeLevel = 1;
    int words = 0;
    int sentences = 0;
    int syllables = 0;
};

// The counts and the grade (rounded halves to even, at least 1).
Readability CountReadability(const QString& text);

// Four lines, each ending with CR LF: "Grade Level:", "Words:......", "Sentences:.." and
// "Syllables:.." followed by the value right-aligned in ten places filled with dots.
QString ReadabilityReport(const QString& text);

// The title line above the report, in the message box and in the text.
inline const QString ReadabilityTitle = QStringLiteral("Flesch-Kincaid Readabilty");

} // namespace tavo
