// The main frame's menus, toolbars, status bar and the dock of the
// channel-parameter bar, and the window title.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CMdiClientArea.h"
#include "app/CToolIcons.h"
#include "app/CVQ6052App.h"
#include "command/CommandIds.h"
#include "model/ChannelModel.h"

namespace {
// The fixed head of the window title; UpdateTitle appends the project name and a maximized child's
// title to it. The text is converted with QString::fromUtf8, so the compiled literal has to be
// UTF-8.
constexpr const char* kTitle = "VKT-3数据采集分析系统";
// Marks a gap in the id lists. AddCommand and the toolbar loop both test for it before asking the
// command table, so 0 cannot serve as a command id here.
constexpr int kSeparator = 0;

// Toolbar 127: file, edit, window, export and help buttons.
const int kMainButtons[] = {ID_FILE_NEW,        ID_FILE_OPEN,     ID_FILE_SAVE,   kSeparator,
                            ID_EDIT_COPY,       ID_FILE_PRINT,    kSeparator,     ID_WINDOW_NEW,
                            ID_NEW_BAR_WINDOW,  ID_OVERVIEW_WINDOW, kSeparator,   ID_SAVE_AS_TEXT,
                            ID_SAVE_BITMAP,     ID_SAVE_AS_EXCEL, ID_SAVE_AS_MAT, ID_EXPORT_ZERO,
                            ID_CONSTANTS,       kSeparator,       ID_HELP_FILE,   ID_APP_ABOUT};
// Toolbar 146: detection, sampling, bookmarks, saving, playback, balance and zero.
const int kSampleButtons[] = {ID_DETECT_INSTRUMENTS, kSeparator,        ID_START_SAMPLING,
                              ID_PAUSE_SAMPLING,     ID_STOP_SAMPLING,  kSeparator,
                              ID_ADD_BOOKMARK,       ID_SAVE_TO_FILE,   ID_NO_SAVE_TO_FILE,
                              kSeparator,            ID_START_PLAYBACK, ID_STOP_PLAYBACK,
                              kSeparator,            ID_BALANCE,        ID_CLEAR_ZERO,
                              ID_IMPORT_ZERO};
// Toolbar 128: view tools.
const int kViewButtons[] = {ID_SIGNAL_SELECT,   ID_GRAPH_PROPERTIES,   kSeparator,
                            ID_ZOOM_IN_X,       ID_ZOOM_OUT_X,         ID_ZOOM_IN_Y,
                            ID_ZOOM_OUT_Y,      ID_EDIT_UNDO,          ID_EDIT_REDO,
                            kSeparator,         ID_BIG_STEP_EARLIER,   ID_SMALL_STEP_EARLIER,
                            ID_SMALL_STEP_LATER, ID_BIG_STEP_LATER,    ID_MOVE_ALL,
                            kSeparator,         ID_AUTO_SCALE,         ID_RESTORE_DEFAULT,
                            ID_FULL_RECORD,     kSeparator,            ID_CURSOR_READOUT,
                            kSeparator,         ID_SHOW_SAMPLING_MARKS, ID_PREV_SAMPLING_MARK,
                            ID_NEXT_SAMPLING_MARK, kSeparator,         ID_XY_MORE,
                            ID_XY_LESS};

// The status panes: id, text that sets the width, initial text.
struct PaneDef {
    // Goes into the label's object name as "Pane" plus the number, so a pane can be looked up by
    // its id.
    int id;
    // Shown as the pane's tooltip. The label itself starts out empty.
    const char* name;
    // Counted in widths of the digit 0 in the status bar's font, with 12 pixels added. With a
    // digit 8 pixels wide, 7 gives a minimum width of 7 * 8 + 12 = 68 pixels.
    int widthChars;
};
// The position in this table is also the index into m_pPanes, so reordering the rows changes which
// pane each index means. The loop in CreateStatusBar runs to a fixed 3 and has to change along
// with the table.
const PaneDef kPanes[3] = {{ID_INDICATOR_BLOCKS, "块数", 7},
                           {ID_INDICATOR_CURRENT_BLOCK, "当前块", 6},
                           {ID_INDICATOR_SHOWN_DATA, "当前显示的数据量", 8}};
}  // namespace

// A null parent puts the menu on the menu bar, otherwise it becomes a submenu. Qt's addMenu makes
// the parent its owner, so callers do not delete it.
QMenu* CMainFrame::AddMenu(QMenu* parent, const char* title) {
    QMenu* m = parent ? parent->addMenu(QString::fromUtf8(title))
                      : menuBar()->addMenu(QString::fromUtf8(title));
    // Menus built through here are handed to the command table while still empty; the drop-down of
    // the cursor button is made directly and registered later, once it is filled.
    m_pCommands->WatchMenu(m);
    return m;
}

// Puts the command table's own action for the id into the menu. The toolbars take their actions
// from the same table, so text, icon and state are shared between a menu entry and its button.
void CMainFrame::AddCommand(QMenu* menu, int id) {
    if (id == kSeparator) {
        menu->addSeparator();
        return;
    }
    QAction* a = m_pCommands->Action(id);
    // An icon set earlier, by another menu or a toolbar, is kept.
    if (a->icon().isNull()) a->setIcon(CToolIcons::Icon(id));
    menu->addAction(a);
}

// Has to run before CreateToolBars, which attaches the cursor drop-down made at the end of this
// method. The edit and graph menus are collected in m_documentMenus, so UpdateDocumentMenus can
// hide them while no child window is open.
void CMainFrame::CreateMenus() {
    auto add = [this](QMenu* m, std::initializer_list<int> ids) {
        for (int id : ids) AddCommand(m, id);
    };
    // Starts the list afresh, so it holds just the menus that this run creates.
    m_documentMenus.clear();

    // 文件
    m_pFileMenu = AddMenu(nullptr, "文件(&F)");
    add(m_pFileMenu, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, kSeparator,
                      ID_IMPORT_PROJECT, ID_EXPORT_PROJECT, kSeparator});
    QMenu* saveAs = AddMenu(m_pFileMenu, "数据另存为(&D)");
    add(saveAs, {ID_SAVE_AS_TEXT, ID_SAVE_BITMAP, ID_SAVE_AS_EXCEL, ID_SAVE_AS_MAT});
    add(m_pFileMenu, {kSeparator, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
                      kSeparator, ID_FILE_MRU_FIRST, kSeparator, ID_APP_EXIT});
    // Entries 2..4 of the recent list are made now; the list puts them in.
    for (int id = ID_FILE_MRU_FIRST + 1; id <= ID_FILE_MRU_LAST; ++id) m_pCommands->Action(id);

    // 编辑 (a window's commands)
    QMenu* edit = AddMenu(nullptr, "编辑(&E)");
    add(edit, {ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator, ID_EDIT_COPY, kSeparator, ID_EDIT_DATA,
               ID_SMOOTH, ID_CUT_DATA, kSeparator, ID_ADD_MARK, ID_CLEAR_MARKS, ID_ADD_NOTE,
               ID_CLEAR_NOTES, kSeparator});
    QMenu* bookmarks = AddMenu(edit, "书签(&B)");
    add(bookmarks, {ID_TOGGLE_BOOKMARK, ID_NEXT_BOOKMARK, ID_PREV_BOOKMARK, ID_CLEAR_BOOKMARKS,
                    ID_EDIT_BOOKMARK});
    m_documentMenus.push_back(edit);

    // 查看
    QMenu* view = AddMenu(nullptr, "查看(&V)");
    add(view, {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_PARAM_BAR});
    // The graph's own part of the menu shows while a window is open.
    QMenu* graph = AddMenu(nullptr, "图形(&G)");
    add(graph, {ID_SIGNAL_SELECT, ID_GRAPH_PROPERTIES, kSeparator, ID_AUTO_SCALE,
                ID_RESTORE_DEFAULT, ID_FULL_RECORD, kSeparator});
    QMenu* zoom = AddMenu(graph, "缩放(&Z)");
    add(zoom, {ID_ZOOM_IN_X, ID_ZOOM_OUT_X, ID_ZOOM_IN_Y, ID_ZOOM_OUT_Y, kSeparator,
               ID_ZOOM_REF_MAX, ID_ZOOM_REF_MIN, ID_ZOOM_REF_BOTH});
    QMenu* move = AddMenu(graph, "移动(&M)");
    // Locating a sample moves the window too; its M is free here, not
    // beside 添加标注(&M).
    add(move, {ID_BIG_STEP_EARLIER, ID_SMALL_STEP_EARLIER, ID_SMALL_STEP_LATER, ID_BIG_STEP_LATER,
               kSeparator, ID_LOCATE_DATA, ID_MOVE_ALL});
    QMenu* cursor = AddMenu(graph, "光标(&C)");
    add(cursor, {ID_CURSOR_SINGLE, ID_CURSOR_DUAL, ID_CURSOR_PEAK, ID_CURSOR_VALLEY, kSeparator,
                 ID_CURSOR_SYNC});
    QMenu* curves = AddMenu(graph, "当前曲线(&L)");
    add(curves, {ID_CURVE_1, ID_CURVE_2, ID_CURVE_3, ID_CURVE_4, ID_CURVE_5, ID_CURVE_6,
                 ID_CURVE_7, ID_CURVE_8});
    QMenu* marks = AddMenu(graph, "采样标注(&K)");
    add(marks, {ID_SHOW_SAMPLING_MARKS, ID_NEXT_SAMPLING_MARK, ID_PREV_SAMPLING_MARK});
    add(graph, {kSeparator, ID_XY_MORE, ID_XY_LESS});
    m_documentMenus.push_back(graph);

    // 控制
    QMenu* control = AddMenu(nullptr, "控制(&C)");
    add(control, {ID_DETECT_INSTRUMENTS, kSeparator, ID_START_SAMPLING, ID_PAUSE_SAMPLING,
                  ID_STOP_SAMPLING, ID_ADD_BOOKMARK, kSeparator, ID_START_PLAYBACK,
                  ID_STOP_PLAYBACK, ID_MANUAL_TRIGGER, ID_PLAYBACK_INTERVAL, kSeparator,
                  ID_BALANCE, ID_CLEAR_ZERO, ID_INIT_HARDWARE, ID_IMPORT_ZERO, ID_EXPORT_ZERO,
                  kSeparator});
    // The settings dialogs in a menu of their own: 采样参数 keeps its S and
    // 工程单位 its E, which 停止采样 and 停止回放 have in 控制.
    QMenu* settings = AddMenu(control, "设置(&G)");
    add(settings, {ID_SAMPLING_PARAMETERS, ID_TRIGGER_SETTINGS, ID_ENGINEERING_UNITS});

    // 分析
    QMenu* analysis = AddMenu(nullptr, "分析(&A)");
    add(analysis, {ID_CHANNEL_ARITHMETIC, ID_VIRTUAL_CHANNELS, ID_ROSETTE_SETTINGS, kSeparator,
                   ID_INTEGRATE, ID_DIFFERENTIATE, kSeparator, ID_PULSE_JUDGE,
                   ID_PULSE_COUNTER_WINDOW, kSeparator, ID_MAX_STATISTICS, ID_RECOMPUTE_MAXIMUM,
                   ID_CLEAR_ALARM});

    // 窗口
    QMenu* window = AddMenu(nullptr, "窗口(&W)");
    // The list of open windows changes while the program runs, so the menu is rebuilt each time it
    // is about to show. The direct call that follows gives it its entries before the first
    // opening.
    connect(window, &QMenu::aboutToShow, this, [this, window] { UpdateWindowMenu(window); });
    UpdateWindowMenu(window);

    // 帮助
    QMenu* help = AddMenu(nullptr, "帮助(&H)");
    add(help, {ID_HELP_FILE, kSeparator, ID_APP_ABOUT});

    // Stays empty for now. OnUpdateViewCursorCommand fills it the first time it finds it empty,
    // but the object must exist already when CreateToolBars hands it to the readout button.
    m_pCursorDropDown = new QMenu(this);
}

void CMainFrame::UpdateWindowMenu(QMenu* menu) {
    // Removes the previous fill, without which every opening would append all entries again. The
    // numbered window entries belong to the menu, so they are deleted here together with their
    // connections.
    menu->clear();
    for (int id : {ID_WINDOW_NEW, ID_NEW_BAR_WINDOW, ID_OVERVIEW_WINDOW, kSeparator,
                   ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        AddCommand(menu, id);
    // The open windows, numbered, the active one checked.
    const QList<QMdiSubWindow*> children = m_pMdiArea ? m_pMdiArea->subWindowList()
                                                      : QList<QMdiSubWindow*>();
    // Keeps the menu from ending in a separator when no window is open.
    if (!children.isEmpty()) menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : children) {
        ++n;
        // The first nine windows get their digit as access key; from 10 on it would repeat the 1.
        // The third window shows as "&3 title", the tenth as "10 title". The title is inserted by
        // the last arg call, so a percent sign in it is not taken for a placeholder.
        QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle())
                              : QStringLiteral("%1 %2").arg(n).arg(w->windowTitle());
        QAction* a = menu->addAction(text);
        // Must come before setChecked, which has no effect on an action that is not checkable.
        a->setCheckable(true);
        a->setChecked(w == m_pMdiArea->activeSubWindow());
        // The area is the context object, so the connection ends with it. It cannot be null in
        // this loop, because the window list came from it.
        connect(a, &QAction::triggered, m_pMdiArea, [this, w] { m_pMdiArea->setActiveSubWindow(w); });
    }
    // Comes last so that the command states are worked out for the entries just added.
    m_pCommands->UpdateMenu(menu);
}

// Brings the menu bar and the hint in the empty client area in line with the open windows and the
// detected instruments. A missing MDI area counts as having no windows.
void CMainFrame::UpdateDocumentMenus() {
    bool hasChild = m_pMdiArea && !m_pMdiArea->subWindowList().isEmpty();
    // Hiding the menu's own action takes its title off the menu bar; the actions inside it are not
    // touched.
    for (QMenu* m : m_documentMenus) m->menuAction()->setVisible(hasChild);
    // The cast gives null for a null pointer as well as for an area of another class, and the hint
    // is then skipped.
    if (auto* area = qobject_cast<CMdiClientArea*>(m_pMdiArea)) {
        QString hint;
        // After a detection that finds two instruments the text names 2 instruments and 16
        // channels, as OpenAndDetect counts eight channels for each.
        if (g_instrumentCount > 0)
            hint = QStringLiteral("已检测到 %1 台仪器，共 %2 个通道。新建项目或打开已有项目开始工作。")
                       .arg(g_instrumentCount)
                       .arg(g_channelCount);
        else
            hint = QStringLiteral("未检测到仪器。可以打开已有项目进行分析，或检查仪器后重新检测。");
        area->SetHint(hint);
    }
}

// Builds the title from up to three parts. With project P and a maximized window W it ends in " -
// P - [W]"; without a project or a maximized child the matching part is left out.
void CMainFrame::UpdateTitle() {
    QString title = QString::fromUtf8(kTitle);
    if (m_pApp && !m_pApp->m_strProjectName.empty())
        title += QStringLiteral(" - ") + QString::fromStdString(m_pApp->m_strProjectName);
    if (QMdiSubWindow* child = ActiveChild(); child && child->isMaximized())
        title += QStringLiteral(" - [") + child->windowTitle() + QStringLiteral("]");
    setWindowTitle(title);
}

bool CMainFrame::CreateToolBars() {
    auto make = [this](const char* title, const char* name, const int* ids, size_t n) {
        QToolBar* bar = new QToolBar(QString::fromUtf8(title), this);
        // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so a
        // changed name would no longer match a stored layout.
        bar->setObjectName(QString::fromUtf8(name));
        bar->setIconSize(QSize(20, 20));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        for (size_t i = 0; i < n; ++i) {
            if (ids[i] == kSeparator) {
                bar->addSeparator();
                continue;
            }
            QAction* a = m_pCommands->Action(ids[i]);
            if (a->icon().isNull()) a->setIcon(CToolIcons::Icon(ids[i]));
            bar->addAction(a);
        }
        return bar;
    };
    // Made in the order 127, 146, 128.
    m_wndToolBar = make("标准", "ToolBar127", kMainButtons, std::size(kMainButtons));
    m_wndSampleToolBar = make("采样", "ToolBar146", kSampleButtons, std::size(kSampleButtons));
    m_wndViewToolBar = make("视图", "ToolBar128", kViewButtons, std::size(kViewButtons));
    if (!m_wndToolBar || !m_wndSampleToolBar || !m_wndViewToolBar) return false;
    // The "no saving" button is never shown: the saving button toggles.
    if (QAction* a = m_pCommands->FindAction(ID_NO_SAVE_TO_FILE))
        for (QAction* w : m_wndSampleToolBar->actions())
            if (w == a) w->setVisible(false);
    // A checked state can be shown on a checkable action alone, and this button has to show
    // whether saving is on.
    if (QAction* save = m_pCommands->FindAction(ID_SAVE_TO_FILE)) save->setCheckable(true);

    // The cursor readout button opens the cursor menu from its arrow.
    if (QAction* readout = m_pCommands->FindAction(ID_CURSOR_READOUT)) {
        // The action is not the button: the toolbar makes a QToolButton for it, which has to be
        // asked for after the action was added.
        if (auto* button = qobject_cast<QToolButton*>(m_wndViewToolBar->widgetForAction(readout))) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // setMenu does not take ownership; the frame remains the menu's parent. Since the
            // button keeps the pointer, entries added later appear in it too.
            button->setMenu(m_pCursorDropDown);
        }
    }

    // 127 docks anywhere, at the top; 146 at the right; 128 at the top.
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // Bars added to the same area line up in the order of the calls, so the main bar comes before
    // the view bar.
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    addToolBar(Qt::TopToolBarArea, m_wndViewToolBar);
    addToolBar(Qt::RightToolBarArea, m_wndSampleToolBar);
    return true;
}

bool CMainFrame::CreateStatusBar() {
    m_wndStatusBar = statusBar();
    if (!m_wndStatusBar) return false;
    m_wndStatusBar->setSizeGripEnabled(true);
    m_pMessagePane = new QLabel(QStringLiteral("就绪"), m_wndStatusBar);
    m_pMessagePane->setObjectName(QStringLiteral("MessagePane"));
    // The stretch factor 1 gives this label the width that the panes on the right leave over.
    m_wndStatusBar->addWidget(m_pMessagePane, 1);
    // A command's status text replaces the message while the mouse is on it.
    connect(m_wndStatusBar, &QStatusBar::messageChanged, this, [this](const QString& msg) {
        // Qt sends an empty text when a temporary message is removed, and that brings the label
        // back.
        m_pMessagePane->setVisible(msg.isEmpty());
    });
    QFontMetrics fm(m_wndStatusBar->font());
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QLabel(m_wndStatusBar);
        pane->setObjectName(QStringLiteral("Pane%1").arg(kPanes[i].id));
        pane->setToolTip(QString::fromUtf8(kPanes[i].name));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('0')) * kPanes[i].widthChars + 12);
        // Permanent widgets are not covered by temporary messages, so the counts stay readable
        // while a command's status text is shown.
        m_wndStatusBar->addPermanentWidget(pane);
        m_pPanes[i] = pane;
    }
    return true;
}

// Makes the dock alone and puts no content widget into it.
bool CMainFrame::CreateParamBar() {
    m_wndParamBar = new QDockWidget(QStringLiteral(" 通道参数"), this);
    m_wndParamBar->setObjectName(QStringLiteral("ParamBar104"));
    // Keeps the bar from docking at the sides; it can still float. Once closed, it can be brought
    // back with the ID_VIEW_PARAM_BAR command.
    m_wndParamBar->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_wndParamBar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable |
                               QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndParamBar);
    return true;
}

// Uses repaint rather than update, so the bars are drawn before the call returns. Bars not made
// yet are skipped, but the command table must exist.
void CMainFrame::RepaintBars() {
    for (QWidget* w : {static_cast<QWidget*>(m_wndToolBar), static_cast<QWidget*>(m_wndViewToolBar),
                       static_cast<QWidget*>(m_wndSampleToolBar),
                       static_cast<QWidget*>(m_wndStatusBar)})
        if (w) w->repaint();
    UpdateDocumentMenus();
    m_pCommands->UpdateAll();
}
