#include "res/resources.h"

#include <map>

#include "framework/command_ids.h"

namespace res {

namespace {

using fw::MenuItem;

MenuItem Item(unsigned id, const char* text) {
    return MenuItem{id, text, {}, false, false};
}
MenuItem Separator() {
    return MenuItem{};
}
MenuItem Popup(const char* text, std::vector<MenuItem> children) {
    return MenuItem{0, text, std::move(children), false, false};
}

std::vector<MenuItem> StepItems() {
    return {Item(ID_SETTINGS_TABLE, "Settings &according to table"),
            Item(ID_SETTINGS_STEP_0_1, "Settings step 0.&1"),
            Item(ID_SETTINGS_STEP_0_05, "Settings step 0.0&5"),
            Item(ID_SETTINGS_STEP_0_02, "Settings step 0.0&2"),
            Item(ID_SETTINGS_STEP_0_01, "Settings step &0.01"),
            Separator(),
            Item(fw::ID_EDIT_COPY, "&Copy to Clipboard\tCtrl+C")};
}

}  // namespace

fw::Menu MainMenu() {
    MenuItem recent = Item(fw::ID_FILE_MRU_FILE1, "Recent File");
    recent.grayed = true;
    return fw::Menu{{
        Popup("&File",
              {Item(fw::ID_FILE_NEW, "&New\tCtrl+N"), Item(fw::ID_FILE_OPEN, "&Open...\tCtrl+O"),
               Item(fw::ID_FILE_SAVE, "&Save\tCtrl+S"), Item(fw::ID_FILE_SAVE_AS, "Save &As..."),
               Separator(), Item(ID_PAGE_PRINTER_SETUP, "Page && P&rinter Setup..."),
               Item(fw::ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
               Item(fw::ID_FILE_PRINT, "&Print\tCtrl+P"), Separator(), recent, Separator(),
               Item(fw::ID_APP_EXIT, "E&xit")}),
        Popup("&Edit",
              {Item(fw::ID_EDIT_UNDO, "&Undo\tCtrl+Z"), Separator(),
               Item(fw::ID_EDIT_CUT, "Cu&t\tCtrl+X"), Item(fw::ID_EDIT_COPY, "&Copy\tCtrl+C"),
               Item(fw::ID_EDIT_PASTE, "&Paste\tCtrl+V")}),
        Popup("&View",
              {Item(fw::ID_VIEW_TOOLBAR, "&Toolbar"), Item(fw::ID_VIEW_STATUS_BAR, "&Status Bar"),
               Separator(), Popup("S&ettings step", StepItems()), Separator(),
               Item(ID_THICK_LINE, "Thick Line")}),
        Popup("&Help", {Item(fw::ID_APP_ABOUT, "&About Quentorix...")}),
    }};
}

fw::Menu ContextMenu(int popup) {
    if (popup == kChartPopup) {
        return fw::Menu{{Item(ID_THICK_LINE, "&Thick Line in high res"),
                         Item(ID_PAGE_PRINTER_SETUP, "Page && P&rinter Setup..."),
                         Item(fw::ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
                         Item(fw::ID_FILE_PRINT, "&Print\tCtrl+P")}};
    }
    return fw::Menu{StepItems()};
}

const std::vector<Accelerator>& Accelerators() {
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", fw::ID_FILE_NEW},   {"Ctrl+O", fw::ID_FILE_OPEN},
        {"Ctrl+S", fw::ID_FILE_SAVE},  {"Ctrl+P", fw::ID_FILE_PRINT},
        {"Ctrl+Z", fw::ID_EDIT_UNDO},  {"Alt+Backspace", fw::ID_EDIT_UNDO},
        {"Ctrl+X", fw::ID_EDIT_CUT},   {"Shift+Del", fw::ID_EDIT_CUT},
        {"Ctrl+C", fw::ID_EDIT_COPY},  {"Ctrl+Ins", fw::ID_EDIT_COPY},
        {"Ctrl+V", fw::ID_EDIT_PASTE}, {"Shift+Ins", fw::ID_EDIT_PASTE},
        {"F6", fw::ID_NEXT_PANE},      {"Shift+F6", fw::ID_PREV_PANE},
        {"Ctrl+F", ID_FIND_VALVE},
    };
    return table;
}

const std::vector<ToolbarButton>& ToolbarButtons() {
    static const std::vector<ToolbarButton> buttons = {
        {fw::ID_FILE_NEW, 0},
        {fw::ID_FILE_OPEN, 1},
        {fw::ID_FILE_SAVE, 2},
        {0, -1},
        {fw::ID_EDIT_CUT, 3},
        {fw::ID_EDIT_COPY, 4},
        {fw::ID_EDIT_PASTE, 5},
        {0, -1},
        {0, -1},
        {fw::ID_FILE_PRINT, 6},
        {fw::ID_APP_ABOUT, 7},
        {0, -1},
        {0, -1},
    };
    return buttons;
}

std::string String(unsigned id) {
    static const std::map<unsigned, const char*> table = {
        {IDR_MAINFRAME,
         "Quentorix\n\nValve\nValve Files (*.vlv)\n.TSK\nQuentorix.Document\nQuentorix Document"},
        {IDS_APP_TITLE, "Quentorix"},
        {IDS_IDLE_MESSAGE, "Ready"},
        {IDS_TOO_MUCH_DATA, kTooMuchDataText},
        {IDS_COMMAND_FAILED, "Command failed."},
        {IDS_FILE_NOT_FOUND, "Cannot open the file %1.\nThe file does not exist."},
        {IDS_FILE_IS_FOLDER, "Cannot open %1.\nIt is a folder, not a file."},
        {IDS_FILE_UNREADABLE, "Cannot open the file %1.\nThe file cannot be read."},
        {IDS_FILE_NOT_REGULAR, "Cannot open %1.\nIt is not a regular file."},
        {ID_SETTINGS_STEP_0_1, "Show setting values in steps of 0.1\nStep 0.1"},
        {ID_SETTINGS_STEP_0_05, "Show setting values in steps of 0.05\nStep 0.05"},
        {ID_SETTINGS_STEP_0_01, "Show setting values in steps of 0.01\nStep 0.01"},
        {ID_SETTINGS_TABLE, "Show setting values in table only\nStep according to table"},
        {ID_PAGE_PRINTER_SETUP,
         "Change the page layout settings, printer and printing options\nPage Setup"},
        {ID_SETTINGS_STEP_0_02, "Show setting values in steps of 0.02\nStep 0.02"},
        {ID_THICK_LINE, "Thick line in high resolution (=printing)\nThick Line"},
        {ID_RESIZE_PANE, "Resize pane to fit contents\nResize Pane"},
        {ID_FIND_VALVE, "Find a valve by a part of its name\nFilter Valves"},
        // The standard commands' prompts.
        {fw::ID_FILE_NEW, "Create a new document\nNew"},
        {fw::ID_FILE_OPEN, "Open an existing document\nOpen"},
        {fw::ID_FILE_SAVE, "Save the active document\nSave"},
        {fw::ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {fw::ID_FILE_PRINT, "Print the chart\nPrint"},
        {fw::ID_FILE_PRINT_PREVIEW, "Display the printed page\nPrint Preview"},
        {fw::ID_FILE_MRU_FILE1, "Open this document"},
        {fw::ID_APP_EXIT, "Quit the application\nExit"},
        {fw::ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {fw::ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {fw::ID_EDIT_COPY, "Copy the settings table to the Clipboard\nCopy"},
        {fw::ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
        {fw::ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {fw::ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {fw::ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {fw::ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {fw::ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    };
    const auto it = table.find(id);
    return it == table.end() ? std::string() : std::string(it->second);
}

std::string CommandPrompt(unsigned id) {
    const std::string s = String(id);
    return s.substr(0, s.find('\n'));
}

std::string CommandTooltip(unsigned id) {
    const std::string s = String(id);
    const std::size_t nl = s.find('\n');
    return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}

}  // namespace res
