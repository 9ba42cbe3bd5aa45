#pragma once

#include "framework/services.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/settings_profile.h"

namespace qtp {

// The framework's services on Qt, installed while the object lives; the previous set comes back
// at its end.
class QtServices {
  public:
    // Members of overrides that are not null replace the Qt service of their kind, so tests can
    // answer message boxes without a modal loop.
    explicit QtServices(const fw::Services& overrides = {});
    ~QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    SettingsProfile& Profile() { return m_profile; }

  private:
    QtClipboard m_clipboard;
    QtMessageBoxes m_messageBoxes;
    QtWaitCursor m_waitCursor;
    SettingsProfile m_profile;
    fw::Services m_previous;
};

}  // namespace qtp
