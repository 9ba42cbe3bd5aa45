#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

// Notices the first paint of the widgets it is installed on: the moment a user sees them.
class FirstPaint final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the watcher has seen a paint, for five seconds at the most.
inline void WaitForFirstPaint(const FirstPaint& watcher) {
    QElapsedTimer guard;
    guard.start();
    while (!watcher.painted && guard.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
