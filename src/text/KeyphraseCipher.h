// A polyalphabetic shift over a fixed alphabet of 96 characters: each character moves
// forward by the alphabet position of the keyphrase character under it, and back again
// when decoding. Line breaks travel as "}CR{", so an encoded text is one line.
#pragma once

#include <QString>

namespace tavo {

// The alphabet, positions 1 to 96: the 95 printable ASCII characters in Tavo's own order,
// then the tab. Texts encoded today must decode in every later version: never change it.
extern const QString CipherAlphabet;

// The encoded (decode false) or decoded (decode true) text. A position where neither the
// text nor the keyphrase character is in the alphabet keeps its text character. An empty
// keyphrase leaves the text unchanged.
QString KeyphraseCipher(const QString& text, const QString& keyphrase, bool decode);

} // namespace tavo
