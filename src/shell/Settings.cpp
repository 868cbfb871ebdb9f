/*
 * Turns Tavo's settings into text and back through a Registry, under the application key or, for
 * window placement, a window key the caller passes. Readers fetch text with read, which is "" when
 * missing, and parse it with static helpers that fall back to a default or a safe value. Every
 * writer ends with one sync, so the file is current when it returns. load gathers the start-up
 * values and save writes them back.
 */
#include "shell/Settings.h"

#include "core/LeadingNumber.h"
#include "core/clsDocument.h"
#include "shell/Registry.h"

namespace tavo {

QList<SettingDef> Settings::applicationValues() {
    // The first fourteen entries are in the same order as ValuesToSave writes them; the five
    // recent-file values and the later options follow.
    QList<SettingDef> defs{DateTimeFormat, WordWrap,          CreateBakFiles, LineNumbers,
                           FontName,       FontBold,          FontCharset,    FontItalic,
                           FontSize,       FontStrikethrough, FontUnderline,  FontWeight,
                           TextColor,      BackColor};
    for (const SettingDef& recent : RecentFiles)
        defs.append(recent);
    defs.append(KeepRecoveryCopies);
    defs.append(ReopenFiles);
    defs.append(SpellingLanguage);
    defs.append(UndoHistory);
    defs.append(OtherFilesEncoding);
    defs.append(DetectEncoding);
    return defs;
}

bool Settings::IsOn(const QString& text) {
    return text == QLatin1String("True");
}

QString Settings::BoolText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

int Settings::FontSizeFromText(const QString& text) {
    // Example: "9.5" rounds to 10 and "8.5" to 8, while "6" is raised to 8.
    const int size = RoundHalfEven(LeadingNumber(text));
    return size < 8 ? 8 : size;
}

int Settings::Int16FromText(const QString& text) {
    const int value = RoundHalfEven(LeadingNumber(text));
    // Out-of-range values become 0 rather than being clamped: 40000 reads as 0, while -5 stays -5.
    return value < -32768 || value > 32767 ? 0 : value;
}

std::optional<int> Settings::UndoHistoryFromText(const QString& text) {
    bool ok = false;
    // toInt accepts only a whole decimal number, so "12.0" or "12 items" fail just as numbers
    // outside clsDocument's snapshot bounds do.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < clsDocument::FewestSnapshots || value > clsDocument::MostSnapshots)
        return std::nullopt;
    return value;
}

RgbColor Settings::ColorFromText(const QString& text) {
    const double value = LeadingNumber(text);
    // Written as a negated range test so that a NaN, which fails both comparisons, also reads as
    // 0; 16777215 is kept, 16777216 reads as 0.
    if (!(value >= 0 && value <= 0xFFFFFF)) return 0;
    return RgbColor(RoundHalfEven(value));
}

EditorColors Settings::ColorsFromText(const QString& textColor, const QString& backColor) {
    EditorColors colors;
    colors.text = ColorFromText(textColor);
    colors.back = ColorFromText(backColor);
    // Only the pair 0 and 0 is changed: text 0 on back 255 stays as stored.
    if (colors.text == 0 && colors.back == 0) colors.back = 0xFFFFFF;
    return colors;
}

Settings::Settings(Registry& registry) : Settings(registry, ApplicationKey()) {}

Settings::Settings(Registry& registry, const QString& applicationKey)
    : m_registry(registry), m_key(applicationKey) {}

QString Settings::read(const SettingDef& setting) const {
    return m_registry.ReadSetting(m_key, setting.key());
}

bool Settings::option(const SettingDef& setting) const {
    const QString stored = read(setting);
    // The fallback also goes through IsOn, so a missing ReopenFiles reads as off and a missing
    // KeepRecoveryCopies as on.
    return IsOn(stored.isEmpty() ? setting.fallback() : stored);
}

void Settings::write(const SettingDef& setting, const QString& value) {
    m_registry.WriteSetting(m_key, setting.key(), value);
    // Written now, so a crash loses no choice.
    m_registry.sync();
}

QString Settings::dateTimeFormat() const {
    const QString stored = read(DateTimeFormat);
    return stored.isEmpty() ? DateTimeFormat.fallback() : stored;
}

int Settings::undoHistory() const {
    // A stored "5" is below the range, so the declared "10" is parsed instead; dereferencing that
    // parse relies on the default text being in range.
    return UndoHistoryFromText(read(UndoHistory))
        .value_or(*UndoHistoryFromText(UndoHistory.fallback()));
}

EditorFont Settings::font() const {
    EditorFont font;
    const QString name = read(FontName);
    font.name = name.isEmpty() ? FontName.fallback() : name;
    font.bold = option(FontBold);
    font.charset = Int16FromText(read(FontCharset));
    font.italic = option(FontItalic);
    font.size = FontSizeFromText(read(FontSize));
    font.strikethrough = option(FontStrikethrough);
    font.underline = option(FontUnderline);
    // Example: weight 700 makes the font bold and 400 makes it not bold, whatever f-bold says; a
    // weight of 0 keeps the stored flag.
    font.weight = Int16FromText(read(FontWeight));
    // The weight comes after the bold flag, so a stored weight decides the boldness.
    if (font.weight > 0) font.bold = font.weight > 550;
    return font;
}

EditorColors Settings::colors() const {
    return ColorsFromText(read(TextColor), read(BackColor));
}

QString Settings::recentFile(int index) const {
    // Indexes are 1-based: 1 reads MRU1, while 0 or 6 return "" without reading.
    if (index < 1 || index > RecentFileCount) return {};
    return read(RecentFiles[index - 1]);
}

void Settings::setRecentFile(int index, const QString& path) {
    if (index < 1 || index > RecentFileCount) return;
    write(RecentFiles[index - 1], path);
}

void Settings::setRecentFiles(const QStringList& paths) {
    // paths.value(i) gives "" past the list's end, so a shorter list clears the later slots; paths
    // beyond the fifth are dropped. One sync covers all five writes.
    for (int i = 0; i < RecentFileCount; ++i)
        m_registry.WriteSetting(m_key, RecentFiles[i].key(), paths.value(i));
    m_registry.sync();
}

StoredPlacement Settings::readPlacement(const QString& windowKey) const {
    StoredPlacement stored;
    // These come from the window key, not m_key, and are returned as raw text with no defaults
    // applied.
    stored.h = m_registry.ReadSetting(windowKey, PlacementHeight.key());
    stored.w = m_registry.ReadSetting(windowKey, PlacementWidth.key());
    stored.t = m_registry.ReadSetting(windowKey, PlacementTop.key());
    stored.l = m_registry.ReadSetting(windowKey, PlacementLeft.key());
    stored.s = m_registry.ReadSetting(windowKey, PlacementState.key());
    return stored;
}

void Settings::writePlacement(const QString& windowKey, WindowState state, const QRect& geometry) {
    for (const auto& [name, value] : SavePlacement(state, geometry))
        m_registry.WriteSetting(windowKey, name, value);
    m_registry.sync();
}

SettingsValues Settings::load() const {
    SettingsValues values;
    values.dateTimeFormat = dateTimeFormat();
    values.wordWrap = option(WordWrap);
    values.createBakFiles = option(CreateBakFiles);
    values.lineNumbers = option(LineNumbers);
    values.font = font();
    values.colors = colors();
    return values;
}

// Booleans are written as "True" or "False", the exact text IsOn accepts, and numbers as decimal
// text, so load reads back what save wrote; white is written as 16777215.
QList<QPair<QString, QString>> Settings::ValuesToSave(const SettingsValues& values) {
    const EditorFont& font = values.font;
    return {
        {DateTimeFormat.key(), values.dateTimeFormat},
        {WordWrap.key(), BoolText(values.wordWrap)},
        {CreateBakFiles.key(), BoolText(values.createBakFiles)},
        {LineNumbers.key(), BoolText(values.lineNumbers)},
        {FontName.key(), font.name},
        {FontBold.key(), BoolText(font.bold)},
        {FontCharset.key(), QString::number(font.charset)},
        {FontItalic.key(), BoolText(font.italic)},
        {FontSize.key(), QString::number(font.size)},
        {FontStrikethrough.key(), BoolText(font.strikethrough)},
        {FontUnderline.key(), BoolText(font.underline)},
        {FontWeight.key(), QString::number(font.weight)},
        {TextColor.key(), QString::number(values.colors.text)},
        {BackColor.key(), QString::number(values.colors.back)},
    };
}

void Settings::save(const SettingsValues& values) {
    for (const auto& [name, value] : ValuesToSave(values))
        m_registry.WriteSetting(m_key, name, value);
    // Saved at every shutdown: make sure it reaches the file before the process ends.
    m_registry.sync();
}

} // namespace tavo
