#pragma once

// The program's command identifiers. Its own commands start at 32771; the standard commands of
// a document/view application keep their usual numbers, so that the menus, accelerators and
// toolbar in res/ read as such programs' tables do. Nothing stored refers to them: the frame
// keeps its bar state as QMainWindow::saveState().

#include "framework/translate.h"

namespace res {

enum : unsigned {
    ID_SEPARATOR = 0,

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,

    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,

    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,

    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

enum : unsigned {
    ID_SETTINGS_STEP_0_1 = 32771,
    ID_SETTINGS_STEP_0_05 = 32774,
    ID_SETTINGS_STEP_0_01 = 32775,
    ID_SETTINGS_TABLE = 32776,
    ID_PAGE_PRINTER_SETUP = 32778,
    ID_SETTINGS_STEP_0_02 = 32780,
    ID_THICK_LINE = 32781,
    ID_RESIZE_PANE = 32782,
    ID_FIND_VALVE = 32783,
    ID_VIEW_BALANCING = 32800,
    ID_VIEW_GRID = 32810,
    ID_EXPORT_CHART = 32811,
};

// The balancing project's commands.
enum : unsigned {
    ID_PROJECT_NEW = 32820,
    ID_PROJECT_OPEN = 32821,
    ID_PROJECT_SAVE = 32822,
    ID_PROJECT_SAVE_AS = 32823,
    ID_PROJECT_EXPORT_REPORT = 32824,
    ID_PROJECT_ADD_VALVE = 32825,
    ID_PROJECT_REMOVE_VALVE = 32826,
    ID_PROJECT_PROPERTIES = 32827,
    // Records the proposal of the selected valve as the setting made.
    ID_PROJECT_ACCEPT_PROPOSAL = 32828,
    // Records the corrected setting of the selected valve as a new reading, not yet measured.
    ID_PROJECT_ACCEPT_CORRECTION = 32829,
    ID_PROJECT_CLOSE = 32830,
    // Adds the valves of a spreadsheet of design values to the project.
    ID_PROJECT_IMPORT_DESIGN = 32835,
    // The sheet a fitter carries: each valve's setting to make, sorted by location.
    ID_PROJECT_EXPORT_PRESETTING = 32837,
    // Opens the project opened or saved last.
    ID_PROJECT_RECENT = 32839,
};

// Help > Keyboard Shortcuts and Help > User Guide.
enum : unsigned {
    ID_HELP_SHORTCUTS = 32860,
    ID_HELP_USER_GUIDE = 32861,
};

// View > Language: which language the desktop program speaks from its next start.
enum : unsigned {
    ID_LANGUAGE_SYSTEM = 32900,
    ID_LANGUAGE_ENGLISH = 32901,
    ID_LANGUAGE_GERMAN = 32902,
};

// Valve data: the shipped library, and Kv tables typed in the desktop.
enum : unsigned {
    ID_FILE_OPEN_LIBRARY_PUBLISHED = 32840,
    ID_EDIT_NEW_VALVE_SIZE = 32841,
    ID_EDIT_KV_TABLE = 32842,
};

// String table entry shown when a catalogue does not fit the packed file. Its text lives here,
// beside the id, because the packed writer shows it without access to the string table.
constexpr unsigned IDS_TOO_MUCH_DATA = 256;
inline constexpr char kTooMuchDataText[] =
    QX_TRANSLATE_NOOP("res", "There is too much data to fit into 32kB!");

}  // namespace res
