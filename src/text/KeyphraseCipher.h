// A polyalphabetic shift over a fixed alphabet of 96 characters: each character moves
// forward by the alphabet position of the keyphrase character under it, and back again
// when decoding. Characters outside the alphabet pass through unchanged both ways. A CR LF
// line break travels as "}CR{", so a text whose breaks are all CR LF encodes to one line;
// a lone CR or LF stays as it is.
#pragma once

#include <QString>

namespace tavo {

// The alphabet, positions 1 to 96: the 95 printable ASCII characters in Tavo's own order,
// then the tab. Texts encoded today must decode in every later version: never change it.
extern const QString CipherAlphabet;

// The encoded (decode false) or decoded (decode true) text; decoding the encoded text gives
// back every text. A keyphrase character outside the alphabet leaves its positions as they
// are. An empty keyphrase leaves the text unchanged.
QString KeyphraseCipher(const QString& text, const QString& keyphrase, bool decode);

} // namespace tavo
