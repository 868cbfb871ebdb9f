// What the Save As PDF dialog offers and how its entries become the writer's options: the
// items of its lists, the values it opens with, the title and output name it proposes.
#pragma once

#include "pdf/PdfWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavo {

struct RotationItem {
    QString text;
    int value = 0;
};

// The dialog's entries as texts, the way its boxes and lists hold them.
struct SaveAsPdfEntries {
    QString author;
    QString title;
    QString subject;
    QString keywords;
    QString font = QStringLiteral("Courier");
    QString fontSize = QStringLiteral("10pt");
    QString rotation = QStringLiteral("Normal");
    QString pageSize = QStringLiteral("8.5\" x 11\"");

    bool operator==(const SaveAsPdfEntries&) const = default;
};

class SaveAsPdfChoices {
public:
    static QStringList FontItems();
    static QStringList FontSizeItems();
    static QList<RotationItem> RotationItems();
    // Inches, width by height; the double quote is the inch sign.
    static QStringList PageSizeItems();

    // The document's file name without its folder ('\' or '/') and without its extension;
    // "" for a document that has no file yet.
    static QString TitleFor(const QString& currentFile);
    // The document's full name with ".pdf" in place of its extension (added when it has
    // none); "" for a document that has no file yet.
    static QString DefaultOutputName(const QString& currentFile);

    // The writer's options for the entries: the size is the number the size item starts
    // with, the page width the number the page item starts with and the height the one
    // its last three characters start with. No creation date is set.
    static PdfOptions OptionsFor(const SaveAsPdfEntries& entries);
};

} // namespace tavo
