#pragma once
// Command ids of the menus, toolbars and accelerators, and the user messages
// that the worker threads send to the main frame.
//
// The numbers are fixed: layouts, the handlers of every window and the command
// table refer to them. The framework's own commands keep the framework's
// numbers (57600 new, 57664 about, 59392 toolbar, ...).
//
// Threads: constants only.

// Framework commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_WINDOW_NEW = 57648;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_VIEW_TOOLBAR = 59392;  // also the toolbars' own id
constexpr int ID_VIEW_STATUS_BAR = 59393;

// The channel-parameter bar: its bar id doubles as the command that shows or hides it.
constexpr int ID_VIEW_PARAM_BAR = 104;

// Recent projects: one id per entry, from the place holder on.
constexpr int ID_FILE_MRU_FIRST = 32870;
constexpr int kRecentProjectCount = 4;
constexpr int ID_FILE_MRU_LAST = ID_FILE_MRU_FIRST + kRecentProjectCount - 1;

// Status bar panes.
constexpr int ID_INDICATOR_BLOCKS = 61452;        // "块数"
constexpr int ID_INDICATOR_CURRENT_BLOCK = 61453; // "当前块"
constexpr int ID_INDICATOR_SHOWN_DATA = 61454;    // "当前显示的数据量"

// Program commands.
constexpr int ID_GRAPH_PROPERTIES = 32773;
constexpr int ID_START_SAMPLING = 32774;
constexpr int ID_PAUSE_SAMPLING = 32775;
constexpr int ID_STOP_SAMPLING = 32776;
constexpr int ID_SIGNAL_SELECT = 32777;
constexpr int ID_CURSOR_SYNC = 32788;
constexpr int ID_CURSOR_SINGLE = 32789;
constexpr int ID_CURSOR_DUAL = 32790;
constexpr int ID_CURSOR_PEAK = 32791;
constexpr int ID_CURSOR_VALLEY = 32792;
constexpr int ID_START_PLAYBACK = 32811;
constexpr int ID_MANUAL_TRIGGER = 32814;
constexpr int ID_STOP_PLAYBACK = 32816;
constexpr int ID_ADD_MARK = 32818;
constexpr int ID_CLEAR_MARKS = 32819;
constexpr int ID_ZOOM_IN_X = 32826;
constexpr int ID_ZOOM_OUT_X = 32827;
constexpr int ID_ZOOM_IN_Y = 32828;
constexpr int ID_ZOOM_OUT_Y = 32829;
constexpr int ID_BIG_STEP_LATER = 32833;
constexpr int ID_BIG_STEP_EARLIER = 32835;
constexpr int ID_ADD_NOTE = 32841;
constexpr int ID_CLEAR_NOTES = 32842;
constexpr int ID_BALANCE = 32843;
constexpr int ID_CLEAR_ZERO = 32844;
constexpr int ID_SMALL_STEP_LATER = 32851;
constexpr int ID_SMALL_STEP_EARLIER = 32852;
constexpr int ID_TOGGLE_BOOKMARK = 32853;
constexpr int ID_NEXT_BOOKMARK = 32854;
constexpr int ID_PREV_BOOKMARK = 32855;
constexpr int ID_CLEAR_BOOKMARKS = 32856;
constexpr int ID_ENGINEERING_UNITS = 32860;
constexpr int ID_ADD_BOOKMARK = 32861;
constexpr int ID_SAVE_BITMAP = 32862;
constexpr int ID_LOCATE_DATA = 32863;
constexpr int ID_CURSOR_READOUT = 32864;
constexpr int ID_EDIT_BOOKMARK = 32869;
constexpr int ID_SAVE_AS_TEXT = 32888;
constexpr int ID_SAVE_AS_MAT = 32891;
constexpr int ID_CUT_DATA = 32901;
constexpr int ID_INIT_HARDWARE = 32914;
constexpr int ID_XY_MORE = 32917;
constexpr int ID_XY_LESS = 32920;
constexpr int ID_IMPORT_PROJECT = 32936;
constexpr int ID_EXPORT_PROJECT = 32937;
constexpr int ID_PLAYBACK_INTERVAL = 32945;
constexpr int ID_HELP_FILE = 32948;
constexpr int ID_EDIT_DATA = 32949;
constexpr int ID_INTEGRATE = 32950;
constexpr int ID_DIFFERENTIATE = 32951;
constexpr int ID_AUTO_SCALE = 32953;
constexpr int ID_RESTORE_DEFAULT = 32957;
constexpr int ID_CURVE_1 = 32962;
constexpr int ID_CURVE_3 = 32963;
constexpr int ID_CURVE_2 = 32964;
constexpr int ID_CURVE_4 = 32965;
constexpr int ID_SMOOTH = 32966;
constexpr int ID_NEW_BAR_WINDOW = 32969;
constexpr int ID_DATA_CORRECT = 32970;
constexpr int ID_SHOW_SAMPLING_MARKS = 32972;
constexpr int ID_NEXT_SAMPLING_MARK = 32974;
constexpr int ID_PREV_SAMPLING_MARK = 32975;
constexpr int ID_DETECT_INSTRUMENTS = 32976;
constexpr int ID_MAX_STATISTICS = 32977;
constexpr int ID_CLEAR_ALARM = 32978;
constexpr int ID_SAMPLING_PARAMETERS = 32979;
constexpr int ID_MOVE_ALL = 32980;
constexpr int ID_RECOMPUTE_MAXIMUM = 32981;
constexpr int ID_IMPORT_ZERO = 32982;
constexpr int ID_EXPORT_ZERO = 32983;
constexpr int ID_SAVE_TO_FILE = 32984;
constexpr int ID_NO_SAVE_TO_FILE = 32985;  // its button is hidden; the save button borrows its image
constexpr int ID_ROSETTE_SETTINGS = 32986;
constexpr int ID_CHANNEL_ARITHMETIC = 32989;
constexpr int ID_PULSE_COUNTER_WINDOW = 32992;
constexpr int ID_TRIGGER_SETTINGS = 32993;
constexpr int ID_CONSTANTS = 32994;
constexpr int ID_PULSE_JUDGE = 32995;
constexpr int ID_FULL_RECORD = 33001;
constexpr int ID_ZOOM_REF_MAX = 33006;
constexpr int ID_ZOOM_REF_MIN = 33007;
constexpr int ID_ZOOM_REF_BOTH = 33008;
constexpr int ID_DELETE_MARK = 33009;
constexpr int ID_DELETE_NOTE = 33010;
constexpr int ID_OVERVIEW_WINDOW = 33011;
constexpr int ID_SAVE_AS_EXCEL = 33012;
constexpr int ID_CURVE_5 = 33013;  // also the parameter bar's "剩余通道重复一致" in its own menu
constexpr int ID_CURVE_6 = 33014;
constexpr int ID_CURVE_7 = 33015;
constexpr int ID_CURVE_8 = 33016;
constexpr int ID_VIRTUAL_CHANNELS = 33017;

// Messages that the sampling and playback threads send to the main frame; the
// sender waits until the handler has returned.
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned UM_SAMPLING = WM_USER + 1;        // "正在采样..."
constexpr unsigned UM_BLOCK_COUNT = WM_USER + 3;     // a 1024-sample block is kept
constexpr unsigned UM_SAMPLE_END = WM_USER + 4;      // recording ended, files saved
constexpr unsigned UM_SAMPLE_STOPPED = WM_USER + 5;  // device closed: the stop delay begins
constexpr unsigned UM_PLAYBACK_END = WM_USER + 10;   // playback ended
