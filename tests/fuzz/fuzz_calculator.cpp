// The calculator fed any keys: its display is always a number it can show (never "inf",
// "nan" or two decimal points), or a message it put there itself.
#include "FuzzInput.h"
#include "tools/Calculator.h"

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Calculator calc;
    calc.showMessage = [](const QString&) {};
    calc.load();
    static const char keys[] = "0123456789.+-*x/=%\b\x1b\r";
    for (size_t i = 0; i < size && i < 4096; ++i) {
        const uint8_t b = data[i];
        switch (b % 32) {
        case 24:
            calc.clearEntry();
            break;
        case 25:
            calc.clear();
            break;
        case 26:
            calc.backspace();
            break;
        case 27:
            calc.percent();
            break;
        case 28:
            calc.ok();
            break;
        case 29:
            calc.paste(QString::number(double(b) * 1e300 * double(i)));
            break;
        default:
            calc.typeCharacter(QChar(keys[(b % 32) % (sizeof keys - 1)]));
            break;
        }
        const QString shown = calc.display.toLower();
        FUZZ_CHECK(!shown.contains(QLatin1String("inf")) && !shown.contains(QLatin1String("nan")),
                   "the display never shows inf or nan");
        FUZZ_CHECK(shown.count(u'.') <= 1, "at most one decimal point");
    }
    return 0;
}
