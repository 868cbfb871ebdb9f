/*
 * Registers two tool commands: calc feeds the input to a Calculator key by key and prints its
 * final display, and date formats the current moment, or the one given with --at, in a given
 * format or the saved Date/Time Format setting.
 */
#include "cli/ToolCommands.h"

#include "shell/Registry.h"
#include "shell/Settings.h"
#include "tools/Calculator.h"
#include "tools/DateFormatter.h"

#include <QDateTime>

namespace tavo::cli {

namespace {

int runCalc(CliRun& run) {
    if (!run.args.isEmpty()) return run.reject(QStringLiteral("calc takes no arguments"));
    Calculator calc;
    // Messages from the calculator go through run.message, not into the output.
    calc.showMessage = [&run](const QString& text) { run.message(text); };
    for (const QChar c : run.inputText()) {
        // Line breaks only separate the keys; Enter would otherwise finish on every line.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
        // Each character goes in as one key. An Ok result runs the calculation at once, Cancel
        // starts over, and any other result leaves the calculator as it is.
        switch (calc.typeCharacter(c)) {
        case Calculator::KeyResult::Ok:
            calc.ok();
            break;
        case Calculator::KeyResult::Cancel:
            // A cancelled calculator opens again from the start.
            calc.clear();
            break;
        default:
            break;
        }
    }
    // Only the display after the last key is written, as a single line.
    run.writeLines({calc.display});
    return 0;
}

int runDate(CliRun& run) {
    bool missing = false;
    // --at is taken out of args first, so its value is not counted as a FORMAT below.
    const std::optional<QString> at = run.takeOption(QStringLiteral("--at"), &missing);
    if (missing) return run.reject(QStringLiteral("--at needs a moment: YYYY-MM-DDTHH:MM:SS"));
    QDateTime when = QDateTime::currentDateTime();
    if (at) {
        // Splitting on 'T' must give exactly two parts; anything else leaves date and time
        // invalid, so the moment is rejected. For example, "2020-01-02T03:04:05" splits into
        // "2020-01-02" and "03:04:05".
        const QStringList parts = at->split(QLatin1Char('T'));
        const QDate date = parts.size() == 2
                               ? QDate::fromString(parts.at(0), QStringLiteral("yyyy-MM-dd"))
                               : QDate();
        const QTime time = parts.size() == 2
                               ? QTime::fromString(parts.at(1), QStringLiteral("HH:mm:ss"))
                               : QTime();
        // UTC: a moment given by its clock reading must not move across a summer-time gap.
        when = QDateTime(date, time, Qt::UTC);
        if (!date.isValid() || !time.isValid())
            return run.reject(QStringLiteral("not a moment (YYYY-MM-DDTHH:MM:SS): ") + *at);
    }
    // Once --at is gone, at most one argument may remain.
    if (run.args.size() > 1) return run.reject(QStringLiteral("date takes one FORMAT"));
    QString format;
    if (!run.args.isEmpty()) {
        format = run.args.first();
    } else {
        // With no FORMAT, the format saved in the settings is read through the registry.
        Registry registry;
        format = Settings(registry).dateTimeFormat();
    }
    run.writeLines({DateFormatter::Format(when, format)});
    return 0;
}

} // namespace

void addToolCommands(CliCommands& commands) {
    commands.append({QStringLiteral("calc"), QString(),
                     QStringLiteral("types the input's characters into the calculator and "
                                    "prints its display"),
                     runCalc});
    commands.append({QStringLiteral("date"), QStringLiteral("[FORMAT] [--at YYYY-MM-DDTHH:MM:SS]"),
                     QStringLiteral("prints now (or the moment given) in FORMAT (default: the "
                                    "Date/Time Format setting)"),
                     runDate});
}

} // namespace tavo::cli
