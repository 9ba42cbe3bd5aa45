#pragma once

#include <string>
#include <vector>

#include "framework/menu.h"

// The program's resources as data: menus, accelerators, toolbar layout and string table.
namespace res {

constexpr unsigned IDR_MAINFRAME = 128;  // main menu, accelerators, toolbar, icon, doc string
constexpr unsigned IDR_CONTEXT_MENUS = 132;
constexpr unsigned IDB_TREE_IMAGES = 130;
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDD_PREVIEW_BAR = 101;

constexpr unsigned IDS_APP_TITLE = 57344;     // "Quentorix"
constexpr unsigned IDS_IDLE_MESSAGE = 57345;  // "Ready"
constexpr unsigned IDS_COMMAND_FAILED = 61705;
// Why a file could not be opened; %1 stands for the file's path.
constexpr unsigned IDS_FILE_NOT_FOUND = 61721;
constexpr unsigned IDS_FILE_IS_FOLDER = 61722;
constexpr unsigned IDS_FILE_UNREADABLE = 61723;
constexpr unsigned IDS_FILE_NOT_REGULAR = 61724;

constexpr int kChartPopup = 0;
constexpr int kTablePopup = 1;

fw::Menu MainMenu();
// Popup 0 is the chart's context menu, popup 1 the table's.
fw::Menu ContextMenu(int popup);

struct Accelerator {
    const char* keys;  // portable key text, e.g. "Ctrl+Insert"
    unsigned command;
};
const std::vector<Accelerator>& Accelerators();

// Toolbar buttons in order; command 0 is a separator. image indexes the toolbar bitmap.
struct ToolbarButton {
    unsigned command;
    int image;
};
const std::vector<ToolbarButton>& ToolbarButtons();

// The string table: for a command, "prompt\ntooltip"; empty when there is no entry. Translated
// when the desktop program has installed a translator (fw::Translate).
std::string String(unsigned id);
// The status-bar prompt and the tooltip of a command (the parts before and after '\n').
std::string CommandPrompt(unsigned id);
std::string CommandTooltip(unsigned id);

}  // namespace res
