/*
 * Builds the main window and connects it to MainWindowLogic, which holds the documents, the tabs,
 * search, status text and settings. The constructor's order matters: the editor and the UI port
 * exist before the logic that references them, and the logic exists before the widgets and tool
 * windows that read its members. The menus are created before they are wired. Afterwards the
 * window mostly mirrors logic signals into widgets (tab bar, status panels, menu checks, gutter)
 * and forwards menu actions, tab-bar requests and keys back to the logic. Start-up, saving and
 * restoring window placement, and the exit question pass through startUp and closeEvent.
 */
#include "app/frmMain.h"

#include "app/ClipPanel.h"
#include "app/ComDlgFrontEnds.h"
#include "app/DiskChangeBar.h"
#include "app/DocumentTabBar.h"
#include "app/DocumentTextMenuWiring.h"
#include "app/EditMenuWiring.h"
#include "app/EncodingMenuWiring.h"
#include "app/MainMenus.h"
#include "app/MinimiseGuard.h"
#include "app/QtUi.h"
#include "app/ScintillaEditor.h"
#include "app/TextMenuWiring.h"
#include "app/ToolWindows.h"
#include "app/WindowFuncs.h"
#include "app/WindowKeyGuard.h"
#include "app/frmAssociations.h"
#include "app/frmCharMap.h"
#include "app/frmClipLib.h"
#include "app/frmColor.h"
#include "app/frmSaveAsPDF.h"
#include "app/frmSpellCheck.h"
#include "app/frmSplash.h"
#include "app/frmTextEditFind.h"
#include "app/frmTextEditReplace.h"
#include "core/EditorZoom.h"
#include "shell/DataFolder.h"
#include "shell/FormFuncs.h"
#include "shell/InstanceChannel.h"
#include "shell/MainWindowLogic.h"
#include "shell/Settings.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace tavo {

namespace {
// Truncating integer division, so any remainder smaller than one pixel is dropped.
constexpr int px(int twips) {
    return twips / TwipsPerPixel;
}

// A file name shown on a tab or a menu item: "&" would otherwise vanish and turn the next
// letter into a shortcut.
QString MenuCaption(QString name) {
    // "R&D.txt" becomes "R&&D.txt", which a menu or tab shows as "R&D.txt" with no shortcut.
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
const QSize DesignSize(9405, 6480); // twips

// True when both strings have the same length and every position that differs holds a digit on
// both sides. "Ln 12" against "Ln 47" is true; "Ln 9" against "Ln 10" is false because the lengths
// differ; two empty strings give true.
bool differsOnlyInDigits(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(isDigit(a[i]) && isDigit(b[i]))) return false;
    return true;
}
} // namespace

frmMain::frmMain(Registry& registry, QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_editor(std::make_unique<ScintillaEditor>()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tavo"));
    m_ui = std::make_unique<QtUi>(this);
    // The logic keeps the editor and the UI port by reference, so both are made before it.
    m_logic = std::make_unique<MainWindowLogic>(*m_editor, *m_ui, m_registry);
    m_tools = std::make_unique<ToolWindows>(this, *m_logic, *m_ui);
    // buildWidgets reads the logic's diskChanges, clips and status members, so it must run after
    // the logic exists.
    buildWidgets();
    m_menus = std::make_unique<MainMenus>(menuBar());
    new WindowKeyGuard(this);
    new MinimiseGuard(this);
    wireMenus();
    wireTabs();
    wireClipLibrary();

    MainWindowLogic& logic = *m_logic;
    connect(&logic.status, &StatusPanels::textChanged, this,
            [this](int number, const QString& text) {
                // Panel 2 holds the caret counters and is throttled through showCounters; other
                // panels are updated directly.
                if (number == 2)
                    showCounters();
                else
                    setPanelText(number, text);
            });
    m_counterPause.setSingleShot(true);
    m_counterPause.setInterval(CounterPause);
    // While the pause runs, changes only set m_counterPending; when the pause ends, a pending
    // change is painted and showCounters starts the pause again.
    connect(&m_counterPause, &QTimer::timeout, this, [this] {
        if (!m_counterPending) return;
        m_counterPending = false;
        showCounters();
    });
    connect(&logic.status, &StatusPanels::notice, this,
            [this](const QString& text) { statusBar()->showMessage(text, 15000); });
    connect(&logic, &MainWindowLogic::undoRedoChanged, this, [this](bool canUndo, bool canRedo) {
        m_menus->mnuUndo->setEnabled(canUndo);
        m_menus->mnuRedo->setEnabled(canRedo);
    });
    connect(&logic, &MainWindowLogic::optionsChanged, this, &frmMain::refreshOptions);
    connect(&logic, &MainWindowLogic::layoutNeeded, this, &frmMain::updateGutter);
    connect(&logic, &MainWindowLogic::contextMenuRequested, this, [this](int x, int y) {
        // The logic reports x and y in the editor widget's coordinates; they are mapped to screen
        // coordinates for the popup.
        m_menus->mnuEdit->popup(m_editor->widget()->mapToGlobal(QPoint(x, y)));
    });
    connect(&logic, &MainWindowLogic::showWindowRequested, this, [this] {
        if (!isVisible()) show();
    });
    connect(&logic, &MainWindowLogic::raiseWindowRequested, this, [this](const QString& token) {
        BringToFront(this, token);
        // Where the window system keeps the focus where it is (Wayland without a
        // token it honours, focus-stealing prevention), the window asks for attention;
        // the mark goes once the window is active.
        if (!isActiveWindow()) QApplication::alert(this);
    });
    connect(&logic.recent, &RecentFiles::changed, this, &frmMain::refreshRecentFiles);
    // The logic knows its own boxes; the window's own dialogs (About, the tools) count too.
    // A disabled window is busy too (the spell check disables it while it edits the text).
    logic.windowIdle = [this] {
        // The window counts as idle only while no modal widget is active and the window is
        // enabled.
        return QApplication::activeModalWidget() == nullptr && isEnabled();
    };
    // Edits change the line count and zoom changes the digit width, and both can change the
    // gutter's width.
    connect(m_editor.get(), &Editor::changed, this, &frmMain::updateGutter);
    connect(m_editor.get(), &Editor::zoomChanged, this, &frmMain::updateGutter);
    logic.diskChanges.setWatching(true);
    // Undo and Redo stay disabled until the logic first reports undoRedoChanged.
    m_menus->mnuUndo->setEnabled(false);
    m_menus->mnuRedo->setEnabled(false);
    // First size from the design size; startUp's RestorePlacement sets the stored size later.
    resize(px(DesignSize.width()), px(DesignSize.height()));
}

// Deleting the Find and Replace dialogs, then the tool windows, then the logic, while m_editor and
// m_ui still exist, keeps every reference they hold valid.
frmMain::~frmMain() {
    // The dialogs, the tool windows and the logic hold the editor and the UI port by
    // reference: they go first.
    delete m_find;
    delete m_replace;
    m_tools.reset();
    m_logic.reset();
}

void frmMain::buildWidgets() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    // A top margin of 30 twips above the tab strip.
    column->setContentsMargins(0, px(30), 0, 0);
    column->setSpacing(0);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(2);
    m_tabs = new DocumentTabBar(central);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_closeTab = new QPushButton(QStringLiteral("X"), central);
    m_closeTab->setObjectName(QStringLiteral("cmdCloseTab"));
    m_closeTab->setToolTip(QStringLiteral("Close Document"));
    // The button is sized from its design size in twips plus 4 pixels each way.
    m_closeTab->setFixedSize(px(255) + 4, px(240) + 4);
    m_closeTab->setFocusPolicy(Qt::NoFocus);
    QFont closeFont(QStringLiteral("Terminal"), 6, QFont::Bold);
    closeFont.setStyleHint(QFont::Monospace);
    m_closeTab->setFont(closeFont);
    // Hidden until there is more than one tab; wireTabs switches it.
    m_closeTab->setVisible(false);
    strip->addWidget(m_tabs, 1);
    strip->addWidget(m_closeTab, 0, Qt::AlignVCenter);
    column->addLayout(strip);

    m_diskChangeBar = new DiskChangeBar(m_logic->diskChanges, central);
    connect(m_diskChangeBar, &DiskChangeBar::answered, this, [this] { m_editor->setFocus(); });
    column->addWidget(m_diskChangeBar);

    QsciScintilla* view = m_editor->widget();
    view->setObjectName(QStringLiteral("txtNote"));
    view->setMarginType(0, QsciScintilla::NumberMargin);
    view->setMarginLineNumbers(0, true);
    // The line-number margin starts at zero width until updateGutter sizes it, and margins 1 to 4
    // stay hidden.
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

    // Panels 1 and 2 get a minimum width; panel 3 gets none and takes the stretch factor 1, so it
    // fills the remaining width.
    static const int widths[3] = {px(200), px(2000), 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The panels show file names: "<b>x.txt" is a name, not markup.
        m_panels[i]->setTextFormat(Qt::PlainText);
        if (widths[i] > 0) m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    // The current document's encoding and line-break style.
    for (const bool breaks : {false, true}) {
        auto* label = new QLabel(this);
        label->setObjectName(breaks ? QStringLiteral("LineBreakPanel")
                                    : QStringLiteral("EncodingPanel"));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setText(breaks ? m_logic->status.lineBreaks() : m_logic->status.encoding());
        statusBar()->addPermanentWidget(label);
        connect(&m_logic->status,
                breaks ? &StatusPanels::lineBreaksChanged : &StatusPanels::encodingChanged, label,
                &QLabel::setText);
    }
    m_zoomPanel = new QLabel(this);
    m_zoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    m_zoomPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Hidden until updateZoomPanel has a non-empty label to show.
    m_zoomPanel->setVisible(false);
    statusBar()->addPermanentWidget(m_zoomPanel);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // m_panels[2] is panel number 3, the stretching panel, filled with the logic's current text
    // for it.
    m_panels[2]->setText(m_logic->status.text(3));
}

void frmMain::setPanelText(int number, const QString& text) {
    QLabel* label = panel(number);
    label->setText(text);
    // Panel 3 stretches with the bar, so it is never fixed in size or measured.
    if (number == 3) return; // the stretching panel
    // The caret counters change with every key. A panel of fixed size does not make the
    // status bar lay itself out again each time; it only grows when its text needs room.
    // Measuring the text costs about as much as painting it, so a text that differs from the
    // one last measured only in its digits (which share one width) is not measured again.
    Measured& last = m_panelMeasured[number - 1];
    // The measurement is skipped only when the label already has a fixed size (minimum equals
    // maximum), its font is unchanged and the text differs only in digits from the last measured
    // one.
    if (label->minimumWidth() == label->maximumWidth() && label->font() == last.font &&
        differsOnlyInDigits(text, last.text))
        return;
    const QSize hint = label->sizeHint();
    // On the first measurement the label is not yet fixed and becomes fixed at the larger of its
    // minimum width and its hint. Later it is refixed only when the hint is wider than the label.
    // So the panel grows but never shrinks: after "Ln 10" widens it, "Ln 9" keeps the wider size.
    if (label->minimumWidth() != label->maximumWidth() || hint.width() > label->width())
        label->setFixedSize(std::max(label->minimumWidth(), hint.width()), hint.height());
    // The text and font remembered here are the ones the next call compares against.
    last = {text, label->font()};
}

void frmMain::showCounters() {
    // The caret's place changes with every key, and painting it cost a good part of what a
    // key costs. Keys that come faster than the eye can follow share one paint: the first
    // change shows at once, later ones at most once per pause while they keep coming.
    if (m_counterPause.isActive()) {
        m_counterPending = true;
        return;
    }
    // The text is read fresh from the logic, so a delayed paint shows the latest caret place, not
    // the one at the time of the skipped change.
    setPanelText(2, m_logic->status.text(2));
    m_counterPause.start();
}

QLabel* frmMain::panel(int number) const {
    // number is 1-based and must be 1 to 3, mapping to m_panels[0] to m_panels[2].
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
    connect(m.mnuSaveAsPDF, &QAction::triggered, this, &frmMain::showSaveAsPdf);
    connect(m.mnuSaveFileList, &QAction::triggered, this, [&files] { files.SaveFileList(); });
    connect(m.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    // The recent list is 1-based: menu entry i opens recent.caption(i + 1), which is read when the
    // entry is triggered, not when it was wired.
    for (int i = 0; i < m.mnuMRU.size(); ++i)
        connect(m.mnuMRU[i], &QAction::triggered, this,
                [this, i] { m_logic->files.OpenFile(m_logic->recent.caption(i + 1)); });
    connect(m.mnuUndo, &QAction::triggered, this, [this] { m_logic->UndoCurrent(); });
    connect(m.mnuRedo, &QAction::triggered, this, [this] { m_logic->RedoCurrent(); });
    connect(m.mnuSpellCheck, &QAction::triggered, this, &frmMain::spellCheck);
    connect(m.mnuWordWrap, &QAction::triggered, this, [this] { m_logic->toggleWordWrap(); });
    connect(m.mnuLineNumbers, &QAction::triggered, this, [this] { m_logic->toggleLineNumbers(); });
    connect(m.mnuCreateBAKFiles, &QAction::triggered, this,
            [this] { m_logic->toggleCreateBakFiles(); });
    connect(m.mnuReopenFiles, &QAction::triggered, this, [this] { m_logic->toggleReopenFiles(); });
    // The language list is rebuilt each time the submenu is about to open. It is also filled once
    // right away, so it already has entries before it is first opened.
    connect(m.mnuSpellingLanguage, &QMenu::aboutToShow, this, &frmMain::fillSpellingLanguages);
    fillSpellingLanguages();
    connect(m.mnuUndoHistory, &QAction::triggered, this, [this] { m_logic->chooseUndoHistory(); });
    WireEncodingMenus(m, *m_logic, this);
    connect(m.mnuAbout, &QAction::triggered, this, &frmMain::showAbout);
    connect(m.mnuAssociations, &QAction::triggered, this, &frmMain::showAssociations);

    SearchEngine& search = m_logic->search;
    // Lets the search engine open the Find dialog itself.
    search.openFindDialog = [this] { showFind(); };
    connect(m.mnuSearchFind, &QAction::triggered, this, &frmMain::showFind);
    connect(m.mnuSearchFindNext, &QAction::triggered, this, [&search] { search.FindNext(); });
    connect(m.mnuSkipToLine, &QAction::triggered, this, [&search] { search.SkipToLine(); });
    connect(m.mnuReplace, &QAction::triggered, this, &frmMain::showReplace);
    connect(m.mnuPrint, &QAction::triggered, this, &frmMain::printDocument);
    connect(m.mnuColors, &QAction::triggered, this, &frmMain::showColors);
    connect(m.mnuFont, &QAction::triggered, this, &frmMain::showFont);
    m.mnuInsertSpecialChars->setVisible(true);
    connect(m.mnuInsertSpecialChars, &QAction::triggered, this, &frmMain::showCharMap);
    WireEditMenu(m, m_logic->edit, this, m_editor->widget());
    WireTextMenu(m, m_logic->textMenu, m_logic->edit, this);
    ToolWindows& tools = *m_tools;
    connect(m.mnuEditTimeNow, &QAction::triggered, this, [&tools] { tools.InsertTimeNow(); });
    connect(m.mnuEditTime, &QAction::triggered, this, [&tools] { tools.InsertFromCalendar(); });
    connect(m.mnuInsertFromCalc, &QAction::triggered, this, [&tools] { tools.InsertFromCalc(); });
    connect(m.mnuDateTimeFormat, &QAction::triggered, this,
            [&tools] { tools.ChooseDateTimeFormat(); });
    WireDocumentTextMenu(m, m_logic->documentText, this);
}

void frmMain::wireTabs() {
    TabStrip& strip = m_logic->tabs;
    auto showCloseButton = [this, &strip] { m_closeTab->setVisible(strip.count() > 1); };
    connect(&strip, &TabStrip::tabInserted, this,
            [this, showCloseButton](int index, const QString& caption) {
                // The tab bar's signals are blocked so that inserting a tab, which can change the
                // current index, does not emit currentChanged and call strip.select back into the
                // logic.
                const QSignalBlocker block(m_tabs);
                // The tab is inserted empty; the caption and tooltip are set through
                // DocumentTabBar right after.
                m_tabs->insertTab(index, QString());
                m_tabs->setCaption(index, caption);
                m_tabs->setTabToolTip(index, tabToolTip(index));
                showCloseButton();
            });
    connect(&strip, &TabStrip::tabRemoved, this, [this, showCloseButton](int index) {
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(index);
        showCloseButton();
    });
    connect(&strip, &TabStrip::selectionChanged, this, [this](int index) {
        const QSignalBlocker block(m_tabs);
        // Blocked so that a selection coming from the logic is not sent back to it through
        // currentChanged.
        m_tabs->setCurrentIndex(index);
    });
    connect(&strip, &TabStrip::captionChanged, this, [this](int index, const QString& caption) {
        m_tabs->setCaption(index, caption);
        m_tabs->setTabToolTip(index, tabToolTip(index)); // Save As gives a new path
    });
    connect(&strip, &TabStrip::changedMarkChanged, m_tabs, &DocumentTabBar::setChangedMark);
    // Only changes the user makes reach this connection, because changes made from the logic are
    // blocked above.
    connect(m_tabs, &QTabBar::currentChanged, this, [&strip](int index) { strip.select(index); });
    connect(m_closeTab, &QPushButton::clicked, this, [this] { m_logic->docs.CloseCurrentTab(); });

    // The keys act wherever the focus is in this window, the editor included.
    DocumentClsHandler& docs = m_logic->docs;
    // Each key is an action on the main window with WidgetWithChildrenShortcut, so it fires while
    // the focus is on any widget inside this window.
    const auto key = [this](const QString& name, const QList<QKeySequence>& keys,
                            const std::function<void()>& run) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    // Shift+Tab arrives as Backtab: both spellings are bound.
    key(QStringLiteral("actNextTab"),
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        [&strip] { strip.selectNext(); });
    key(QStringLiteral("actPreviousTab"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [&strip] { strip.selectPrevious(); });
    key(QStringLiteral("actCloseTab"),
        {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)},
        [&docs, &strip] { docs.CloseTab(strip.selectedIndex()); });

    connect(m_tabs, &DocumentTabBar::closeRequested, this,
            [&docs](int index) { docs.CloseTab(index); });
    connect(m_tabs, &DocumentTabBar::closeOthersRequested, this,
            [&docs](int index) { docs.CloseOtherTabs(index); });
    connect(m_tabs, &DocumentTabBar::copyPathRequested, this,
            [this](int index) { m_ui->setClipboardText(tabPath(index)); });
    connect(m_tabs, &DocumentTabBar::openFolderRequested, this, [this](int index) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(tabPath(index)).absolutePath()));
    });
    connect(m_tabs, &DocumentTabBar::menuRequested, this, [this](int index, const QPoint& at) {
        m_tabs->buildMenu(index, tabPath(index))->popup(at);
    });
}

QString frmMain::tabPath(int index) const {
    // A tab with no document slot (slot -1) has no path, so the result is an empty string.
    const int slot = m_logic->docs.slotOfTab(index);
    return slot >= 0 ? m_logic->docs.doc(slot).docFileNameFull : QString();
}

QString frmMain::tabToolTip(int index) const {
    const QString path = tabPath(index);
    // An unsaved tab shows its caption as the tooltip; a saved one shows its path with the
    // platform's separators.
    return path.isEmpty() ? m_logic->tabs.at(index).caption : QDir::toNativeSeparators(path);
}

void frmMain::wireClipLibrary() {
    MainMenus& m = *m_menus;
    ClipLibrary& clips = m_logic->clips;
    connect(m.mnuClipLibNewLib, &QAction::triggered, &clips, &ClipLibrary::CreateNewLibrary);
    connect(m.mnuClipLibDelete, &QAction::triggered, &clips, &ClipLibrary::DeleteLibrary);
    connect(m.mnuClipLibAddClip, &QAction::triggered, &clips, &ClipLibrary::AddClip);
    connect(m.mnuClipLibEditClip, &QAction::triggered, &clips, &ClipLibrary::EditClip);
    connect(m.mnuClipLibDeleteClip, &QAction::triggered, &clips, &ClipLibrary::DeleteClip);
    // The three clip commands are always enabled or disabled together. They are set from the
    // library's state now and then follow clipCommandsChanged.
    auto enableClipItems = [&m](bool enabled) {
        m.mnuClipLibAddClip->setEnabled(enabled);
        m.mnuClipLibEditClip->setEnabled(enabled);
        m.mnuClipLibDeleteClip->setEnabled(enabled);
    };
    enableClipItems(clips.clipCommandsEnabled());
    connect(&clips, &ClipLibrary::clipCommandsChanged, this, enableClipItems);
    connect(m_clipPanel, &ClipPanel::popupRequested, this,
            [this](const QPoint& at) { m_menus->mnuClipLib->popup(at); });
    // The library asks through this callback for a name and text. The dialog's result is returned
    // to it, and the two strings are passed by pointer for the dialog to fill.
    clips.editClipDialog = [this](QString* name, QString* text) {
        return frmClipLib::ClipEdit(this, name, text);
    };
}

void frmMain::setDataFolder(const QString& folder) {
    m_logic->clips.setFolder(folder);
}

void frmMain::refreshRecentFiles() {
    const RecentFiles& recent = m_logic->recent;
    // RecentFiles::Count entries, with entry i going into mnuMRU[i - 1]; captions are escaped for
    // "&", and entries the list does not show are hidden.
    for (int i = 1; i <= RecentFiles::Count; ++i) {
        QAction* entry = m_menus->mnuMRU[i - 1];
        entry->setText(MenuCaption(recent.caption(i)));
        entry->setVisible(recent.isShown(i));
    }
    m_menus->mnuMRUSep->setVisible(recent.separatorShown());
}

void frmMain::refreshOptions() {
    m_menus->mnuWordWrap->setChecked(m_logic->wordWrap());
    m_menus->mnuLineNumbers->setChecked(m_logic->lineNumbers());
    m_menus->mnuCreateBAKFiles->setChecked(m_logic->createBakFiles());
    m_menus->mnuReopenFiles->setChecked(m_logic->reopenFiles());
    ShowOtherFilesEncoding(*m_menus, *m_logic);
    // -1 never equals a real digit count, so updateGutter cannot take its early return and always
    // resizes the gutter after an options change.
    m_gutterDigits = -1;
    updateGutter();
}

void frmMain::updateZoomPanel() {
    // An empty label hides the zoom panel.
    const QString label = EditorZoom::label(m_editor->font().size, m_editor->zoom());
    m_zoomPanel->setText(label);
    m_zoomPanel->setVisible(!label.isEmpty());
}

void frmMain::updateGutter() {
    updateZoomPanel();
    // The gutter shows every line's own number and grows with the digits it needs, and
    // shrinks again when lines go: a number repeating after 999 would name the wrong line,
    // and a gutter kept wide for a text long gone takes room from the text.
    int digits = 0;
    if (m_logic->lineNumbers()) {
        // At least 3 digits, plus one for each factor of ten at or above 1000. 999 lines give 3;
        // 1000 gives 4; 12345 gives 5 (12345 then 1234, and 123 stops the loop).
        digits = 3;
        for (int n = m_editor->lineCount(); n >= 1000; n /= 10)
            ++digits;
    }
    const EditorFont font = m_editor->font();
    // A change to the font name, size, boldness or zoom changes this key, and that alone forces a
    // resize even when the digit count is unchanged.
    const QString fontKey = font.name + QLatin1Char('/') + QString::number(font.size) +
                            QLatin1Char('/') + QString::number(font.bold) + QLatin1Char('/') +
                            QString::number(m_editor->zoom());
    if (digits == m_gutterDigits && fontKey == m_gutterFont) return;
    m_gutterDigits = digits;
    m_gutterFont = fontKey;
    QsciScintilla* view = m_editor->widget();
    // The margin is sized to the width of digits + 1 eights, for example "88888" for 4 digits,
    // which leaves one spare character's room.
    view->setMarginWidth(0, digits == 0 ? QString() : QString(digits + 1, QLatin1Char('8')));
    // With line numbers off the string is empty, and the width is then set to zero pixels
    // explicitly.
    if (digits == 0) view->setMarginWidth(0, 0);
}

frmTextEditFind* frmMain::findDialog() const {
    return m_find;
}

frmTextEditReplace* frmMain::replaceDialog() const {
    return m_replace;
}

// Each Find command loads the dialog anew.
void frmMain::showFind() {
    // Any open Find dialog is closed before m_find points at the new one.
    if (m_find) m_find->close();
    m_find = new frmTextEditFind(m_logic->search, *m_editor, this);
    m_find->loadAndShow();
}

// The Replace dialog stays open between commands; a second Replace brings it forward.
void frmMain::showReplace() {
    // When the Replace dialog already exists, it is only brought forward and its state is kept.
    if (m_replace) {
        BringToFront(m_replace);
        return;
    }
    m_replace = new frmTextEditReplace(m_logic->search, *m_editor, this);
    m_replace->loadAndShow();
}

void frmMain::showAbout() {
    frmSplash::showAbout(this, m_logic->docs.gCurrentFile, m_logic->docs.IsCurrentChanged(),
                         m_editor->textLength());
}

void frmMain::showAssociations() {
    // Without an associations handler the command does nothing.
    if (!m_logic->associations) return;
    frmAssociations dialog(*m_logic->associations, m_registry, *m_ui, m_logic->docs.gCurrentFile,
                           this);
    dialog.showAndApply();
}

void frmMain::showSaveAsPdf() {
    frmSaveAsPDF dialog(m_logic->pdf, this);
    dialog.exec();
}

void frmMain::fillSpellingLanguages() {
    QMenu* menu = m_menus->mnuSpellingLanguage;
    menu->clear();
    // clear() removes the menu's actions, but the previous QActionGroup is a direct child of the
    // menu and would stay, so it is deleted before a new group is made.
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(menu);
    const QString current = m_logic->spelling.current();
    for (const SpellLanguage& language : m_logic->spelling.choices()) {
        QAction* action = menu->addAction(language.caption());
        action->setObjectName(QStringLiteral("mnuSpellingLanguage_") + language.name);
        action->setCheckable(true);
        action->setChecked(language.name == current);
        group->addAction(action);
        // The name is copied so that each action's lambda keeps its own language.
        const QString name = language.name;
        connect(action, &QAction::triggered, this,
                [this, name] { m_logic->spelling.choose(name); });
    }
}

void frmMain::spellCheck() {
    // A language's dictionary is made on its first use, before the dialog opens.
    const QString path = m_logic->spelling.dictionaryPath(UserDataFolder());
    // An empty path means there is no dictionary, and no spell check starts.
    if (path.isEmpty()) return;
    // The window stays disabled until the dialog has closed: the spell check is modal for
    // the user, without an event loop of its own.
    auto* dialog = new frmSpellCheck(*m_editor, path, this);
    // Disabling the window also makes windowIdle report it as busy. The closed signal enables it
    // again, activates it and gives the editor the focus.
    setEnabled(false);
    connect(dialog, &frmSpellCheck::closed, this, [this] {
        setEnabled(true);
        activateWindow();
        m_editor->setFocus();
    });
    dialog->SpellCheck();
}

void frmMain::showCharMap() {
    frmCharMap::Insert(*m_editor, this);
}

void frmMain::showColors() {
    ComDlg& comDlg = m_logic->comDlg;
    // comDlg.Colors hands the swatches to this callback; the dialog applies choices through
    // comDlg.applyColors.
    comDlg.Colors([this, &comDlg](ColorSwatches& swatches) {
        frmColor dialog(
            swatches, [&comDlg](const ColorSwatches& s) { comDlg.applyColors(s); }, this);
        dialog.exec();
    });
}

void frmMain::showFont() {
    m_logic->comDlg.Font(
        [this](const FontChoice& initial) { return ShowFontDialog(this, initial); });
}

void frmMain::printDocument() {
    ShowPrintDialog(this, m_logic->comDlg.PrintTarget(), *m_editor);
}

bool frmMain::printTo(QsciPrinter& printer) {
    // Prints to the given printer and returns PrintText's result; printDocument opens the print
    // dialog instead.
    return PrintText(printer, m_logic->comDlg.PrintTarget(), *m_editor);
}

void frmMain::startUp(const QString& startFolder, const QString& commandLine) {
    // The window is placed before the logic's start-up runs, and the recent menu is refreshed
    // after it, when the logic's start-up has run.
    RestorePlacement();
    m_logic->startUp(startFolder, commandLine);
    refreshRecentFiles();
}

void frmMain::receiveHandOff(const HandOff& handOff) {
    m_logic->receiveHandOff(handOff);
}

QString frmMain::windowKey() const {
    // The key combines fixed names, the application's folder and the window's object name, so
    // copies run from different folders keep separate placements.
    return WindowKey(QStringLiteral("Oskarn"), QCoreApplication::applicationDirPath(),
                     QStringLiteral("tavo"), objectName());
}

void frmMain::RestorePlacement() {
    const Settings settings(m_registry);
    const QRect screen = AvailableScreenTwips(this);
    // The stored placement and the screen's available area are both in twips, and the result is
    // converted to pixels with px().
    const Placement placement =
        tavo::RestorePlacement(settings.readPlacement(windowKey()), screen, DesignSize);
    const QRect& g = placement.geometry;
    move(px(g.left()), px(g.top()));
    resize(px(g.width()), px(g.height()));
    // Maximized or minimized is added to the window's current state bits and does not replace
    // them.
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
    // Position and size in pixels are multiplied by TwipsPerPixel into twips, the unit
    // RestorePlacement reads back; px() divides them again, truncating.
    const QRect g(pos() * TwipsPerPixel, size() * TwipsPerPixel);
    Settings(m_registry).writePlacement(windowKey(), state, g);
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Each time the window becomes active, the files are checked for changes on disk.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) m_logic->diskChanges.check();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // queryExit is asked first, before settings are saved or other windows closed.
    const bool exit = m_logic->queryExit();
    // Settings and placement are kept whether or not the exit goes on.
    m_logic->SaveSettings();
    SavePlacement();
    // Other windows are closed even when the exit does not go on.
    CloseOtherWindows(this);
    if (exit) {
        m_logic->endSession();
        // endSession runs only when the exit goes on; when it does not, the event is ignored and
        // the window stays open.
        m_logic->recovery.endSession(); // a normal end leaves no recovery copy behind
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace tavo
