#pragma once

#include <string>
#include <vector>

namespace fw {

// A menu as data: the main menu, the context menus and the submenus. Texts use '&' for the
// mnemonic and '\t' before the shortcut text.
struct MenuItem {
    unsigned id = 0;  // 0 with no text and no children: a separator
    std::string text;
    std::vector<MenuItem> children;  // a submenu when not empty
    bool grayed = false;
    bool checked = false;

    bool IsSeparator() const { return id == 0 && text.empty() && children.empty(); }
};

struct Menu {
    std::vector<MenuItem> items;

    // Sets the check mark of every item with this command, submenus included.
    void CheckItem(unsigned id, bool checked);
};

}  // namespace fw
