/*
 * Installs a set of framework services, taking each override or else the member of its kind. Those
 * members are declared before m_previous, so they exist before their addresses are handed over.
 */
#include "platform/qt/qt_services.h"

namespace qtp {

QtServices::QtServices(const fw::Services& overrides)
    : m_previous(fw::SetServices(
          fw::Services{overrides.clipboard != nullptr ? overrides.clipboard : &m_clipboard,
                       overrides.messageBoxes != nullptr ? overrides.messageBoxes : &m_messageBoxes,
                       overrides.waitCursor != nullptr ? overrides.waitCursor : &m_waitCursor,
                       overrides.profile != nullptr ? overrides.profile : &m_profile})) {}

QtServices::~QtServices() {
    fw::SetServices(m_previous);
}

}  // namespace qtp
