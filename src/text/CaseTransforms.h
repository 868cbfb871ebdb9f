// The character-level transforms of the Text menu: the case changes, Scramble, Reverse,
// the (c) (r) (tm) symbols and Tabs to Spaces. Every one maps a text to a text; the empty
// text gives the empty text. Case mapping is one character to one character, so the
// length of the text and every offset in it stay the same.
#pragma once

#include "text/RandomGenerator.h"

#include <QString>

namespace tavo {

QString UpperCase(const QString& text);
QString LowerCase(const QString& text);
// First character of every word upper case, the rest of the word lower case. Only
// NUL, tab, LF, VT, FF, CR and space separate words: 'mary-jane' gives 'Mary-jane'.
QString ProperCase(const QString& text);
// Every character that equals its own upper-case form goes to lower case, every other
// one to upper case.
QString ToggleCase(const QString& text);
// Positions counted from 1 over the whole text, line breaks included: odd ones upper
// case, even ones lower case.
QString ClownCase(const QString& text);

// The same characters in a uniformly random order, drawn from rng one per character.
QString ScrambleText(const QString& text, RandomGenerator& rng = RandomGenerator::program());
// Characters in reverse order with every line break kept as CR LF (a lone CR too).
QString ReverseText(const QString& text);
// "(c)", "(r)" and "(tm)" in any letter case become ©, ® and ™.
QString SpecialCharacters(const QString& text);
// Every tab becomes three spaces; there are no tab stops.
QString TabsToSpaces(const QString& text);

} // namespace tavo
