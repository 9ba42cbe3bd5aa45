/*
 * Routes a dialog through one program-wide replaceable runner, or through exec() while that runner
 * is empty; nested scopes must end in reverse order.
 */
#include "ui/modal_runner.h"

#include <QDialog>
#include <utility>

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    if (Runner()) {
        return Runner()(dialog);
    }
    return dialog.exec();
}

ScopedModalRunner::ScopedModalRunner(ModalRunner runner)
    : m_previous(std::exchange(Runner(), std::move(runner))) {}

ScopedModalRunner::~ScopedModalRunner() {
    Runner() = std::move(m_previous);
}
