// Every stored value of Tavo, declared once with its default, and the typed readers
// and writers built on the text form they are stored in.
#pragma once

#include "core/Editor.h"
#include "shell/FormFuncs.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavo {

class Registry;

struct SettingDef {
    const char* name;
    const char* defaultText;

    QString key() const { return QString::fromLatin1(name); }
    QString fallback() const { return QString::fromLatin1(defaultText); }
};

struct EditorColors {
    RgbColor text = 0;
    RgbColor back = 0xFFFFFF;
};

// What SaveSettings writes and start-up reads back.
struct SettingsValues {
    QString dateTimeFormat = QStringLiteral("yyyy/Mm/Dd h:Mm:Ss AMPM");
    bool wordWrap = false;
    bool createBakFiles = false;
    bool lineNumbers = false;
    EditorFont font;
    EditorColors colors;
};

class Settings {
public:
    // Values of the application key.
    static constexpr SettingDef DateTimeFormat{"dtf", "yyyy/Mm/Dd h:Mm:Ss AMPM"};
    static constexpr SettingDef WordWrap{"ww", "False"};
    static constexpr SettingDef CreateBakFiles{"bf", "False"};
    static constexpr SettingDef LineNumbers{"ln", "False"};
    static constexpr SettingDef FontName{"f-name", "Courier"};
    static constexpr SettingDef FontBold{"f-bold", "False"};
    static constexpr SettingDef FontCharset{"f-cset", "0"};
    static constexpr SettingDef FontItalic{"f-ital", "False"};
    static constexpr SettingDef FontSize{"f-size", "8"};
    static constexpr SettingDef FontStrikethrough{"f-strk", "False"};
    static constexpr SettingDef FontUnderline{"f-undl", "False"};
    static constexpr SettingDef FontWeight{"f-wght", "0"};
    static constexpr SettingDef TextColor{"c-text", "0"};
    // Black text on black would be unreadable: both 0 (also both missing) means white.
    static constexpr SettingDef BackColor{"c-back", "0"};
    // The extensions ticked in Options > Associations: ";txt;html;" (";" when none).
    static constexpr SettingDef Associations{"assoc", ""};
    // Recovery copies of unsaved text ("False" keeps none).
    static constexpr SettingDef KeepRecoveryCopies{"recovery", "True"};
    // Options > "Reopen Files at Start": a start without file names opens the files of the
    // last normal exit again.
    static constexpr SettingDef ReopenFiles{"reopen", "False"};
    // Options > "Spelling Language": the word list's name, or English (the shipped list).
    static constexpr SettingDef SpellingLanguage{"spell-lang", "English"};
    // Options > "Undo History": the whole-text snapshots each document's history keeps.
    static constexpr SettingDef UndoHistory{"undo", "10"};
    // Options > "Encoding of Other Files": what a file that is neither UTF-8 nor marked is
    // read as (an encoding's name as the list spells it), and whether the detector is asked
    // first, that encoding being what is left when it is unsure.
    static constexpr SettingDef OtherFilesEncoding{"enc-other", "Windows-1252"};
    static constexpr SettingDef DetectEncoding{"enc-detect", "False"};
    static constexpr int RecentFileCount = 5;
    static constexpr SettingDef RecentFiles[RecentFileCount] = {
        {"MRU1", ""}, {"MRU2", ""}, {"MRU3", ""}, {"MRU4", ""}, {"MRU5", ""}};

    // Values of a window key (twips and the window state number).
    static constexpr SettingDef PlacementHeight{"h", ""};
    static constexpr SettingDef PlacementWidth{"w", ""};
    static constexpr SettingDef PlacementTop{"t", "0"};
    static constexpr SettingDef PlacementLeft{"l", "0"};
    static constexpr SettingDef PlacementState{"s", "0"};

    // Every value of the application key, in the order SaveSettings writes the first ones.
    static QList<SettingDef> applicationValues();

    // Readers of the stored text.
    // Only the exact text "True" is on; "true" or "-1" written by hand are off.
    static bool IsOn(const QString& text);
    static QString BoolText(bool on);
    // The number at the start of the text, rounded halves to even, at least 8.
    static int FontSizeFromText(const QString& text);
    // A whole number that fits in 16 bits, else 0.
    static int Int16FromText(const QString& text);
    // The snapshots "undo" asks for: a whole number from 10 to 1000, else nothing.
    static std::optional<int> UndoHistoryFromText(const QString& text);
    // A 24-bit colour, else 0.
    static RgbColor ColorFromText(const QString& text);
    static EditorColors ColorsFromText(const QString& textColor, const QString& backColor);

    // The store behind the application key.
    explicit Settings(Registry& registry);
    Settings(Registry& registry, const QString& applicationKey);

    const QString& applicationKey() const { return m_key; }

    // The stored text, "" when missing.
    QString read(const SettingDef& setting) const;
    // Every writer here reaches the file before it returns.
    void write(const SettingDef& setting, const QString& value);

    // A missing value reads as the declared default.
    bool option(const SettingDef& setting) const;
    void setOption(const SettingDef& setting, bool on) { write(setting, BoolText(on)); }

    // The stored format, or the default one when none is stored.
    QString dateTimeFormat() const;
    // The stored number of snapshots; the default when it is missing or out of range.
    int undoHistory() const;
    EditorFont font() const;
    EditorColors colors() const;
    // index 1 to 5.
    QString recentFile(int index) const;
    void setRecentFile(int index, const QString& path);
    // All five at once, written in one go ("" for the missing ones).
    void setRecentFiles(const QStringList& paths);

    // The main window's placement under its own window key.
    StoredPlacement readPlacement(const QString& windowKey) const;
    // Writes what SavePlacement lists for this state and geometry (twips).
    void writePlacement(const QString& windowKey, WindowState state, const QRect& geometry);

    // Everything start-up reads, with the defaults for what is missing.
    SettingsValues load() const;
    // The names and texts SaveSettings writes, in its order: "dtf", "ww", "bf", "ln",
    // the font values and then the colours.
    static QList<QPair<QString, QString>> ValuesToSave(const SettingsValues& values);
    // Writes ValuesToSave in order.
    void save(const SettingsValues& values);

private:
    Registry& m_registry;
    QString m_key;
};

} // namespace tavo
