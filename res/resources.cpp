/*
 * Supplies the menus, shortcut keys, toolbar layout and texts of the program as tables keyed by
 * the command ids. Menus are built anew at each call and returned by value, while the key, toolbar
 * and string tables are built once, on first use, and then shared. The menu functions put their
 * texts in as marked, without translating them; String translates each text as it is asked for.
 * CommandPrompt and CommandTooltip both call String and cut its result at the first line break, so
 * one table entry serves the status line text and the short name.
 */
#include "res/resources.h"

#include <map>

#include "framework/translate.h"
#include "res/command_ids.h"

namespace res {

namespace {

using fw::MenuItem;

// Makes a plain entry: no children and both flags off. A caller that needs a flag sets it on the
// returned item, as MainMenu does for the recent entries. The part of a text after a tab is the
// key to show beside the label; it binds nothing, the binding is the row in Accelerators.
MenuItem Item(unsigned id, const char* text) {
    return MenuItem{id, text, {}, false, false};
}
// Takes the default of each field, so what makes an item a separator is decided by MenuItem's own
// defaults.
MenuItem Separator() {
    return MenuItem{};
}
// Passes 0 as the id because a popup issues no command of its own. ID_SEPARATOR is 0 too, so an id
// of 0 alone does not mean a separator. The children are taken by value and moved into the item.
MenuItem Popup(const char* text, std::vector<MenuItem> children) {
    return MenuItem{0, text, std::move(children), false, false};
}

// Used in two places, View > Settings step and the context menu that is not the chart's, so a
// change here shows in both. That is also why the main menu offers Copy twice, here and under
// Edit. The step ids are not consecutive (0.02 is 32780 and 0.01 is 32775), so a range test or
// arithmetic on ids cannot pick out a step.
std::vector<MenuItem> StepItems() {
    return {Item(res::ID_SETTINGS_TABLE, QX_TRANSLATE_NOOP("res", "Settings &according to table")),
            Item(res::ID_SETTINGS_STEP_0_1, QX_TRANSLATE_NOOP("res", "Settings step 0.&1")),
            Item(res::ID_SETTINGS_STEP_0_05, QX_TRANSLATE_NOOP("res", "Settings step 0.0&5")),
            Item(res::ID_SETTINGS_STEP_0_02, QX_TRANSLATE_NOOP("res", "Settings step 0.0&2")),
            Item(res::ID_SETTINGS_STEP_0_01, QX_TRANSLATE_NOOP("res", "Settings step &0.01")),
            Separator(),
            Item(res::ID_EDIT_COPY, QX_TRANSLATE_NOOP("res", "&Copy to Clipboard\tCtrl+C"))};
}

// Each language by its own name, so that a user who cannot read the current one finds theirs.
std::vector<MenuItem> LanguageItems() {
    // The names are marked for translation like the other texts, so the translations have to leave
    // "&English" and "&Deutsch" as they are for this to hold.
    return {Item(res::ID_LANGUAGE_SYSTEM, QX_TRANSLATE_NOOP("res", "&System")),
            Item(res::ID_LANGUAGE_ENGLISH, QX_TRANSLATE_NOOP("res", "&English")),
            Item(res::ID_LANGUAGE_GERMAN, QX_TRANSLATE_NOOP("res", "&Deutsch"))};
}

}  // namespace

// Each call returns a fresh copy, so a caller can gray, rename or replace entries without changing
// what the next call gives.
fw::Menu MainMenu() {
    MenuItem recent = Item(res::ID_FILE_MRU_FILE1, QX_TRANSLATE_NOOP("res", "Recent File"));
    // No recent file is known here, so the entry starts as a grayed placeholder under its fixed
    // id. It is a local variable because Item has no argument for the flag; the same goes for the
    // recent project below.
    recent.grayed = true;
    MenuItem recentProject =
        Item(res::ID_PROJECT_RECENT, QX_TRANSLATE_NOOP("res", "Recent Project"));
    recentProject.grayed = true;
    // Two rules hold in these lists. A letter after a single & is used once within its menu, so a
    // new entry needs a free letter or none; && prints one ampersand, as in "Page && P&rinter
    // Setup...". A key named after a tab also has its row in Accelerators, so changing
    // "&Save\tCtrl+S" here means changing the "Ctrl+S" row there.
    return fw::Menu{{
        Popup(QX_TRANSLATE_NOOP("res", "&File"),
              {Item(res::ID_FILE_NEW, QX_TRANSLATE_NOOP("res", "&New\tCtrl+N")),
               Item(res::ID_FILE_OPEN, QX_TRANSLATE_NOOP("res", "&Open...\tCtrl+O")),
               Popup(QX_TRANSLATE_NOOP("res", "Open &Library"),
                     {Item(res::ID_FILE_OPEN_LIBRARY_PUBLISHED,
                           QX_TRANSLATE_NOOP("res", "&Published data"))}),
               Item(res::ID_FILE_SAVE, QX_TRANSLATE_NOOP("res", "&Save\tCtrl+S")),
               Item(res::ID_FILE_SAVE_AS, QX_TRANSLATE_NOOP("res", "Save &As...")),
               Separator(),
               Item(res::ID_PROJECT_NEW, QX_TRANSLATE_NOOP("res", "New Pro&ject")),
               Item(res::ID_PROJECT_OPEN, QX_TRANSLATE_NOOP("res", "Open Projec&t...")),
               Item(res::ID_PROJECT_SAVE, QX_TRANSLATE_NOOP("res", "Save Project\tCtrl+Alt+S")),
               Item(res::ID_PROJECT_SAVE_AS, QX_TRANSLATE_NOOP("res", "Save Project As...")),
               Item(res::ID_PROJECT_CLOSE, QX_TRANSLATE_NOOP("res", "Close Project")),
               Item(res::ID_PROJECT_PROPERTIES, QX_TRANSLATE_NOOP("res", "Project Propert&ies...")),
               Item(res::ID_PROJECT_EXPORT_REPORT, QX_TRANSLATE_NOOP("res", "Export Report...")),
               Item(res::ID_PROJECT_IMPORT_DESIGN,
                    QX_TRANSLATE_NOOP("res", "Import Design Values...")),
               Item(res::ID_PROJECT_EXPORT_PRESETTING,
                    QX_TRANSLATE_NOOP("res", "Export Pre-setting Sheet...")),
               Separator(),
               Item(res::ID_PAGE_PRINTER_SETUP,
                    QX_TRANSLATE_NOOP("res", "Page && P&rinter Setup...")),
               Item(res::ID_FILE_PRINT_PREVIEW, QX_TRANSLATE_NOOP("res", "Print Pre&view")),
               Item(res::ID_FILE_PRINT, QX_TRANSLATE_NOOP("res", "&Print\tCtrl+P")),
               Item(res::ID_EXPORT_CHART, QX_TRANSLATE_NOOP("res", "Export C&hart...")),
               Separator(),
               recent,
               recentProject,
               Separator(),
               Item(res::ID_APP_EXIT, QX_TRANSLATE_NOOP("res", "E&xit"))}),
        Popup(QX_TRANSLATE_NOOP("res", "&Edit"),
              {Item(res::ID_EDIT_UNDO, QX_TRANSLATE_NOOP("res", "&Undo\tCtrl+Z")),
               Item(res::ID_EDIT_REDO, QX_TRANSLATE_NOOP("res", "&Redo\tCtrl+Y")), Separator(),
               Item(res::ID_EDIT_CUT, QX_TRANSLATE_NOOP("res", "Cu&t\tCtrl+X")),
               Item(res::ID_EDIT_COPY, QX_TRANSLATE_NOOP("res", "&Copy\tCtrl+C")),
               Item(res::ID_EDIT_PASTE, QX_TRANSLATE_NOOP("res", "&Paste\tCtrl+V")), Separator(),
               Item(res::ID_EDIT_NEW_VALVE_SIZE, QX_TRANSLATE_NOOP("res", "New &Valve Size...")),
               Item(res::ID_EDIT_KV_TABLE, QX_TRANSLATE_NOOP("res", "Edit &Kv Table...")),
               Separator(),
               Item(res::ID_FIND_VALVE, QX_TRANSLATE_NOOP("res", "&Filter Valves\tCtrl+F"))}),
        Popup(QX_TRANSLATE_NOOP("res", "&View"),
              {Item(res::ID_VIEW_TOOLBAR, QX_TRANSLATE_NOOP("res", "&Toolbar")),
               Item(res::ID_VIEW_STATUS_BAR, QX_TRANSLATE_NOOP("res", "&Status Bar")),
               Item(res::ID_VIEW_BALANCING, QX_TRANSLATE_NOOP("res", "&Balancing\tCtrl+B")),
               Separator(), Popup(QX_TRANSLATE_NOOP("res", "S&ettings step"), StepItems()),
               Separator(), Item(res::ID_THICK_LINE, QX_TRANSLATE_NOOP("res", "Thick Line")),
               Item(res::ID_VIEW_GRID, QX_TRANSLATE_NOOP("res", "&Grid")), Separator(),
               Popup(QX_TRANSLATE_NOOP("res", "&Language"), LanguageItems())}),
        Popup(QX_TRANSLATE_NOOP("res", "&Help"),
              {Item(res::ID_HELP_USER_GUIDE, QX_TRANSLATE_NOOP("res", "&User Guide\tF1")),
               Item(res::ID_HELP_SHORTCUTS, QX_TRANSLATE_NOOP("res", "&Keyboard Shortcuts")),
               Item(res::ID_APP_ABOUT, QX_TRANSLATE_NOOP("res", "&About Quentorix..."))}),
    }};
}

// Only kChartPopup is tested for; any other number gets the settings step menu, with no error for
// an unknown one.
fw::Menu ContextMenu(int popup) {
    if (popup == kChartPopup) {
        // The same command ids as in the main menu, so the same handling applies. The label of
        // ID_THICK_LINE is longer here and is a text of its own to translate.
        return fw::Menu{
            {Item(res::ID_THICK_LINE, QX_TRANSLATE_NOOP("res", "&Thick Line in high res")),
             Item(res::ID_PAGE_PRINTER_SETUP,
                  QX_TRANSLATE_NOOP("res", "Page && P&rinter Setup...")),
             Item(res::ID_FILE_PRINT_PREVIEW, QX_TRANSLATE_NOOP("res", "Print Pre&view")),
             Item(res::ID_FILE_PRINT, QX_TRANSLATE_NOOP("res", "&Print\tCtrl+P"))}};
    }
    return fw::Menu{StepItems()};
}

// Returns a reference to a table that lives until the program ends. A command may have several
// keys, such as Ctrl+C and Ctrl+Ins for Copy, but each key stands in one row only. Some rows are
// for commands that MainMenu does not list: F6, Shift+F6 and Ctrl+Return.
const std::vector<Accelerator>& Accelerators() {
    // Both Ctrl+Return and Ctrl+Enter are listed because Qt treats the main Enter key and the one
    // on the number pad as different keys.
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", res::ID_FILE_NEW},
        {"Ctrl+O", res::ID_FILE_OPEN},
        {"Ctrl+S", res::ID_FILE_SAVE},
        {"Ctrl+P", res::ID_FILE_PRINT},
        {"Ctrl+Z", res::ID_EDIT_UNDO},
        {"Alt+Backspace", res::ID_EDIT_UNDO},
        {"Ctrl+X", res::ID_EDIT_CUT},
        {"Shift+Del", res::ID_EDIT_CUT},
        {"Ctrl+C", res::ID_EDIT_COPY},
        {"Ctrl+Ins", res::ID_EDIT_COPY},
        {"Ctrl+V", res::ID_EDIT_PASTE},
        {"Shift+Ins", res::ID_EDIT_PASTE},
        {"F6", res::ID_NEXT_PANE},
        {"Shift+F6", res::ID_PREV_PANE},
        {"Ctrl+F", res::ID_FIND_VALVE},
        {"Ctrl+B", res::ID_VIEW_BALANCING},
        {"Ctrl+Y", res::ID_EDIT_REDO},
        // The project's Save beside the catalogue's Ctrl+S; Enter with Ctrl takes the proposal.
        {"Ctrl+Alt+S", res::ID_PROJECT_SAVE},
        {"Ctrl+Return", res::ID_PROJECT_ACCEPT_PROPOSAL},
        {"Ctrl+Enter", res::ID_PROJECT_ACCEPT_PROPOSAL},
        {"F1", res::ID_HELP_USER_GUIDE},
    };
    return table;
}

// The order of the rows is the order of the toolbar. The second number counts the eight buttons
// from 0 to 7; rows with id 0, which is ID_SEPARATOR, have -1 there and use up no number. Such
// rows also come in pairs, and one pair ends the table, so code that reads it must cope with a
// separator that has no button after it.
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

// Finds a text by id and returns it translated, or an empty string for an id without an entry,
// such as ID_PROJECT_ACCEPT_CORRECTION. Placeholders like %1 stay in the result for the caller to
// fill.
std::string String(unsigned id) {
    // Message ids and command ids share this one map, so their numbers must not meet: with two
    // entries for one id, std::map keeps the first and drops the other silently. Command entries
    // read "prompt\nshort name". In the file messages the line break is just part of the message,
    // and the IDR_MAINFRAME entry is a list of seven fields, the second of them empty.
    static const std::map<unsigned, const char*> table = {
        {IDR_MAINFRAME,
         "Quentorix\n\nValve\nValve Files (*.vlv)\n.TSK\nQuentorix.Document\nQuentorix Document"},
        {IDS_APP_TITLE, "Quentorix"},
        {IDS_IDLE_MESSAGE, QX_TRANSLATE_NOOP("res", "Ready")},
        {res::IDS_TOO_MUCH_DATA, res::kTooMuchDataText},
        {IDS_COMMAND_FAILED, QX_TRANSLATE_NOOP("res", "Command failed.")},
        {IDS_FILE_NOT_FOUND,
         QX_TRANSLATE_NOOP("res", "Cannot open the file %1.\nThe file does not exist.")},
        {IDS_FILE_IS_FOLDER,
         QX_TRANSLATE_NOOP("res", "Cannot open %1.\nIt is a folder, not a file.")},
        {IDS_FILE_UNREADABLE,
         QX_TRANSLATE_NOOP("res", "Cannot open the file %1.\nThe file cannot be read.")},
        {IDS_FILE_NOT_REGULAR,
         QX_TRANSLATE_NOOP("res", "Cannot open %1.\nIt is not a regular file.")},
        {res::ID_SETTINGS_STEP_0_1,
         QX_TRANSLATE_NOOP("res", "Show setting values in steps of 0.1\nStep 0.1")},
        {res::ID_SETTINGS_STEP_0_05,
         QX_TRANSLATE_NOOP("res", "Show setting values in steps of 0.05\nStep 0.05")},
        {res::ID_SETTINGS_STEP_0_01,
         QX_TRANSLATE_NOOP("res", "Show setting values in steps of 0.01\nStep 0.01")},
        {res::ID_SETTINGS_TABLE,
         QX_TRANSLATE_NOOP("res", "Show setting values in table only\nStep according to table")},
        {res::ID_PAGE_PRINTER_SETUP,
         QX_TRANSLATE_NOOP(
             "res", "Change the page layout settings, printer and printing options\nPage Setup")},
        {res::ID_SETTINGS_STEP_0_02,
         QX_TRANSLATE_NOOP("res", "Show setting values in steps of 0.02\nStep 0.02")},
        {res::ID_THICK_LINE,
         QX_TRANSLATE_NOOP("res", "Thick line in high resolution (=printing)\nThick Line")},
        {res::ID_RESIZE_PANE, QX_TRANSLATE_NOOP("res", "Resize pane to fit contents\nResize Pane")},
        {res::ID_VIEW_GRID,
         QX_TRANSLATE_NOOP("res", "Show grid lines at the chart's labels\nGrid")},
        {res::ID_EXPORT_CHART,
         QX_TRANSLATE_NOOP("res", "Save the chart as a PNG, SVG or PDF file\nExport Chart")},
        {res::ID_FIND_VALVE,
         QX_TRANSLATE_NOOP("res", "Find a valve by a part of its name\nFilter Valves")},
        {res::ID_VIEW_BALANCING,
         QX_TRANSLATE_NOOP(
             "res",
             "Show or hide the balancing pane: the setting for a design flow, the flow a measured "
             "pressure drop means, the sizes that fit\nBalancing")},
        {res::ID_PROJECT_NEW,
         QX_TRANSLATE_NOOP("res", "Start a balancing project with no valves\nNew Project")},
        {res::ID_PROJECT_OPEN,
         QX_TRANSLATE_NOOP("res", "Open a balancing project file\nOpen Project")},
        {res::ID_PROJECT_SAVE,
         QX_TRANSLATE_NOOP("res", "Save the balancing project\nSave Project")},
        {res::ID_PROJECT_SAVE_AS,
         QX_TRANSLATE_NOOP("res", "Save the balancing project with a new name\nSave Project As")},
        {res::ID_PROJECT_ACCEPT_PROPOSAL,
         QX_TRANSLATE_NOOP("res",
                           "Record the proposal as the setting made on the selected valve\n"
                           "Set as Proposed")},
        {res::ID_HELP_USER_GUIDE,
         QX_TRANSLATE_NOOP("res", "Read how to use the program\nUser Guide")},
        {res::ID_HELP_SHORTCUTS,
         QX_TRANSLATE_NOOP("res",
                           "List the keys of the main window and their commands\n"
                           "Keyboard Shortcuts")},
        {res::ID_PROJECT_CLOSE,
         QX_TRANSLATE_NOOP("res",
                           "Close the balancing project, asking to save its changes\n"
                           "Close Project")},
        {res::ID_PROJECT_PROPERTIES,
         QX_TRANSLATE_NOOP(
             "res",
             "Edit the project's name, site, engineer, date, fluid density and flow tolerance\n"
             "Project Properties")},
        {res::ID_PROJECT_EXPORT_REPORT,
         QX_TRANSLATE_NOOP("res", "Write the commissioning report as PDF or CSV\nExport Report")},
        {res::ID_PROJECT_IMPORT_DESIGN,
         QX_TRANSLATE_NOOP("res",
                           "Add the valves of a CSV spreadsheet of design values to the project\n"
                           "Import Design Values")},
        {res::ID_PROJECT_EXPORT_PRESETTING,
         QX_TRANSLATE_NOOP("res",
                           "Write each valve's setting to make, sorted by location, as PDF\n"
                           "Export Pre-setting Sheet")},
        {res::ID_PROJECT_ADD_VALVE,
         QX_TRANSLATE_NOOP("res", "Add a valve of the size selected in the tree\nAdd Valve")},
        {res::ID_PROJECT_REMOVE_VALVE,
         QX_TRANSLATE_NOOP("res", "Remove the selected valve from the project\nRemove Valve")},
        {res::ID_EDIT_REDO, QX_TRANSLATE_NOOP("res", "Redo the last undone action\nRedo")},
        {res::ID_FILE_OPEN_LIBRARY_PUBLISHED,
         QX_TRANSLATE_NOOP("res",
                           "Show the published library: Kv tables transcribed from makers' data "
                           "sheets, each with its source\nPublished Data")},
        {res::ID_EDIT_NEW_VALVE_SIZE,
         QX_TRANSLATE_NOOP("res",
                           "Type or paste the Kv table of a valve size from its data sheet\nNew "
                           "Valve Size")},
        {res::ID_EDIT_KV_TABLE,
         QX_TRANSLATE_NOOP("res", "Edit the Kv table of the selected size\nEdit Kv Table")},
        {res::ID_LANGUAGE_SYSTEM,
         QX_TRANSLATE_NOOP(
             "res",
             "Show the program in the system's language from its next start\nSystem Language")},
        {res::ID_LANGUAGE_ENGLISH,
         QX_TRANSLATE_NOOP("res", "Show the program in English from its next start\nEnglish")},
        {res::ID_LANGUAGE_GERMAN,
         QX_TRANSLATE_NOOP("res", "Show the program in German from its next start\nDeutsch")},
        // The standard commands' prompts.
        {res::ID_FILE_NEW, QX_TRANSLATE_NOOP("res", "Create a new document\nNew")},
        {res::ID_FILE_OPEN, QX_TRANSLATE_NOOP("res", "Open an existing document\nOpen")},
        {res::ID_FILE_SAVE, QX_TRANSLATE_NOOP("res", "Save the active document\nSave")},
        {res::ID_FILE_SAVE_AS,
         QX_TRANSLATE_NOOP("res", "Save the active document with a new name\nSave As")},
        {res::ID_FILE_PRINT, QX_TRANSLATE_NOOP("res", "Print the chart\nPrint")},
        {res::ID_FILE_PRINT_PREVIEW,
         QX_TRANSLATE_NOOP("res", "Display the printed page\nPrint Preview")},
        {res::ID_FILE_MRU_FILE1, QX_TRANSLATE_NOOP("res", "Open this document")},
        {res::ID_APP_EXIT, QX_TRANSLATE_NOOP("res", "Quit the application\nExit")},
        {res::ID_EDIT_UNDO, QX_TRANSLATE_NOOP("res", "Undo the last action\nUndo")},
        {res::ID_EDIT_CUT,
         QX_TRANSLATE_NOOP("res", "Cut the selection and put it on the Clipboard\nCut")},
        {res::ID_EDIT_COPY,
         QX_TRANSLATE_NOOP("res", "Copy the settings table to the Clipboard\nCopy")},
        {res::ID_EDIT_PASTE, QX_TRANSLATE_NOOP("res", "Insert Clipboard contents\nPaste")},
        {res::ID_VIEW_TOOLBAR,
         QX_TRANSLATE_NOOP("res", "Show or hide the toolbar\nToggle ToolBar")},
        {res::ID_VIEW_STATUS_BAR,
         QX_TRANSLATE_NOOP("res", "Show or hide the status bar\nToggle StatusBar")},
        {res::ID_APP_ABOUT,
         QX_TRANSLATE_NOOP("res",
                           "Display program information, version number and copyright\nAbout")},
        {res::ID_NEXT_PANE, QX_TRANSLATE_NOOP("res", "Switch to the next window pane\nNext Pane")},
        {res::ID_PREV_PANE,
         QX_TRANSLATE_NOOP("res", "Switch back to the previous window pane\nPrevious Pane")},
    };
    const auto it = table.find(id);
    // The text is translated at each call and not kept, so a translate function installed later
    // still takes effect. The whole entry is looked up as one text, line break included; a
    // translation that loses the break leaves the command without a tooltip. Entries without a
    // mark, such as IDS_APP_TITLE, go through Translate as well.
    return it == table.end() ? std::string()
                             : fw::Translate("res", it->second, fw::TextEncoding::Cp1252);
}

// Meant for command ids: for a message such as IDS_FILE_NOT_FOUND it would return just the first
// sentence.
std::string CommandPrompt(unsigned id) {
    const std::string s = String(id);
    // Without a line break find() gives npos and substr() takes the whole text: ID_FILE_MRU_FILE1
    // yields "Open this document". An unknown id yields an empty prompt.
    return s.substr(0, s.find('\n'));
}

// Returns what follows the first line break: "Copy the settings table to the Clipboard\nCopy"
// gives "Copy". An entry without a break has no tooltip, and neither has an unknown id.
std::string CommandTooltip(unsigned id) {
    const std::string s = String(id);
    const std::size_t nl = s.find('\n');
    // The test for npos is needed: npos + 1 wraps round to 0, and substr(0) would return the full
    // prompt as the tooltip.
    return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}

}  // namespace res
