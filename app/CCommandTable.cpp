/*
 * Keeps one QAction for each requested command id, together with its texts, and links it to the
 * command targets that carry the command out. A triggered action first refreshes its shown state
 * and then goes to Execute, which asks the update handlers again and offers the command to the
 * targets in route order until one takes it. The same route decides whether an item is enabled: on
 * the idle timer, when a watched menu opens and at each trigger. The route is fetched through
 * m_route for each pass, so a change of targets takes effect at the next one.
 */
#include "app/CCommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "app/CActionCmdUI.h"
#include "command/CCommandTarget.h"
#include "command/CommandIds.h"

// The rows are built on the first call and live until the program ends, so the returned reference
// stays valid. A row without a menu text takes its item text from the tool tip: ID_SAVE_TO_FILE
// shows 保存数据. ID_DATA_CORRECT has no texts here, so its item is blank until Describe supplies
// some.
const std::vector<CommandText>& GetCommandTexts() {
    // Menu texts carry the mnemonic and the accelerator after a tab; status
    // texts the status-line text and, after "\n", the tool tip. Every item
    // has a letter of its own within its menu, so that Alt and the letter
    // runs it.
    static const std::vector<CommandText> rows = {
        // File
        {ID_FILE_NEW, "新建(&N)\tCtrl+N", "建立一个新的数据采集项目\n新建"},
        {ID_FILE_OPEN, "打开(&O)...\tCtrl+O", "打开一个已有的数据采集项目\n打开"},
        {ID_FILE_SAVE, "保存(&S)\tCtrl+S", "保存对当前项目数据所做的修正\n保存"},
        {ID_FILE_SAVE_AS, "另存项目为(&A)...", "以新的名称保存当前项目\n另存项目为"},
        {ID_IMPORT_PROJECT, "引入项目(&I)", "引入项目\n引入项目"},
        {ID_EXPORT_PROJECT, "导出项目(&E)", "导出项目\n导出项目"},
        {ID_FILE_PRINT, "打印(&P)...\tCtrl+P", "打印当前的图形窗口\n打印"},
        {ID_FILE_PRINT_PREVIEW, "打印预览(&V)", "显示整页的打印效果\n打印预览"},
        {ID_FILE_PRINT_SETUP, "打印设置(&R)...", "改变打印机及打印选项\n打印设置"},
        {ID_FILE_MRU_FIRST, "最近文件", "打开该项目"},
        {ID_FILE_MRU_FIRST + 1, "最近文件", "打开该项目"},
        {ID_FILE_MRU_FIRST + 2, "最近文件", "打开该项目"},
        {ID_FILE_MRU_FIRST + 3, "最近文件", "打开该项目"},
        {ID_SAVE_AS_TEXT, "文本文件(&T)...", "将数据另存为文本文件\n文本文件"},
        {ID_SAVE_BITMAP, "位图文件(&B)...", "将图形另存为位图文件\n位图文件"},
        {ID_SAVE_AS_EXCEL, "Excel文件(&E)...", "将数据另存为Excel文件\nExcel文件"},
        {ID_SAVE_AS_MAT, "MatLab MAT文件(&M)...", "将数据另存为Matlab Workspace文件\nMAT文件"},
        {ID_APP_EXIT, "退出(&X)", "退出应用程序\n退出"},
        // Edit
        {ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z", "撤消上一次缩放或移动\n撤消"},
        {ID_EDIT_REDO, "重新执行(&R)", "重新执行先前已撤消的操作\n重新执行"},
        {ID_EDIT_COPY, "复制(&C)\tCtrl+C", "将图形复制到剪贴板\n复制"},
        {ID_EDIT_DATA, "编辑(&E)", "编辑光标之间的数据\n编辑"},
        {ID_SMOOTH, "平滑(&S)", "对当前曲线的数据进行平滑\n平滑"},
        {ID_DATA_CORRECT, "", ""},
        {ID_CUT_DATA, "截取(&I)\tCtrl+I", "截取一段数据为新的项目\n截取"},
        {ID_LOCATE_DATA, "自由定位数据(&M)...", "定位到指定的数据位置\n自由定位数据"},
        {ID_ADD_MARK, "添加标注(&M)", "在光标处添加标注\n添加标注"},
        {ID_CLEAR_MARKS, "清除标注(&O)", "清除所有标注\n清除标注"},
        {ID_ADD_NOTE, "添加注释(&N)", "添加注释\n添加注释"},
        {ID_CLEAR_NOTES, "清除注释(&P)", "清除所有注释\n清除注释"},
        {ID_DELETE_MARK, "删除标注(&E)", "删除当前标注\n删除标注"},
        {ID_DELETE_NOTE, "删除注释(&O)", "删除当前注释\n删除注释"},
        {ID_TOGGLE_BOOKMARK, "切换书签(&T)", "设置或取消书签\n切换书签"},
        {ID_NEXT_BOOKMARK, "下一书签(&N)", "转到下一个书签\n下一书签"},
        {ID_PREV_BOOKMARK, "前一书签(&P)", "转到前一个书签\n前一书签"},
        {ID_CLEAR_BOOKMARKS, "清除书签(&R)", "清除所有书签\n清除书签"},
        {ID_EDIT_BOOKMARK, "编辑书签(&E)", "编辑书签\n编辑书签"},
        // View
        {ID_VIEW_TOOLBAR, "工具栏(&T)", "显示或隐藏工具栏\n工具栏"},
        {ID_VIEW_STATUS_BAR, "状态栏(&S)", "显示或隐藏状态栏\n状态栏"},
        {ID_VIEW_PARAM_BAR, "通道参数栏(&P)", "显示或隐藏通道参数栏\n通道参数栏"},
        {ID_SIGNAL_SELECT, "信号选择(&S)...", "选择窗口中显示的信号\n信号选择"},
        {ID_GRAPH_PROPERTIES, "图形属性(&A)...", "设置图形的颜色、字体、线型和坐标\n图形属性"},
        {ID_ZOOM_IN_X, "横向放大(&H)", "横向放大\n横向放大"},
        {ID_ZOOM_OUT_X, "横向缩小(&J)", "横向缩小\n横向缩小"},
        {ID_ZOOM_IN_Y, "纵向放大(&V)", "纵向放大\n纵向放大"},
        {ID_ZOOM_OUT_Y, "纵向缩小(&B)", "纵向缩小\n纵向缩小"},
        {ID_ZOOM_REF_MAX, "最大值(&X)", "纵向缩放以最大值为基准\n最大值"},
        {ID_ZOOM_REF_MIN, "最小值(&N)", "纵向缩放以最小值为基准\n最小值"},
        {ID_ZOOM_REF_BOTH, "&AND", "纵向缩放以最大值和最小值为基准\nAND"},
        {ID_BIG_STEP_LATER, "大步向后移动(&C)", "数据窗口向后移动一屏\n大步向后移动"},
        {ID_BIG_STEP_EARLIER, "大步向前移动(&D)", "数据窗口向前移动一屏\n大步向前移动"},
        {ID_SMALL_STEP_LATER, "小步向后移动(&A)", "数据窗口向后移动一小步\n小步向后移动"},
        {ID_SMALL_STEP_EARLIER, "小步向前移动(&B)", "数据窗口向前移动一小步\n小步向前移动"},
        {ID_MOVE_ALL, "移动所有窗口的数据(&W)", "移动所有窗口的数据\n移动所有窗口的数据"},
        {ID_AUTO_SCALE, "自动刻度(&T)", "纵坐标随数据自动调整\n自动刻度"},
        {ID_RESTORE_DEFAULT, "恢复图形到默认状态(&R)", "恢复图形到默认状态\n恢复图形到默认状态"},
        {ID_FULL_RECORD, "满屏数据显示(&F)", "满屏数据显示\n满屏显示切换"},
        {ID_XY_MORE, "增大X-Y记录的数据量(&I)", "增大X-Y记录的数据量\n增大X-Y记录的数据量"},
        {ID_XY_LESS, "减少X-Y记录的数据量(&D)", "减少X-Y记录的数据量\n减少X-Y记录的数据量"},
        {ID_CURSOR_SINGLE, "单光标(&S)", "显示一个测量光标\n单光标"},
        {ID_CURSOR_DUAL, "双光标(&D)", "显示两个测量光标及其差值\n双光标"},
        {ID_CURSOR_PEAK, "峰值搜索光标(&P)", "光标跳到当前曲线的最大值\n峰值搜索光标"},
        {ID_CURSOR_VALLEY, "谷值搜索光标(&N)", "光标跳到当前曲线的最小值\n谷值搜索光标"},
        {ID_CURSOR_SYNC, "光标同步(&A)", "所有窗口的光标同步移动\n光标同步"},
        {ID_CURSOR_READOUT, "光标读数", "光标读数\n光标读数"},
        {ID_CURVE_1, "曲线一(&1)", "选择曲线一为当前曲线\n曲线一"},
        {ID_CURVE_2, "曲线二(&2)", "选择曲线二为当前曲线\n曲线二"},
        {ID_CURVE_3, "曲线三(&3)", "选择曲线三为当前曲线\n曲线三"},
        {ID_CURVE_4, "曲线四(&4)", "选择曲线四为当前曲线\n曲线四"},
        {ID_CURVE_5, "曲线五(&5)", "选择曲线五为当前曲线\n曲线五"},
        {ID_CURVE_6, "曲线六(&6)", "选择曲线六为当前曲线\n曲线六"},
        {ID_CURVE_7, "曲线七(&7)", "选择曲线七为当前曲线\n曲线七"},
        {ID_CURVE_8, "曲线八(&8)", "选择曲线八为当前曲线\n曲线八"},
        {ID_SHOW_SAMPLING_MARKS, "显示标注(&S)", "显示采样过程中的标注\n显示标注"},
        {ID_NEXT_SAMPLING_MARK, "下一标注(&N)", "转到下一个采样标注\n下一标注"},
        {ID_PREV_SAMPLING_MARK, "前一标注(&P)", "转到前一个采样标注\n前一标注"},
        // Control
        {ID_DETECT_INSTRUMENTS, "检测仪器(&D)", "检测仪器\n检测仪器"},
        {ID_START_SAMPLING, "启动采样(&R)\tCtrl+R", "启动数据采样\n启动采样"},
        {ID_PAUSE_SAMPLING, "暂停采样(&P)", "暂停或继续数据采样\n暂停采样"},
        {ID_STOP_SAMPLING, "停止采样(&S)\tCtrl+F", "停止数据采样\n停止采样"},
        {ID_ADD_BOOKMARK, "添加书签(&K)", "添加书签\n添加书签"},
        {ID_SAVE_TO_FILE, "", "采样过程中数据保存到文件\n保存数据"},
        {ID_NO_SAVE_TO_FILE, "", "采样过程中数据不保存到文件\n数据禁止保存"},
        {ID_START_PLAYBACK, "启动回放(&L)", "回放已记录的数据\n启动回放"},
        {ID_STOP_PLAYBACK, "停止回放(&E)", "停止数据回放\n停止回放"},
        {ID_MANUAL_TRIGGER, "手动触发(&T)", "手动触发\n手动触发"},
        {ID_PLAYBACK_INTERVAL, "设置回放数据间隔(&V)...", "设置回放数据间隔\n设置回放数据间隔"},
        {ID_BALANCE, "平衡(&B)\tCtrl+B", "对应变通道进行桥路平衡\n平衡"},
        {ID_CLEAR_ZERO, "清除零点(&C)", "采集并清除各通道的零点\n清除零点"},
        {ID_INIT_HARDWARE, "初始化硬件(&I)", "向仪器发送全部通道参数\n初始化硬件"},
        {ID_IMPORT_ZERO, "引入零点(&Z)...", "引入零点\n引入零点"},
        {ID_EXPORT_ZERO, "保存零点(&O)...", "保存零点\n保存零点"},
        {ID_SAMPLING_PARAMETERS, "采样参数(&S)...", "设置采样频率、测试方式和警戒参数\n采样参数"},
        {ID_TRIGGER_SETTINGS, "触发设置(&T)...", "触发设置\n触发设置"},
        {ID_ENGINEERING_UNITS, "工程单位(&E)...", "编辑工程单位列表\n工程单位"},
        // Analysis
        {ID_CHANNEL_ARITHMETIC, "通道运算(&C)", "对两条曲线进行加减乘除运算\n通道运算"},
        {ID_VIRTUAL_CHANNELS, "虚拟通道(&V)", "进行通道或者通道间的加减乘除运算\n虚拟通道"},
        {ID_ROSETTE_SETTINGS, "应变花设置(&R)", "设置应变花并计算主应变和主应力\n应变花设置"},
        {ID_INTEGRATE, "积分(&I)", "积分\n积分"},
        {ID_DIFFERENTIATE, "微分(&D)", "微分\n微分"},
        {ID_CONSTANTS, "", "显示各通道的常数\n常数"},
        {ID_PULSE_JUDGE, "脉冲判断(&J)", "设置脉冲判断的阈值\n脉冲判断"},
        {ID_PULSE_COUNTER_WINDOW, "脉冲记数窗(&P)", "显示或关闭脉冲记数窗\n脉冲记数窗"},
        {ID_MAX_STATISTICS, "最大值统计(&M)...", "统计各通道的最大值\n最大值统计"},
        {ID_RECOMPUTE_MAXIMUM, "重新计算最大值(&E)", "由数据文件重新计算各通道的最大值\n重新计算最大值"},
        {ID_CLEAR_ALARM, "清除报警标志(&L)", "清除各通道的报警标志\n清除报警标志"},
        // Window
        {ID_WINDOW_NEW, "新建窗口(&N)", "新建一个波形窗口\n新建窗口"},
        {ID_NEW_BAR_WINDOW, "新建棒图窗(&B)", "新建一个棒图窗口\n新建棒图窗"},
        {ID_OVERVIEW_WINDOW, "显示实时数据全貌(&O)", "显示实时数据全貌\n显示实时数据全貌"},
        {ID_WINDOW_CASCADE, "层叠(&C)", "层叠排列窗口\n层叠"},
        {ID_WINDOW_TILE_HORZ, "平铺(&T)", "平铺排列窗口\n平铺"},
        {ID_WINDOW_ARRANGE, "排列图标(&A)", "排列最小化窗口的图标\n排列图标"},
        // Help
        {ID_HELP_FILE, "帮助文件(&H)", "帮助文件\n帮助文件"},
        {ID_APP_ABOUT, "关于 VQ6052(&A)...", "显示程序信息，版本号和版权\n关于"},
    };
    return rows;
}

// No action exists at this point, so Describe only stores the texts; Action reads them when an
// item is first requested. If an id had two rows, the later one would win.
CCommandTable::CCommandTable(QObject* owner) : QObject(owner) {
    for (const CommandText& row : GetCommandTexts()) Describe(row.id, row.menuText, row.statusText);
}

// The actions and the idle timer are children of this object, so QObject's destructor deletes
// them.
CCommandTable::~CCommandTable() = default;

// Can be called again at run time to rename a command: an existing action changes at once, and one
// made later picks up the stored texts.
void CCommandTable::Describe(int id, const std::string& menuText, const std::string& statusText) {
    // Stored first, because ToolTipText and StatusText below read the texts back from the map.
    m_texts[id] = {menuText, statusText};
    if (QAction* a = FindAction(id)) {
        std::string text, shortcut;
        SplitMenuText(menuText.empty() ? ToolTipText(id) : menuText, &text, &shortcut);
        a->setText(QString::fromStdString(text));
        // Set even when the shortcut is empty, unlike in Action: the empty sequence removes a
        // shortcut that an earlier text gave.
        a->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
        a->setStatusTip(QString::fromStdString(StatusText(id)));
        a->setToolTip(QString::fromStdString(ToolTipText(id)));
    }
}

std::string CCommandTable::MenuText(int id) const {
    auto it = m_texts.find(id);
    return it == m_texts.end() ? std::string() : it->second.first;
}

// The part before the first newline; without one, find returns npos and substr yields the whole
// text. An unknown id gives an empty string.
std::string CCommandTable::StatusText(int id) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return std::string();
    const std::string& s = it->second.second;
    return s.substr(0, s.find('\n'));
}

// The part after the first newline. A status text without one, as in the recent-file rows, falls
// back to the menu text stripped of accelerator and mnemonic.
std::string CCommandTable::ToolTipText(int id) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return std::string();
    const std::string& s = it->second.second;
    size_t nl = s.find('\n');
    if (nl != std::string::npos) return s.substr(nl + 1);
    std::string text, shortcut;
    SplitMenuText(it->second.first, &text, &shortcut);
    // A tool tip shows no mnemonic.
    size_t amp = text.find("(&");
    // Removes a bracketed mnemonic of one letter, four characters in all: "打开(&O)..." becomes
    // "打开...". The size test keeps the index inside the string when the text ends early.
    if (amp != std::string::npos && amp + 3 < text.size() && text[amp + 3] == ')')
        text.erase(amp, 4);
    // A mnemonic without brackets loses only its sign: "&AND" becomes "AND".
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// Cuts at the first tab: "保存(&S)\tCtrl+S" gives "保存(&S)" and "Ctrl+S". Without a tab the whole
// string is the text and the shortcut is empty. Both outputs are written unconditionally, so
// neither pointer may be null.
void CCommandTable::SplitMenuText(const std::string& menuText, std::string* text,
                                  std::string* shortcut) {
    size_t tab = menuText.find('\t');
    *text = menuText.substr(0, tab);
    *shortcut = tab == std::string::npos ? std::string() : menuText.substr(tab + 1);
}

// Only looks up and never creates, unlike Action; null means that no one has requested an item for
// this id yet.
QAction* CCommandTable::FindAction(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Returns a copy of the ids, so a caller may request further actions while walking it.
std::vector<int> CCommandTable::ActionIds() const {
    std::vector<int> ids;
    for (const auto& [id, a] : m_actions) ids.push_back(id);
    return ids;
}

// Creates the action on the first request and returns the same object from then on, so that a menu
// item and a toolbar button for one command share text, state and trigger.
QAction* CCommandTable::Action(int id) {
    if (QAction* a = FindAction(id)) return a;
    auto* a = new QAction(this);
    // UpdateMenu reads the id back from this data to recognise the table's own actions.
    a->setData(id);
    m_actions[id] = a;
    std::string menu = MenuText(id), text, shortcut;
    SplitMenuText(menu.empty() ? ToolTipText(id) : menu, &text, &shortcut);
    a->setText(QString::fromStdString(text));
    if (!shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
    a->setStatusTip(QString::fromStdString(StatusText(id)));
    a->setToolTip(QString::fromStdString(ToolTipText(id)));
    // Qt flips a checkable action before it emits triggered; the Update in here puts the check
    // back to what the handler reports before the command runs.
    connect(a, &QAction::triggered, this, [this, id] {
        // The state may have changed since the last idle update (an
        // accelerator pressed at once): the item shows it, and Execute
        // asks the update again.
        Update(id);
        Execute(id);
    });
    return a;
}

// Null entries are dropped here, so the loops over the route can call each target without a test.
// With no route function the list is empty, and then no command is enabled.
std::vector<CCommandTarget*> CCommandTable::Route() const {
    std::vector<CCommandTarget*> r;
    if (m_route) r = m_route();
    r.erase(std::remove(r.begin(), r.end(), nullptr), r.end());
    return r;
}

// True only when a target took the command. A disabled command returns false without being offered
// to a target; otherwise the first target that returns true ends the walk, so route order is
// priority.
bool CCommandTable::Execute(int id) {
    if (!IsEnabled(id)) return false;
    for (CCommandTarget* t : Route())
        if (t->OnCmdMsg(id)) return true;
    return false;
}

// Asks the update handlers through a plain CCmdUI that has no action, so the question changes no
// visible item. A handler that sets only a check or a text leaves m_bEnableChanged false, and
// IsHandled then decides.
bool CCommandTable::IsEnabled(int id) const {
    CCmdUI ui(id);
    for (CCommandTarget* t : Route())
        if (t->OnUpdateCmdMsg(id, &ui)) break;
    // Without an update handler a command is there when something handles it.
    return ui.m_bEnableChanged ? ui.m_bEnabled : IsHandled(id);
}

// Asks whether a target knows the command, without running it.
bool CCommandTable::IsHandled(int id) const {
    for (CCommandTarget* t : Route())
        if (t->HasCommand(id)) return true;
    return false;
}

// Writes the handlers' decisions to the command's action; an id without an action is ignored. The
// menu is null except when the call comes from UpdateMenu, which lets a handler tell an opening
// menu from an idle update.
void CCommandTable::Update(int id, QMenu* menu) {
    QAction* a = FindAction(id);
    if (!a) return;
    CActionCmdUI ui(id, a, menu);
    for (CCommandTarget* t : Route())
        if (t->OnUpdateCmdMsg(id, &ui)) break;
    // Without an update handler the item follows whether anything handles it.
    if (!ui.m_bEnableChanged) {
        // Also reached when a handler only checked or renamed the item, so such a command stays
        // enabled as long as a target has it.
        bool on = IsHandled(id);
        if (a->isEnabled() != on) a->setEnabled(on);
    }
}

// The flag turns away a nested call, for instance a timer tick that arrives while an update
// handler runs an event loop of its own. The pass already running completes the work.
void CCommandTable::UpdateAll() {
    if (m_updating) return;
    m_updating = true;
    for (const auto& [id, a] : m_actions) Update(id);
    m_updating = false;
}

void CCommandTable::UpdateMenu(QMenu* menu) {
    if (!menu) return;
    // A handler may replace items of this menu (the recent-project list): walk a copy.
    const QList<QAction*> items = menu->actions();
    for (QAction* a : items) {
        // The entry of a submenu is skipped; the submenu's own items are refreshed when it opens,
        // provided it was passed to WatchMenu.
        if (a->menu()) continue;
        bool ok = false;
        int id = a->data().toInt(&ok);
        // A number in the data is not enough: the item must be the very action the table holds for
        // that id. Separators and actions made elsewhere are passed over, even if their data
        // happens to equal a command id.
        if (ok && FindAction(id) == a) Update(id, menu);
    }
}

// Refreshes the items just before the menu shows, without waiting for the next timer tick. The
// connection ends when either the menu or the table is destroyed, so the captured pointers are not
// used after that. The menu must not be null, and watching it twice would update it twice at each
// opening.
void CCommandTable::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

// The timer is created and connected once; a further call only restarts it with the new interval,
// so UpdateAll still runs once per tick.
void CCommandTable::StartIdleUpdates(int intervalMs) {
    if (!m_idleTimer) {
        m_idleTimer = new QTimer(this);
        connect(m_idleTimer, &QTimer::timeout, this, &CCommandTable::UpdateAll);
    }
    m_idleTimer->start(intervalMs);
}

// The timer is kept for a later start. Before the first start there is none, and the call does
// nothing. Menu and trigger updates go on without it.
void CCommandTable::StopIdleUpdates() {
    if (m_idleTimer) m_idleTimer->stop();
}
