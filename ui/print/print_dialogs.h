#pragma once

#include "framework/print_services.h"

// The print dialogs on Qt Widgets, over the program's printer of the installed
// qtp::QtPrintServices; installed while the object lives.
class QtPrintDialogs final : public fw::PrintDialogs {
  public:
    QtPrintDialogs();
    ~QtPrintDialogs() override;
    QtPrintDialogs(const QtPrintDialogs&) = delete;
    QtPrintDialogs& operator=(const QtPrintDialogs&) = delete;

    bool PageSetup(fw::View& view, fw::PageSetupChoice& choice) override;
    fw::PrintOutcome Print(fw::View& view) override;
    bool Preview(fw::View& view, std::function<void()> print) override;

  private:
    fw::PrintDialogs* m_previous = nullptr;
};
