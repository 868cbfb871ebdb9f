#include "pdf/PdfFontFinder.h"

#include <QHash>
#include <QMutex>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace tavo {

namespace {

struct Candidate {
    PdfFontFace face;
    FcCharSet* charset = nullptr; // owned by the family's font set
};

struct Family {
    FcFontSet* set = nullptr; // kept for the process's life: the charsets point into it
    std::vector<Candidate> candidates;
};

// The sorted font list of each family asked for. The installed fonts do not change while
// Tavo runs often enough to be worth reading them again for every document.
Family& familyList(const QString& family) {
    static QHash<QString, std::shared_ptr<Family>> families;
    auto it = families.find(family);
    if (it != families.end()) return **it;

    auto entry = std::make_shared<Family>();
    families.insert(family, entry);
    FcConfig* config = FcConfigGetCurrent(); // loads the configuration on first use
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    entry->set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!entry->set) return *entry;

    for (int i = 0; i < entry->set->nfont; ++i) {
        FcPattern* font = entry->set->fonts[i];
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        FcBool scalable = FcFalse;
        FcBool variable = FcFalse;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        FcPatternGetBool(font, FC_VARIABLE, 0, &variable);
        // CFF outlines (most .otf files, Type 1) would need another kind of embedded font;
        // named instances of variable fonts share their file with the default one.
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            qstrcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 || !scalable ||
            variable || (index >> 16) != 0)
            continue;
        entry->candidates.push_back(
            {{QString::fromUtf8(reinterpret_cast<const char*>(file)), index}, charset});
    }
    return *entry;
}

} // namespace

QString PdfFontFinder::FamilyFor(const QString& baseFont) {
    if (baseFont.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("monospace");
    if (baseFont.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        baseFont.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("sans-serif");
    return QStringLiteral("serif");
}

std::vector<PdfFontAssignment> PdfFontFinder::Assign(const QString& family,
                                                     const std::vector<char32_t>& codePoints) {
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    std::vector<PdfFontAssignment> assignments;
    std::vector<char32_t> left = codePoints;
    std::vector<char32_t> still;
    for (const Candidate& candidate : familyList(family).candidates) {
        if (left.empty()) break;
        PdfFontAssignment assignment{candidate.face, {}};
        still.clear();
        for (const char32_t c : left) {
            if (FcCharSetHasChar(candidate.charset, c))
                assignment.codePoints.push_back(c);
            else
                still.push_back(c);
        }
        left.swap(still);
        if (!assignment.codePoints.empty()) assignments.push_back(std::move(assignment));
    }
    return assignments;
}

} // namespace tavo
