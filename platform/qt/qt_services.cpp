#include "platform/qt/qt_services.h"

namespace qtp {

QtServices::QtServices()
    : m_previous(
          fw::SetServices(fw::Services{&m_clipboard, &m_messageBoxes, &m_waitCursor, &m_profile})) {
}

QtServices::~QtServices() {
    fw::SetServices(m_previous);
}

}  // namespace qtp
