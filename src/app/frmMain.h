// The main window: tab strip, editor with its line-number gutter, status bar and menus,
// wired to the program logic. It draws and forwards; the logic decides.
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTabBar;

namespace tavo {

class ClipPanel;
class MainMenus;
class MainWindowLogic;
class QtUi;
class Registry;
class ScintillaEditor;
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
    QTabBar* tabBar() const { return m_tabs; }
    QPushButton* closeButton() const { return m_closeTab; }
    QLabel* panel(int number) const;
    ClipPanel& clipPanel() { return *m_clipPanel; }

    // The folder the clip libraries live in; set before startUp.
    void setDataFolder(const QString& folder);

    // Start-up: restores the placement and opens the command line's names (or "Untitled").
    void startUp(const QString& startFolder, const QString& commandLine);
    void receiveHandOff(const HandOff& handOff);
    void RestorePlacement();
    void SavePlacement();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void wireMenus();
    void wireEditMenu();
    // Hands the action's key to the focused control when that is not the editor.
    bool forwardToFocus(QAction* action);
    void wireTabs();
    void wireClipLibrary();
    void refreshRecentFiles();
    void refreshOptions();
    void updateGutter();
    void showAbout();
    QString windowKey() const;

    Registry& m_registry;
    std::unique_ptr<ScintillaEditor> m_editor;
    std::unique_ptr<QtUi> m_ui;
    std::unique_ptr<MainWindowLogic> m_logic;
    std::unique_ptr<MainMenus> m_menus;
    QTabBar* m_tabs = nullptr;
    QPushButton* m_closeTab = nullptr;
    QLabel* m_panels[3] = {};
    ClipPanel* m_clipPanel = nullptr;
    bool m_forwardingKey = false;
    int m_gutterDigits = 0;
};

} // namespace tavo
