/*
 * Supplies the Save As PDF dialog's list items as fixed texts and turns its entries back into
 * PdfOptions by reading numbers from those same texts, so the items and OptionsFor must stay in
 * step. The rotation is found by matching the entry against RotationItems, and the sizes are read
 * from the item strings themselves. TitleFor and DefaultOutputName both split names with
 * FileNamePart and treat a full stop at the start of the name as part of the name.
 */
#include "pdf/SaveAsPdfChoices.h"

#include "core/FileFuncs.h"
#include "core/LeadingNumber.h"

namespace tavo {

namespace {
// The name part's extension starts at its last full stop; a leading one (".profile") is
// part of the name.
qsizetype extensionDot(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Maps the dot's index in the name back to the whole path: for "C:\docs\a.b.txt", the name
    // "a.b.txt" (7 characters) has its last dot at 3, giving 15 - 7 + 3 = 11. For ".profile" the
    // dot is at 0, so the result is -1.
    return dot > 0 ? path.size() - name.size() + dot : -1;
}
} // namespace

QStringList SaveAsPdfChoices::FontItems() {
    return {QStringLiteral("Courier"), QStringLiteral("Times-Roman"), QStringLiteral("Arial")};
}

QStringList SaveAsPdfChoices::FontSizeItems() {
    return {QStringLiteral("8pt"),  QStringLiteral("10pt"), QStringLiteral("12pt"),
            QStringLiteral("14pt"), QStringLiteral("16pt"), QStringLiteral("18pt"),
            QStringLiteral("20pt")};
}

QList<RotationItem> SaveAsPdfChoices::RotationItems() {
    return {{QStringLiteral("Normal"), 0},
            {QStringLiteral("Right 90\u00ba"), 90},
            {QStringLiteral("Inverted"), 180},
            {QStringLiteral("Left 90\u00ba"), 270}};
}

QStringList SaveAsPdfChoices::PageSizeItems() {
    return {QStringLiteral("8.5\" x 11\""), QStringLiteral("8.5\" x 14\""),
            QStringLiteral("14\" x 11\"")};
}

QString SaveAsPdfChoices::TitleFor(const QString& currentFile) {
    if (currentFile.isEmpty()) return QString();
    const QString name = FileNamePart(currentFile);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString SaveAsPdfChoices::DefaultOutputName(const QString& currentFile) {
    if (currentFile.isEmpty()) return QString();
    const qsizetype dot = extensionDot(currentFile);
    // "notes.txt" becomes "notes.pdf", and "README" (no dot) becomes "README.pdf".
    return (dot < 0 ? currentFile : currentFile.left(dot)) + QStringLiteral(".pdf");
}

PdfOptions SaveAsPdfChoices::OptionsFor(const SaveAsPdfEntries& entries) {
    PdfOptions options;
    options.sFontName = entries.font;
    // "12pt" gives the leading number 12. Rounding half to even keeps a fractional entry an
    // integer point size.
    options.FontPointSize = RoundHalfEven(LeadingNumber(entries.fontSize));
    options.Rotation = 0;
    // An entry matching no item leaves the rotation at 0.
    for (const RotationItem& item : RotationItems())
        if (item.text == entries.rotation) options.Rotation = item.value;
    options.sPageWidth = float(LeadingNumber(entries.pageSize));
    // The right(3) relies on every height being two digits plus the inch sign: "8.5\" x 14\""
    // gives "14\"", so 14.
    options.sPageHeight = float(LeadingNumber(entries.pageSize.right(3)));
    options.sAuthor = entries.author;
    options.sKeywords = entries.keywords;
    options.sSubject = entries.subject;
    options.sTitle = entries.title;
    return options;
}

} // namespace tavo
