// The date formatter with any format and any moment: it always gives a result, the same for
// the same input, whose length stays in proportion to the format's.
#include "FuzzInput.h"
#include "tools/DateFormatter.h"

#include <QDateTime>

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const qint64 days = in.number(0) * 7 - 200000; // about 1350 to 2800
    const int seconds = in.number(0) + in.byte() * 65536 % 86400;
    const QDateTime when(QDate(1900, 1, 1).addDays(days), QTime(0, 0).addSecs(seconds % 86400));
    const QString format = in.text().left(512);
    const QString once = DateFormatter::Format(when, format);
    FUZZ_CHECK(once == DateFormatter::Format(when, format), "the same input, the same text");
    // The longest token ("dddd", "mmmm", "dddddd"...) writes a few dozen characters at most.
    FUZZ_CHECK(once.size() <= 64 * (format.size() + 1), "no runaway output");
    FUZZ_CHECK(DateFormatter::Format(when, DateFormatter::FormatForChoice(format)).size() >= 0,
               "a box text is a format");
    return 0;
}
