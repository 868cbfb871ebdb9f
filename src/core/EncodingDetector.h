// Guesses the encoding of bytes that are not UTF-8, for Options > "Encoding of Other
// Files" > "Detect". Behind this one function so that the detector can be replaced.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavo {

class EncodingDetector {
public:
    // The detector's name for the bytes' encoding ("ISO-8859-2", "WINDOWS-1252",
    // "SHIFT_JIS"), or "" when it is unsure. Only the first few mebibytes are looked at.
    static QByteArray detect(QByteArrayView bytes);
};

} // namespace tavo
