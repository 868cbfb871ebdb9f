// The keyphrase cipher on any text and keyphrase: decoding the encoded text gives back every
// text, and an empty keyphrase changes nothing.
#include "FuzzInput.h"
#include "text/KeyphraseCipher.h"

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const QString keyphrase = in.text().left(64);
    const QString text = in.text().left(1 << 14);
    const QString encoded = KeyphraseCipher(text, keyphrase, false);
    FUZZ_CHECK(KeyphraseCipher(encoded, keyphrase, true) == text,
               "decode of encode gives the text");
    if (keyphrase.isEmpty()) FUZZ_CHECK(encoded == text, "an empty keyphrase changes nothing");
    return 0;
}
