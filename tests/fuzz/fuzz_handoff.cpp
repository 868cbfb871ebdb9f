// The hand-off frame another process sends: anything is either refused or read as a hand-off
// that writes back to exactly the same bytes.
#include "FuzzInput.h"
#include "shell/HandOff.h"

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<HandOff> read = HandOff::fromBytes(bytes);
    if (read) {
        FUZZ_CHECK(read->toBytes() == bytes, "an accepted frame writes back byte for byte");
        FUZZ_CHECK(HandOff::fromBytes(read->toBytes()) == read, "and reads back the same");
    }
    // Whatever a hand-off holds survives the trip.
    fuzz::FuzzInput in(data, size);
    HandOff made;
    made.workingFolder = in.text();
    made.commandLine = in.text();
    made.activationToken = in.text();
    if (made.toBytes().size() <= HandOff::MaxMessageSize && made.workingFolder.isValidUtf16() &&
        made.commandLine.isValidUtf16() && made.activationToken.isValidUtf16())
        FUZZ_CHECK(HandOff::fromBytes(made.toBytes()) == made, "a hand-off reads back whole");
    return 0;
}
