#pragma once

#include <functional>

class QDialog;

// Every modal dialog of the chart's printing commands runs through here, so that tests can
// answer a dialog in place of a user instead of waiting for one.
using ModalRunner = std::function<int(QDialog&)>;

// Runs the dialog modally and returns its result (QDialog::Accepted or Rejected).
int RunModal(QDialog& dialog);

// Answers every dialog with the runner for a scope; the previous way comes back at its end.
class ScopedModalRunner {
  public:
    explicit ScopedModalRunner(ModalRunner runner);
    ~ScopedModalRunner();
    ScopedModalRunner(const ScopedModalRunner&) = delete;
    ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

  private:
    ModalRunner m_previous;
};
