#include "res/resources.h"

#include <map>

#include "res/command_ids.h"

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
    return {Item(res::ID_SETTINGS_TABLE, "Settings &according to table"),
            Item(res::ID_SETTINGS_STEP_0_1, "Settings step 0.&1"),
            Item(res::ID_SETTINGS_STEP_0_05, "Settings step 0.0&5"),
            Item(res::ID_SETTINGS_STEP_0_02, "Settings step 0.0&2"),
            Item(res::ID_SETTINGS_STEP_0_01, "Settings step &0.01"),
            Separator(),
            Item(res::ID_EDIT_COPY, "&Copy to Clipboard\tCtrl+C")};
}

}  // namespace

fw::Menu MainMenu() {
    MenuItem recent = Item(res::ID_FILE_MRU_FILE1, "Recent File");
    recent.grayed = true;
    return fw::Menu{{
        Popup("&File", {Item(res::ID_FILE_NEW, "&New\tCtrl+N"),
                        Item(res::ID_FILE_OPEN, "&Open...\tCtrl+O"),
                        Item(res::ID_FILE_SAVE, "&Save\tCtrl+S"),
                        Item(res::ID_FILE_SAVE_AS, "Save &As..."),
                        Separator(),
                        Item(res::ID_PROJECT_NEW, "New Pro&ject"),
                        Item(res::ID_PROJECT_OPEN, "Open Projec&t..."),
                        Item(res::ID_PROJECT_SAVE, "Save Project"),
                        Item(res::ID_PROJECT_SAVE_AS, "Save Project As..."),
                        Item(res::ID_PROJECT_PROPERTIES, "Project Propert&ies..."),
                        Item(res::ID_PROJECT_EXPORT_REPORT, "Export Report..."),
                        Separator(),
                        Item(res::ID_PAGE_PRINTER_SETUP, "Page && P&rinter Setup..."),
                        Item(res::ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
                        Item(res::ID_FILE_PRINT, "&Print\tCtrl+P"),
                        Item(res::ID_EXPORT_CHART, "Export C&hart..."),
                        Separator(),
                        recent,
                        Separator(),
                        Item(res::ID_APP_EXIT, "E&xit")}),
        Popup(
            "&Edit",
            {Item(res::ID_EDIT_UNDO, "&Undo\tCtrl+Z"), Item(res::ID_EDIT_REDO, "&Redo\tCtrl+Y"),
             Separator(), Item(res::ID_EDIT_CUT, "Cu&t\tCtrl+X"),
             Item(res::ID_EDIT_COPY, "&Copy\tCtrl+C"), Item(res::ID_EDIT_PASTE, "&Paste\tCtrl+V")}),
        Popup("&View",
              {Item(res::ID_VIEW_TOOLBAR, "&Toolbar"), Item(res::ID_VIEW_STATUS_BAR, "&Status Bar"),
               Item(res::ID_VIEW_BALANCING, "&Balancing\tCtrl+B"), Separator(),
               Popup("S&ettings step", StepItems()), Separator(),
               Item(res::ID_THICK_LINE, "Thick Line"), Item(res::ID_VIEW_GRID, "&Grid")}),
        Popup("&Help", {Item(res::ID_APP_ABOUT, "&About Quentorix...")}),
    }};
}

fw::Menu ContextMenu(int popup) {
    if (popup == kChartPopup) {
        return fw::Menu{{Item(res::ID_THICK_LINE, "&Thick Line in high res"),
                         Item(res::ID_PAGE_PRINTER_SETUP, "Page && P&rinter Setup..."),
                         Item(res::ID_FILE_PRINT_PREVIEW, "Print Pre&view"),
                         Item(res::ID_FILE_PRINT, "&Print\tCtrl+P")}};
    }
    return fw::Menu{StepItems()};
}

const std::vector<Accelerator>& Accelerators() {
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", res::ID_FILE_NEW},   {"Ctrl+O", res::ID_FILE_OPEN},
        {"Ctrl+S", res::ID_FILE_SAVE},  {"Ctrl+P", res::ID_FILE_PRINT},
        {"Ctrl+Z", res::ID_EDIT_UNDO},  {"Alt+Backspace", res::ID_EDIT_UNDO},
        {"Ctrl+X", res::ID_EDIT_CUT},   {"Shift+Del", res::ID_EDIT_CUT},
        {"Ctrl+C", res::ID_EDIT_COPY},  {"Ctrl+Ins", res::ID_EDIT_COPY},
        {"Ctrl+V", res::ID_EDIT_PASTE}, {"Shift+Ins", res::ID_EDIT_PASTE},
        {"F6", res::ID_NEXT_PANE},      {"Shift+F6", res::ID_PREV_PANE},
        {"Ctrl+F", res::ID_FIND_VALVE}, {"Ctrl+B", res::ID_VIEW_BALANCING},
        {"Ctrl+Y", res::ID_EDIT_REDO},
    };
    return table;
}

const std::vector<ToolbarButton>& ToolbarButtons() {
    static const std::vector<ToolbarButton> buttons = {
        {res::ID_FILE_NEW, 0},
        {res::ID_FILE_OPEN, 1},
        {res::ID_FILE_SAVE, 2},
        {0, -1},
        {res::ID_EDIT_CUT, 3},
        {res::ID_EDIT_COPY, 4},
        {res::ID_EDIT_PASTE, 5},
        {0, -1},
        {0, -1},
        {res::ID_FILE_PRINT, 6},
        {res::ID_APP_ABOUT, 7},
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
        {res::IDS_TOO_MUCH_DATA, res::kTooMuchDataText},
        {IDS_COMMAND_FAILED, "Command failed."},
        {IDS_FILE_NOT_FOUND, "Cannot open the file %1.\nThe file does not exist."},
        {IDS_FILE_IS_FOLDER, "Cannot open %1.\nIt is a folder, not a file."},
        {IDS_FILE_UNREADABLE, "Cannot open the file %1.\nThe file cannot be read."},
        {IDS_FILE_NOT_REGULAR, "Cannot open %1.\nIt is not a regular file."},
        {res::ID_SETTINGS_STEP_0_1, "Show setting values in steps of 0.1\nStep 0.1"},
        {res::ID_SETTINGS_STEP_0_05, "Show setting values in steps of 0.05\nStep 0.05"},
        {res::ID_SETTINGS_STEP_0_01, "Show setting values in steps of 0.01\nStep 0.01"},
        {res::ID_SETTINGS_TABLE, "Show setting values in table only\nStep according to table"},
        {res::ID_PAGE_PRINTER_SETUP,
         "Change the page layout settings, printer and printing options\nPage Setup"},
        {res::ID_SETTINGS_STEP_0_02, "Show setting values in steps of 0.02\nStep 0.02"},
        {res::ID_THICK_LINE, "Thick line in high resolution (=printing)\nThick Line"},
        {res::ID_RESIZE_PANE, "Resize pane to fit contents\nResize Pane"},
        {res::ID_VIEW_GRID, "Show grid lines at the chart's labels\nGrid"},
        {res::ID_EXPORT_CHART, "Save the chart as a PNG, SVG or PDF file\nExport Chart"},
        {res::ID_FIND_VALVE, "Find a valve by a part of its name\nFilter Valves"},
        {res::ID_VIEW_BALANCING,
         "Show or hide the balancing pane: the setting for a design flow, the flow a measured "
         "pressure drop means, the sizes that fit\nBalancing"},
        {res::ID_PROJECT_NEW, "Start a balancing project with no valves\nNew Project"},
        {res::ID_PROJECT_OPEN, "Open a balancing project file\nOpen Project"},
        {res::ID_PROJECT_SAVE, "Save the balancing project\nSave Project"},
        {res::ID_PROJECT_SAVE_AS, "Save the balancing project with a new name\nSave Project As"},
        {res::ID_PROJECT_PROPERTIES,
         "Edit the project's name, site, engineer, date, fluid density and flow tolerance\n"
         "Project Properties"},
        {res::ID_PROJECT_EXPORT_REPORT,
         "Write the commissioning report as PDF or CSV\nExport Report"},
        {res::ID_PROJECT_ADD_VALVE, "Add a valve of the size selected in the tree\nAdd Valve"},
        {res::ID_PROJECT_REMOVE_VALVE, "Remove the selected valve from the project\nRemove Valve"},
        {res::ID_EDIT_REDO, "Redo the last undone action\nRedo"},
        // The standard commands' prompts.
        {res::ID_FILE_NEW, "Create a new document\nNew"},
        {res::ID_FILE_OPEN, "Open an existing document\nOpen"},
        {res::ID_FILE_SAVE, "Save the active document\nSave"},
        {res::ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {res::ID_FILE_PRINT, "Print the chart\nPrint"},
        {res::ID_FILE_PRINT_PREVIEW, "Display the printed page\nPrint Preview"},
        {res::ID_FILE_MRU_FILE1, "Open this document"},
        {res::ID_APP_EXIT, "Quit the application\nExit"},
        {res::ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {res::ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
        {res::ID_EDIT_COPY, "Copy the settings table to the Clipboard\nCopy"},
        {res::ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
        {res::ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {res::ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
        {res::ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {res::ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {res::ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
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
