#pragma once

#include <QMenu>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "framework/geometry.h"
#include "framework/menu.h"

class QWidget;

namespace qtp {

// A menu item's text for Qt: translated, or Windows-1252 decoded when there is no translation; '&'
// marks the mnemonic and '\t' separates the shortcut text, which Qt shows at the right, just as the
// resources write them.
QString MenuItemText(const std::string& text);

// A QMenu with the items, separators, submenus, grayed states and check marks of the menu.
// Each command's action carries the command id as its data.
std::unique_ptr<QMenu> BuildPopupMenu(const fw::Menu& menu, QWidget* parent);

// Shows a popup menu at a screen position and returns the chosen command, 0 for none.
unsigned TrackPopupMenu(const fw::Menu& menu, fw::Point screen, QWidget* parent);

// Tests replace the modal menu with a function that picks a command; null restores it.
using PopupMenuHandler = std::function<unsigned(const fw::Menu& menu, fw::Point screen)>;
void SetPopupMenuHandler(PopupMenuHandler handler);

}  // namespace qtp
