// The main window: tab strip, editor with its line-number gutter, status bar and menus,
// wired to the program logic. It draws and forwards; the logic decides.
#pragma once

#include "app/DocumentTabBar.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <memory>

class QFrame;
class QAction;
class QLabel;
class QPushButton;
class QTabBar;
class QsciPrinter;

namespace tavo {

class ClipPanel;
class DiskChangeBar;
class MainMenus;
class MainWindowLogic;
class QtUi;
class Registry;
class ScintillaEditor;
class frmTextEditFind;
class frmTextEditReplace;
class ToolWindows;
struct HandOff;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // registry: where settings live (tests pass a temporary one).
    explicit frmMain(Registry& registry, QWidget* parent = nullptr);
    ~frmMain() override;

    MainWindowLogic& logic() { return *m_logic; }
    ScintillaEditor& editor() { return *m_editor; }
    MainMenus& menus() { return *m_menus; }
    ToolWindows& tools() { return *m_tools; }
    DocumentTabBar* tabBar() const { return m_tabs; }
    QPushButton* closeButton() const { return m_closeTab; }
    void setPanelText(int number, const QString& text);
    void showCounters();
    QLabel* panel(int number) const;
    // The open Find and Replace dialogs, null when closed.
    frmTextEditFind* findDialog() const;
    frmTextEditReplace* replaceDialog() const;
    ClipPanel& clipPanel() { return *m_clipPanel; }
    DiskChangeBar* diskChangeBar() const { return m_diskChangeBar; }
    // Shows the editor's zoom while it is not 100 %.
    QLabel* zoomPanel() const { return m_zoomPanel; }

    // The folder the clip libraries live in; set before startUp.
    void setDataFolder(const QString& folder);

    // Start-up: restores the placement and opens the command line's names (or "Untitled").
    void startUp(const QString& startFolder, const QString& commandLine);
    void receiveHandOff(const HandOff& handOff);
    void RestorePlacement();
    void SavePlacement();

    // The tools: Text > Insert > "Special Characters", Options > "Colors" and "Font",
    // File > "Print".
    void showCharMap();
    void showColors();
    void showFont();
    void printDocument();
    // What File > "Print" sends to a chosen printer: the selection, or else the whole text.
    bool printTo(QsciPrinter& printer);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Becoming active is when files changed by other programs are looked for.
    void changeEvent(QEvent* event) override;

private:
    void buildWidgets();
    void wireMenus();
    void wireTabs();
    // The full path of the tab's document, "" when it was never saved.
    QString tabPath(int index) const;
    QString tabToolTip(int index) const;
    void wireClipLibrary();
    void refreshRecentFiles();
    void refreshOptions();
    void updateGutter();
    void updateZoomPanel();
    void showAbout();
    void showAssociations();
    void showSaveAsPdf();
    void showFind();
    void showReplace();
    void spellCheck();
    void fillSpellingLanguages();
    QString windowKey() const;

    Registry& m_registry;
    std::unique_ptr<ScintillaEditor> m_editor;
    std::unique_ptr<QtUi> m_ui;
    std::unique_ptr<MainWindowLogic> m_logic;
    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<ToolWindows> m_tools;
    DocumentTabBar* m_tabs = nullptr;
    QPushButton* m_closeTab = nullptr;
    QLabel* m_panels[3] = {};
    struct Measured {
        QString text;
        QFont font;
    };
    Measured m_panelMeasured[2];            // what the two fixed panels were last sized for
    static constexpr int CounterPause = 40; // ms between two paints of the caret's place
    QTimer m_counterPause;
    bool m_counterPending = false;
    ClipPanel* m_clipPanel = nullptr;
    DiskChangeBar* m_diskChangeBar = nullptr;
    QLabel* m_zoomPanel = nullptr;
    int m_gutterDigits = 0;
    QPointer<frmTextEditFind> m_find;
    QPointer<frmTextEditReplace> m_replace;
    // The font the gutter was last sized for: a new font needs a new width.
    QString m_gutterFont;
};

} // namespace tavo
