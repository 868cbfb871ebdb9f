/*
 * Builds the encodings users can pick from and finds one by name. readable() makes its list once:
 * Tavo's six own entries first, then each candidate the machine's converters know, in table order.
 * writable() copies that list and adds "UTF-8 with BOM". find() matches a name against writable()
 * after folding both sides, then tries two extra spellings, and last asks the converters for the
 * name itself.
 */
#include "core/EncodingList.h"

namespace tavo {

namespace {

// A converter's name and the submenu it is listed under.
struct Candidate {
    const char* codec;
    const char* group;
};

// The converters' encodings worth offering, grouped as users look for them. Those the
// machine lacks are left out when the list is made.
constexpr Candidate Candidates[] = {
    {"ISO-8859-1", "ISO 8859"},    {"ISO-8859-2", "ISO 8859"},
    {"ISO-8859-3", "ISO 8859"},    {"ISO-8859-4", "ISO 8859"},
    {"ISO-8859-5", "ISO 8859"},    {"ISO-8859-6", "ISO 8859"},
    {"ISO-8859-7", "ISO 8859"},    {"ISO-8859-8", "ISO 8859"},
    {"ISO-8859-9", "ISO 8859"},    {"ISO-8859-10", "ISO 8859"},
    {"ISO-8859-11", "ISO 8859"},   {"ISO-8859-13", "ISO 8859"},
    {"ISO-8859-14", "ISO 8859"},   {"ISO-8859-15", "ISO 8859"},
    {"ISO-8859-16", "ISO 8859"},   {"Windows-1250", "Windows"},
    {"Windows-1251", "Windows"},   {"Windows-1253", "Windows"},
    {"Windows-1254", "Windows"},   {"Windows-1255", "Windows"},
    {"Windows-1256", "Windows"},   {"Windows-1257", "Windows"},
    {"Windows-1258", "Windows"},   {"Windows-874", "Windows"},
    {"KOI8-R", "Cyrillic"},        {"KOI8-U", "Cyrillic"},
    {"IBM866", "Cyrillic"},        {"x-mac-cyrillic", "Cyrillic"},
    {"Shift_JIS", "East Asian"},   {"EUC-JP", "East Asian"},
    {"ISO-2022-JP", "East Asian"}, {"GB18030", "East Asian"},
    {"GBK", "East Asian"},         {"Big5", "East Asian"},
    {"Big5-HKSCS", "East Asian"},  {"EUC-KR", "East Asian"},
    {"IBM437", "Other"},           {"IBM850", "Other"},
    {"IBM852", "Other"},           {"macintosh", "Other"},
    {"TIS-620", "Other"},
};

// Lower-cases and drops spaces, '-' and '_', so "UTF-16 LE", "utf16le" and "UTF_16-LE" all fold to
// "utf16le".
QString folded(const QString& name) {
    QString out;
    for (const QChar c : name)
        if (c != u' ' && c != u'-' && c != u'_') out += c.toLower();
    return out;
}

// An encoding Tavo converts itself: no codec name and no group, so it sits on the first menu
// level.
EncodingList::Entry own(const char* name, TextEncoding encoding) {
    return {QString::fromLatin1(name), TextFormat{encoding, LineBreakStyle::None, {}}, QString()};
}

} // namespace

const QList<EncodingList::Entry>& EncodingList::readable() {
    // A function-local static, built on the first call and never rebuilt while the program runs.
    static const QList<Entry> list = [] {
        QList<Entry> l{
            own("UTF-8", TextEncoding::Utf8),        own("Windows-1252", TextEncoding::Windows1252),
            own("UTF-16 LE", TextEncoding::Utf16Le), own("UTF-16 BE", TextEncoding::Utf16Be),
            own("UTF-32 LE", TextEncoding::Utf32Le), own("UTF-32 BE", TextEncoding::Utf32Be)};
        for (const Candidate& c : Candidates) {
            const QByteArray codec(c.codec);
            if (!TextFile::hasCodec(codec)) continue;
            l.append({QString::fromLatin1(c.codec),
                      TextFormat{TextEncoding::Codec, LineBreakStyle::None, codec},
                      QString::fromLatin1(c.group)});
        }
        return l;
    }();
    return list;
}

QList<EncodingList::Entry> EncodingList::writable() {
    QList<Entry> list = readable();
    // Index 1 is just after UTF-8, which readable() always puts first.
    list.insert(1, own("UTF-8 with BOM", TextEncoding::Utf8Bom));
    return list;
}

std::optional<EncodingList::Entry> EncodingList::find(const QString& name) {
    const QString key = folded(name);
    // A name made only of separators, such as " - ", folds to "" and matches nothing.
    if (key.isEmpty()) return std::nullopt;
    // Searched in writable() so that "utf-8 with bom" (folded "utf8withbom") finds the added
    // entry.
    for (const Entry& entry : writable())
        if (folded(entry.name) == key) return entry;
    // Spellings no listed name folds to: "UTF8-BOM" folds to "utf8bom", "CP-1252" to "cp1252".
    if (key == QLatin1String("utf8bom")) return own("UTF-8 with BOM", TextEncoding::Utf8Bom);
    if (key == QLatin1String("cp1252")) return own("Windows-1252", TextEncoding::Windows1252);
    // Another name of a listed encoding ("latin2"), or one the list leaves out.
    const QByteArray codec = name.trimmed().toLatin1();
    if (!TextFile::hasCodec(codec)) return std::nullopt;
    return Entry{name.trimmed(), TextFormat{TextEncoding::Codec, LineBreakStyle::None, codec},
                 QString()};
}

} // namespace tavo
