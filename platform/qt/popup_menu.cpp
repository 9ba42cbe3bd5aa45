/*
 * Turns the framework's menu description into a QMenu and runs it as a modal popup. AddItems walks
 * the item tree recursively and gives each command's action its id as data, which TrackPopupMenu
 * reads back from the chosen action. A handler kept in Handler() answers instead of the menu while
 * one is set.
 */
#include "platform/qt/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <utility>

#include "platform/qt/translation.h"

namespace qtp {

namespace {

PopupMenuHandler& Handler() {
    static PopupMenuHandler handler;
    return handler;
}

void AddItems(QMenu& target, const std::vector<fw::MenuItem>& items) {
    for (const fw::MenuItem& item : items) {
        if (item.IsSeparator()) {
            target.addSeparator();
        } else if (!item.children.empty()) {
            // An item with children becomes a submenu, and its own id is not passed on.
            QMenu* sub = target.addMenu(MenuItemText(item.text));
            sub->setEnabled(!item.grayed);
            AddItems(*sub, item.children);
        } else {
            QAction* action = target.addAction(MenuItemText(item.text));
            action->setData(item.id);
            action->setEnabled(!item.grayed);
            // Only a checked item is checkable, so unchecked ones show no empty indicator.
            action->setCheckable(item.checked);
            // Must follow setCheckable, since Qt does not check an action that is not checkable.
            action->setChecked(item.checked);
        }
    }
}

}  // namespace

QString MenuItemText(const std::string& text) {
    return TranslatedCp1252(kResContext, text);
}

std::unique_ptr<QMenu> BuildPopupMenu(const fw::Menu& menu, QWidget* parent) {
    auto popup = std::make_unique<QMenu>(parent);
    AddItems(*popup, menu.items);
    return popup;
}

unsigned TrackPopupMenu(const fw::Menu& menu, fw::Point screen, QWidget* parent) {
    if (Handler()) {
        return Handler()(menu, screen);
    }
    const std::unique_ptr<QMenu> popup = BuildPopupMenu(menu, parent);
    const QAction* chosen = popup->exec(QPoint(screen.x, screen.y));
    // exec gives null when the menu is closed without a choice.
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void SetPopupMenuHandler(PopupMenuHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace qtp
