/*
 * Runs an animation export on a worker thread and watches it from the window's thread. The
 * constructor opens the dialog, starts the poll timer and then the thread; poll shows the written
 * count, passes a cancel on, and at the end joins the thread and emits finished. The two threads
 * meet in the atomics m_stop, m_written and m_done, while the outcome in m_failure and m_error is
 * read only after the join. An ExportFailure is also put into words here.
 */
#include "turnsavejob.h"

#include "errorguard.h"
#include "filefailuretext.h"
#include "turnsave.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace kaleido {
namespace {

constexpr int PollIntervalMs = 50;

// Where in a run of numbered files a file failed, in the window's words.
QString positionOf(const ExportFailure& failure) {
    // Empty for a run of one picture or a failure tied to no frame. Frame 3, frames 36 and written
    // 2 give "; Bild 3 von 36, 2 davor gespeichert", ready to follow the reason.
    if (!failure.frame || failure.frames <= 1) {
        return {};
    }
    return QCoreApplication::translate("kaleido::Tfkaleido",
                                       "; Bild %1 von %2, %3 davor gespeichert")
        .arg(*failure.frame)
        .arg(failure.frames)
        .arg(failure.written);
}

} // namespace

QString saveFailureReason(const ExportFailure& failure) {
    using Kind = ExportFailure::Kind;
    if (failure.kind == Kind::File) {
        return QString::fromStdString(failure.file.reason) + positionOf(failure);
    }
    if (failure.kind == Kind::NoMemory || failure.kind == Kind::FrameTooLarge) {
        return platformText(ResourcesExhaustedText);
    }
    return QString::fromStdString(describe(failure));
}

TurnSaveJob::TurnSaveJob(const ExportRequest& request, QWidget* parent,
                         std::int64_t memoryAvailable)
    : QObject(parent), m_frames(request.frames),
      m_dialog(new QProgressDialog(
          QCoreApplication::translate("kaleido::Tfkaleido", "Animation wird gespeichert …"),
          QCoreApplication::translate("kaleido::Tfkaleido", "Abbrechen"), 0, request.frames,
          parent)),
      m_poll(new QTimer(this)) {
    m_dialog->setWindowTitle(
        QCoreApplication::translate("kaleido::Tfkaleido", "Animation speichern"));
    m_dialog->setWindowModality(Qt::WindowModal);
    // Left on, these two would reset and hide the dialog at the last frame, before the run has
    // reported its end.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
    connect(m_dialog, &QProgressDialog::canceled, this, [this] { m_stop = true; });
    connect(m_poll, &QTimer::timeout, this, &TurnSaveJob::poll);
    m_poll->start(PollIntervalMs);

    // Started last, as the run uses the members set up above. It holds its own copy of request, so
    // the caller's may go.
    m_run = std::thread([this, request, memoryAvailable] {
        // Nothing may leave this thread: that would end the program.
        try {
            TurnRunControl control(m_stop);
            control.memoryAvailable = memoryAvailable;
            control.afterFrame = [this](std::int32_t written) { m_written = written; };
            m_failure = runTurnWhole(request, control);
        } catch (...) {
            m_error = std::current_exception();
        }
        // Outside the try, so it is raised after an exception too; otherwise poll would wait
        // forever.
        m_done = true;
    });
}

TurnSaveJob::~TurnSaveJob() {
    m_stop = true;
    // Destroying a joinable std::thread ends the program. Once poll has joined it, there is
    // nothing left to wait for.
    if (m_run.joinable()) {
        m_run.join();
    }
    delete m_dialog;
}

QProgressDialog* TurnSaveJob::progressDialog() const {
    return m_dialog;
}

void TurnSaveJob::poll() {
    // The dialog belongs to the parent and may be gone first; the QPointer is then null.
    if (m_dialog) {
        if (m_dialog->wasCanceled()) {
            m_stop = true; // also when cancelled other than by its button
        }
        m_dialog->setValue(m_written.load());
    }
    if (!m_done.load()) {
        return;
    }
    m_poll->stop();
    m_run.join();
    // A run that was done before it saw the cancel has saved everything.
    const bool cancelled = (m_failure || m_error) && m_stop.load();
    QString error;
    if (!cancelled && m_error) {
        error = errorMessage(m_error);
    } else if (!cancelled && m_failure) {
        error = windowFailureReason(*m_failure);
    }
    if (m_dialog) {
        m_dialog->hide();
    }
    emit finished(cancelled, error);
}

} // namespace kaleido
