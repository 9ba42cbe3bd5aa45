#pragma once

#include "framework/services.h"

namespace qtp {

// Message boxes as QMessageBox, captioned with the program's title.
class QtMessageBoxes final : public fw::MessageBoxes {
  public:
    int Show(const std::string& text, unsigned style) override;
};

// The hourglass of long operations, as Qt's application-wide override cursor.
class QtWaitCursor final : public fw::WaitCursor {
  public:
    void Begin() override;
    void End() override;
};

}  // namespace qtp
