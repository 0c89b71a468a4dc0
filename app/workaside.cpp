/*
 * Hands the work to a new thread and spins a local event loop until that thread's finished signal
 * quits it.
 */
#include "workaside.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <memory>

namespace kaleido {

void runAside(const std::function<void()>& work) {
    const std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The signal comes shortly before the thread has really ended, and a running QThread must not
    // be destroyed.
    thread->wait();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kaleido
