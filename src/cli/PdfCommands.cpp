/*
 * Implements the pdf command. runPdf takes each option out of the arguments, checks it, and fills
 * a PdfOptions. Only when every option is valid and no argument is left does it read the whole
 * input and pass it to PdfWriter::ConvertToPDF. The resulting bytes go out through writeBytes
 * rather than writeText, so the output encoding and line-break options do not touch them. Notes
 * the writer leaves in its report go to standard error, each prefixed with "pdf: ".
 */
#include "cli/PdfCommands.h"

#include "pdf/PdfWriter.h"

#include <algorithm>

namespace tavo::cli {

namespace {

// The largest page a PDF reader must accept is 200 inches on a side.
constexpr double MaxPageInches = 200.0;

// Accepts a side above 0 and at most MaxPageInches: "0" and "-1" fail, "200" passes, "200.5"
// fails.
bool parseInches(const QString& word, float* inches) {
    bool ok = false;
    const double value = word.toDouble(&ok);
    // Written as !(value > 0.0) so NaN, for which every comparison is false, is also refused.
    if (!ok || !(value > 0.0) || value > MaxPageInches) return false;
    *inches = float(value);
    return true;
}

int runPdf(CliRun& run) {
    PdfOptions options;
    // One missing flag is shared by every takeOption call and checked once, after all options have
    // been taken.
    bool missing = false;
    if (const auto font = run.takeOption(QStringLiteral("--font"), &missing)) {
        const QStringList fonts{QStringLiteral("Courier"), QStringLiteral("Times-Roman"),
                                QStringLiteral("Arial")};
        // The font name is matched ignoring case, but the spelling from the list is stored, so
        // "arial" becomes "Arial".
        const auto it = std::find_if(fonts.begin(), fonts.end(), [&](const QString& f) {
            return f.compare(*font, Qt::CaseInsensitive) == 0;
        });
        if (it == fonts.end())
            return run.reject(QStringLiteral("pdf: --font must be Courier, Times-Roman or Arial"));
        options.sFontName = *it;
    }
    if (const auto size = run.takeOption(QStringLiteral("--size"), &missing)) {
        if (!parseInt(*size, &options.FontPointSize) || options.FontPointSize < 1 ||
            options.FontPointSize > 32767)
            return run.reject(QStringLiteral("pdf: --size must be a whole number of points "
                                             "from 1 to 32767"));
    }
    // parseInt alone would accept any angle; the list limits it to quarter turns.
    if (const auto rotation = run.takeOption(QStringLiteral("--rotation"), &missing)) {
        if (!parseInt(*rotation, &options.Rotation) ||
            !QList<int>{0, 90, 180, 270}.contains(options.Rotation))
            return run.reject(QStringLiteral("pdf: --rotation must be 0, 90, 180 or 270"));
    }
    if (const auto page = run.takeOption(QStringLiteral("--page"), &missing)) {
        // The split on 'x' ignores case and keeps empty parts, so "8.5X11" works while "8.5x" or
        // "8.5x11x2" leaves an empty side or a wrong count and is rejected.
        const QStringList sides =
            page->split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (sides.size() != 2 || !parseInches(sides[0], &options.sPageWidth) ||
            !parseInches(sides[1], &options.sPageHeight))
            return run.reject(QStringLiteral("pdf: --page must be WIDTHxHEIGHT in inches, "
                                             "each above 0 and at most 200 (8.5x11)"));
    }
    // Pairs each text option with the PdfOptions field it fills, so all four are taken in one loop
    // and stored as given, unchecked.
    const struct {
        const char* name;
        QString* field;
    } texts[] = {{"--title", &options.sTitle},
                 {"--author", &options.sAuthor},
                 {"--subject", &options.sSubject},
                 {"--keywords", &options.sKeywords}};
    for (const auto& t : texts) {
        if (const auto value = run.takeOption(QString::fromLatin1(t.name), &missing))
            *t.field = *value;
    }
    // Checked after every option's own test, so a bad --size value is reported ahead of a missing
    // --font value.
    if (missing) return run.reject(QStringLiteral("pdf: an option lacks its value"));
    // Whatever is left after the options were taken is unknown; only the first such word is named.
    if (!run.args.isEmpty())
        return run.reject(QStringLiteral("pdf: unknown argument \"%1\"").arg(run.args.first()));

    // Set only after every check has passed, just before the input is read.
    options.creationDate = QDateTime::currentDateTime();
    PdfReport report;
    run.writeBytes(PdfWriter::ConvertToPDF(run.inputText(), options, nullptr, &report));
    for (const QString& note : report.notes())
        run.message(QStringLiteral("pdf: ") + note);
    return 0;
}

} // namespace

void addPdfCommands(CliCommands& commands) {
    // The arguments string is the synopsis that --help wraps at its brackets.
    commands.append(
        {QStringLiteral("pdf"),
         QStringLiteral("[--font Courier|Times-Roman|Arial] [--size POINTS] "
                        "[--rotation 0|90|180|270] [--page WIDTHxHEIGHT] [--title T] "
                        "[--author A] [--subject S] [--keywords K]"),
         QStringLiteral("writes the input as a PDF file (defaults: Courier, 10 points, 8.5x11 "
                        "inches; characters outside Windows-1252 are shown in an installed font "
                        "that has them, embedded; those no font has, and right-to-left and Indic "
                        "scripts, become \"?\", counted on standard error)"),
         runPdf});
}

} // namespace tavo::cli
