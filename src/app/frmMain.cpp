#include "app/frmMain.h"

#include "app/ClipPanel.h"
#include "app/MainMenus.h"
#include "app/QtUi.h"
#include "app/ScintillaEditor.h"
#include "app/TextMenuWiring.h"
#include "app/WindowFuncs.h"
#include "app/frmClipLib.h"
#include "app/frmSplash.h"
#include "shell/FormFuncs.h"
#include "shell/InstanceChannel.h"
#include "shell/MainWindowLogic.h"
#include "shell/Settings.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

namespace tavo {

namespace {
constexpr int px(int twips) {
    return twips / TwipsPerPixel;
}
const QSize DesignSize(9405, 6480); // twips
} // namespace

frmMain::frmMain(Registry& registry, QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_editor(std::make_unique<ScintillaEditor>()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tavo"));
    m_ui = std::make_unique<QtUi>(this);
    m_logic = std::make_unique<MainWindowLogic>(*m_editor, *m_ui, m_registry);
    buildWidgets();
    m_menus = std::make_unique<MainMenus>(menuBar());
    wireMenus();
    wireTabs();
    wireClipLibrary();

    MainWindowLogic& logic = *m_logic;
    connect(&logic.status, &StatusPanels::textChanged, this,
            [this](int number, const QString& text) { panel(number)->setText(text); });
    connect(&logic, &MainWindowLogic::undoRedoChanged, this, [this](bool canUndo, bool canRedo) {
        m_menus->mnuUndo->setEnabled(canUndo);
        m_menus->mnuRedo->setEnabled(canRedo);
    });
    connect(&logic, &MainWindowLogic::optionsChanged, this, &frmMain::refreshOptions);
    connect(&logic, &MainWindowLogic::layoutNeeded, this, &frmMain::updateGutter);
    connect(&logic, &MainWindowLogic::contextMenuRequested, this, [this](int x, int y) {
        m_menus->mnuEdit->popup(m_editor->widget()->mapToGlobal(QPoint(x, y)));
    });
    connect(&logic, &MainWindowLogic::showWindowRequested, this, [this] {
        if (!isVisible()) show();
    });
    connect(&logic, &MainWindowLogic::raiseWindowRequested, this, [this] { BringToFront(this); });
    connect(&logic.recent, &RecentFiles::changed, this, &frmMain::refreshRecentFiles);
    connect(m_editor.get(), &Editor::changed, this, &frmMain::updateGutter);
    m_menus->mnuUndo->setEnabled(false);
    m_menus->mnuRedo->setEnabled(false);
    resize(px(DesignSize.width()), px(DesignSize.height()));
}

frmMain::~frmMain() {
    // The logic holds the editor and the UI port by reference: it goes first.
    m_logic.reset();
}

void frmMain::buildWidgets() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, px(30), 0, 0);
    column->setSpacing(0);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(2);
    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_closeTab = new QPushButton(QStringLiteral("X"), central);
    m_closeTab->setObjectName(QStringLiteral("cmdCloseTab"));
    m_closeTab->setToolTip(QStringLiteral("Close Document"));
    m_closeTab->setFixedSize(px(255) + 4, px(240) + 4);
    m_closeTab->setFocusPolicy(Qt::NoFocus);
    QFont closeFont(QStringLiteral("Terminal"), 6, QFont::Bold);
    closeFont.setStyleHint(QFont::Monospace);
    m_closeTab->setFont(closeFont);
    m_closeTab->setVisible(false);
    strip->addWidget(m_tabs, 1);
    strip->addWidget(m_closeTab, 0, Qt::AlignVCenter);
    column->addLayout(strip);

    QsciScintilla* view = m_editor->widget();
    view->setObjectName(QStringLiteral("txtNote"));
    view->setMarginType(0, QsciScintilla::NumberMargin);
    view->setMarginLineNumbers(0, true);
    view->setMarginWidth(0, 0);
    for (int margin = 1; margin < 5; ++margin)
        view->setMarginWidth(margin, 0);
    column->addWidget(view, 1);

    // The clip-library panel docks at the right edge, beside the tabs and the editor.
    auto* outer = new QWidget(this);
    auto* row = new QHBoxLayout(outer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(central, 1);
    m_clipPanel = new ClipPanel(m_logic->clips, outer);
    row->addWidget(m_clipPanel);
    setCentralWidget(outer);

    static const int widths[3] = {px(200), px(2000), 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i] > 0) m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    m_panels[2]->setText(m_logic->status.text(3));
}

QLabel* frmMain::panel(int number) const {
    return m_panels[number - 1];
}

void frmMain::wireMenus() {
    MainMenus& m = *m_menus;
    FileCommands& files = m_logic->files;
    connect(m.mnuFileNew, &QAction::triggered, this, [&files] { files.FileNew(); });
    connect(m.mnuFileOpen, &QAction::triggered, this, [&files] { files.FileOpenProc(); });
    connect(m.mnuRefresh, &QAction::triggered, this, [&files] { files.RefreshFromFile(); });
    connect(m.mnuFileSave, &QAction::triggered, this, [&files] { files.FileSave(); });
    connect(m.mnuSaveAs, &QAction::triggered, this, [&files] { files.SaveAs(); });
    connect(m.mnuSaveFileList, &QAction::triggered, this, [&files] { files.SaveFileList(); });
    connect(m.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    for (int i = 0; i < m.mnuMRU.size(); ++i)
        connect(m.mnuMRU[i], &QAction::triggered, this,
                [this, i] { m_logic->files.OpenFile(m_logic->recent.caption(i + 1)); });
    connect(m.mnuUndo, &QAction::triggered, this, [this] { m_logic->UndoCurrent(); });
    connect(m.mnuRedo, &QAction::triggered, this, [this] { m_logic->RedoCurrent(); });
    connect(m.mnuWordWrap, &QAction::triggered, this, [this] { m_logic->toggleWordWrap(); });
    connect(m.mnuLineNumbers, &QAction::triggered, this, [this] { m_logic->toggleLineNumbers(); });
    connect(m.mnuCreateBAKFiles, &QAction::triggered, this,
            [this] { m_logic->toggleCreateBakFiles(); });
    connect(m.mnuAbout, &QAction::triggered, this, &frmMain::showAbout);
    wireEditMenu();
    WireTextMenu(m, m_logic->textMenu, m_logic->edit, this);
}

void frmMain::wireEditMenu() {
    MainMenus& m = *m_menus;
    EditCommands& edit = m_logic->edit;
    // The clipboard keys belong to whichever control has the focus: only the editor's go to
    // the edit commands.
    auto editing = [this](QAction* action, void (EditCommands::*command)()) {
        connect(action, &QAction::triggered, this, [this, action, command] {
            if (!forwardToFocus(action)) (m_logic->edit.*command)();
        });
    };
    editing(m.mnuEditCut, &EditCommands::EditCutProc);
    editing(m.mnuEditCopy, &EditCommands::EditCopyProc);
    editing(m.mnuEditPaste, &EditCommands::PasteText);
    editing(m.mnuEditDelete, &EditCommands::Delete);
    editing(m.mnuEditSelectAll, &EditCommands::SelectAll);
    connect(m.mnuCopyTo, &QAction::triggered, this, [&edit] { edit.CopyTo(); });

    // Cut, Copy and Paste show whether they would do anything when the menu opens; their
    // keys stay live in between, and the commands themselves do nothing when there is
    // nothing to do.
    connect(m.mnuEdit, &QMenu::aboutToShow, this, [this] {
        const EditMenuState state = m_logic->edit.menuState();
        m_menus->mnuEditCut->setEnabled(state.cut);
        m_menus->mnuEditCopy->setEnabled(state.copy);
        m_menus->mnuEditPaste->setEnabled(state.paste);
    });
    connect(m.mnuEdit, &QMenu::aboutToHide, this, [this] {
        m_menus->mnuEditCut->setEnabled(true);
        m_menus->mnuEditCopy->setEnabled(true);
        m_menus->mnuEditPaste->setEnabled(true);
    });
}

bool frmMain::forwardToFocus(QAction* action) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == m_editor->widget() || focus->window() != this) return false;
    // Another control of the window has the focus: it gets the key the action stands for.
    const QKeySequence key = action->shortcut();
    if (key.isEmpty()) return false;
    // A control that does not take the key lets it reach the action's shortcut again:
    // that nested round does nothing, instead of forwarding the key without end.
    if (m_forwardingKey) return true;
    const QScopedValueRollback<bool> forwarding(m_forwardingKey, true);
    const QKeyCombination combination = key[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(focus, &release);
    return true;
}

void frmMain::wireTabs() {
    TabStrip& strip = m_logic->tabs;
    auto showCloseButton = [this, &strip] { m_closeTab->setVisible(strip.count() > 1); };
    connect(&strip, &TabStrip::tabInserted, this,
            [this, showCloseButton](int index, const QString& caption) {
                const QSignalBlocker block(m_tabs);
                m_tabs->insertTab(index, caption);
                showCloseButton();
            });
    connect(&strip, &TabStrip::tabRemoved, this, [this, showCloseButton](int index) {
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(index);
        showCloseButton();
    });
    connect(&strip, &TabStrip::selectionChanged, this, [this](int index) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    });
    connect(&strip, &TabStrip::captionChanged, this,
            [this](int index, const QString& caption) { m_tabs->setTabText(index, caption); });
    connect(m_tabs, &QTabBar::currentChanged, this, [&strip](int index) { strip.select(index); });
    connect(m_closeTab, &QPushButton::clicked, this, [this] { m_logic->docs.CloseCurrentTab(); });
}

void frmMain::wireClipLibrary() {
    MainMenus& m = *m_menus;
    ClipLibrary& clips = m_logic->clips;
    connect(m.mnuClipLibNewLib, &QAction::triggered, &clips, &ClipLibrary::CreateNewLibrary);
    connect(m.mnuClipLibDelete, &QAction::triggered, &clips, &ClipLibrary::DeleteLibrary);
    connect(m.mnuClipLibAddClip, &QAction::triggered, &clips, &ClipLibrary::AddClip);
    connect(m.mnuClipLibEditClip, &QAction::triggered, &clips, &ClipLibrary::EditClip);
    connect(m.mnuClipLibDeleteClip, &QAction::triggered, &clips, &ClipLibrary::DeleteClip);
    auto enableClipItems = [&m](bool enabled) {
        m.mnuClipLibAddClip->setEnabled(enabled);
        m.mnuClipLibEditClip->setEnabled(enabled);
        m.mnuClipLibDeleteClip->setEnabled(enabled);
    };
    enableClipItems(clips.clipCommandsEnabled());
    connect(&clips, &ClipLibrary::clipCommandsChanged, this, enableClipItems);
    connect(m_clipPanel, &ClipPanel::popupRequested, this,
            [this](const QPoint& at) { m_menus->mnuClipLib->popup(at); });
    clips.editClipDialog = [this](QString* name, QString* text) {
        return frmClipLib::ClipEdit(this, name, text);
    };
}

void frmMain::setDataFolder(const QString& folder) {
    m_logic->clips.setFolder(folder);
}

void frmMain::refreshRecentFiles() {
    const RecentFiles& recent = m_logic->recent;
    for (int i = 1; i <= RecentFiles::Count; ++i) {
        QAction* entry = m_menus->mnuMRU[i - 1];
        QString caption = recent.caption(i);
        entry->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setVisible(recent.isShown(i));
    }
    m_menus->mnuMRUSep->setVisible(recent.separatorShown());
}

void frmMain::refreshOptions() {
    m_menus->mnuWordWrap->setChecked(m_logic->wordWrap());
    m_menus->mnuLineNumbers->setChecked(m_logic->lineNumbers());
    m_menus->mnuCreateBAKFiles->setChecked(m_logic->createBakFiles());
    m_gutterDigits = -1;
    updateGutter();
}

void frmMain::updateGutter() {
    // The gutter shows every line's own number and grows with the digits it needs.
    int digits = 0;
    if (m_logic->lineNumbers()) {
        digits = 3;
        for (int n = m_editor->lineCount(); n >= 1000; n /= 10)
            ++digits;
    }
    if (digits == m_gutterDigits) return;
    m_gutterDigits = digits;
    QsciScintilla* view = m_editor->widget();
    view->setMarginWidth(0, digits == 0 ? QString() : QString(digits + 1, QLatin1Char('8')));
    if (digits == 0) view->setMarginWidth(0, 0);
}

void frmMain::showAbout() {
    frmSplash::showAbout(this, m_logic->docs.gCurrentFile, m_logic->docs.IsCurrentChanged(),
                         m_editor->textLength());
}

void frmMain::startUp(const QString& startFolder, const QString& commandLine) {
    RestorePlacement();
    m_logic->startUp(startFolder, commandLine);
    refreshRecentFiles();
}

void frmMain::receiveHandOff(const HandOff& handOff) {
    m_logic->receiveHandOff(handOff);
}

QString frmMain::windowKey() const {
    return WindowKey(QStringLiteral("Oskarn"), QCoreApplication::applicationDirPath(),
                     QStringLiteral("tavo"), objectName());
}

void frmMain::RestorePlacement() {
    const Settings settings(m_registry);
    const QRect screen = AvailableScreenTwips(this);
    const Placement placement =
        tavo::RestorePlacement(settings.readPlacement(windowKey()), screen, DesignSize);
    const QRect& g = placement.geometry;
    move(px(g.left()), px(g.top()));
    resize(px(g.width()), px(g.height()));
    if (placement.state == WindowState::Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (placement.state == WindowState::Minimized)
        setWindowState(windowState() | Qt::WindowMinimized);
}

void frmMain::SavePlacement() {
    WindowState state = WindowState::Normal;
    if (isMinimized())
        state = WindowState::Minimized;
    else if (isMaximized())
        state = WindowState::Maximized;
    const QRect g(pos() * TwipsPerPixel, size() * TwipsPerPixel);
    Settings(m_registry).writePlacement(windowKey(), state, g);
}

void frmMain::closeEvent(QCloseEvent* event) {
    const bool exit = m_logic->queryExit();
    // Settings and placement are kept whether or not the exit goes on.
    m_logic->SaveSettings();
    SavePlacement();
    CloseOtherWindows(this);
    if (exit)
        event->accept();
    else
        event->ignore();
}

} // namespace tavo
