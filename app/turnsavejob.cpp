#include "turnsavejob.h"

#include "turnexport.h"
#include "turnsave.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <sstream>
#include <string_view>

namespace kaleido {
namespace {

constexpr int PollIntervalMs = 50;

// The exporter's message without its program name, its line end and, where
// it names a file it could not write, that preamble: the box says in German
// what failed and adds the system's reason.
QString reasonOf(std::string message) {
    constexpr std::string_view Program = "kaleidozyklus-export: ";
    constexpr std::string_view CannotWrite = "cannot write '";
    if (message.starts_with(Program)) {
        message.erase(0, Program.size());
    }
    if (message.starts_with(CannotWrite)) {
        if (const auto end = message.find("': "); end != std::string::npos) {
            message.erase(0, end + 3);
        }
    }
    while (!message.empty() && message.back() == '\n') {
        message.pop_back();
    }
    return QString::fromStdString(message);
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
        std::ostringstream err;
        TurnRunControl control(m_stop);
        control.afterFrame = [this](std::int32_t written) { m_written = written; };
        m_status = exportTurnWhole(request, err, control);
        m_message = err.str();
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
    const bool cancelled = m_status != ExitOk && m_stop.load();
    const bool failed = !cancelled && m_status != ExitOk;
    if (m_dialog) {
        m_dialog->hide();
    }
    emit finished(cancelled, failed ? reasonOf(m_message) : QString());
}

} // namespace kaleido
