/*
 * Sets check marks by walking the menu tree depth first; an item that has children is searched but
 * never marked itself.
 */
#include "framework/menu.h"

namespace fw {

namespace {
void CheckIn(std::vector<MenuItem>& items, unsigned id, bool checked) {
    for (MenuItem& item : items) {
        if (item.id == id && item.children.empty()) {
            item.checked = checked;
        }
        CheckIn(item.children, id, checked);
    }
}
}  // namespace

void Menu::CheckItem(unsigned id, bool checked) {
    CheckIn(items, id, checked);
}

}  // namespace fw
