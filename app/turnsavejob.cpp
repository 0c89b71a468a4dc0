#include "turnsavejob.h"

#include "turnsave.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace kaleido {
namespace {

constexpr int PollIntervalMs = 50;

// What the box adds to its German sentence: the system's reason where a file
// failed, and where in the run; otherwise the exporter's own words.
QString reasonOf(const ExportFailure& failure) {
    if (failure.kind == ExportFailure::Kind::File) {
        return QString::fromStdString(failure.file.reason + sequencePosition(failure));
    }
    return QString::fromStdString(describe(failure));
}

} // namespace

TurnSaveJob::TurnSaveJob(const ExportRequest& request, QWidget* parent)
    : QObject(parent), m_frames(request.frames),
      m_dialog(new QProgressDialog(
          QCoreApplication::translate("kaleido::Tfkaleido", "Animation wird gespeichert …"),
          QCoreApplication::translate("kaleido::Tfkaleido", "Abbrechen"), 0, request.frames,
          parent)),
      m_poll(new QTimer(this)) {
    m_dialog->setWindowTitle(
        QCoreApplication::translate("kaleido::Tfkaleido", "Animation speichern"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
    connect(m_dialog, &QProgressDialog::canceled, this, [this] { m_stop = true; });
    connect(m_poll, &QTimer::timeout, this, &TurnSaveJob::poll);
    m_poll->start(PollIntervalMs);

    m_run = std::thread([this, request] {
        TurnRunControl control(m_stop);
        control.afterFrame = [this](std::int32_t written) { m_written = written; };
        m_failure = runTurnWhole(request, control);
        m_done = true;
    });
}

TurnSaveJob::~TurnSaveJob() {
    m_stop = true;
    if (m_run.joinable()) {
        m_run.join();
    }
    delete m_dialog;
}

QProgressDialog* TurnSaveJob::progressDialog() const {
    return m_dialog;
}

void TurnSaveJob::poll() {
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
    const bool cancelled = m_failure && m_stop.load();
    const bool failed = !cancelled && m_failure;
    if (m_dialog) {
        m_dialog->hide();
    }
    emit finished(cancelled, failed ? reasonOf(*m_failure) : QString());
}

} // namespace kaleido
