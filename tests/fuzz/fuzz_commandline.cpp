// The command-line splitter: names are never empty, never hold a double quote or an edge
// space, and a line made from separate arguments splits back into them.
#include "FuzzInput.h"
#include "shell/CommandLine.h"

#include <QStringList>

using namespace tavo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput in(data, size);
    const QString line = in.text();
    for (const QString& name : ParseCommandLine(line)) {
        FUZZ_CHECK(!name.isEmpty(), "no empty name");
        FUZZ_CHECK(!name.contains(u'"'), "no double quote in a name");
        FUZZ_CHECK(!name.startsWith(u' ') && !name.endsWith(u' '), "names are trimmed");
    }
    QStringList arguments, expected;
    while (!in.atEnd()) {
        const QString argument = in.text();
        arguments << argument;
        const QString name = OpenCommandLineName(argument);
        if (!name.isEmpty()) expected << name;
    }
    FUZZ_CHECK(ParseCommandLine(CommandLineFromArguments(arguments)) == expected,
               "separate arguments come back as separate names");
    return 0;
}
