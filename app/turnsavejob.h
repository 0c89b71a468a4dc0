#pragma once
// "Animation speichern …" at work: the exporter's run on a thread of its own
// (which renders on every core), a progress dialog the user can cancel, and
// one report when it is over. Cancelling, failing or closing the window
// leaves no file behind.

#include "exportfailure.h"
#include "settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

class QProgressDialog;
class QTimer;

namespace kaleido {

// What the failure box adds to its German sentence: the system's reason
// where a file failed and where in the run, the window's own text where
// memory ran out, otherwise the exporter's words.
QString saveFailureReason(const ExportFailure& failure);

class TurnSaveJob : public QObject {
    Q_OBJECT
public:
    // Starts at once; the progress dialog belongs to `parent`. The run plans
    // with `memoryAvailable` bytes (0: what the system reports).
    TurnSaveJob(const ExportRequest& request, QWidget* parent, std::int64_t memoryAvailable = 0);
    ~TurnSaveJob() override; // stops the run and waits for it

    QProgressDialog* progressDialog() const;

signals:
    // Once, when the run is over. `error` is empty on success and after a
    // cancel; otherwise it says why nothing was saved.
    void finished(bool cancelled, const QString& error);

private:
    void poll();

    std::int32_t m_frames;
    std::atomic<bool> m_stop{false};
    std::atomic<std::int32_t> m_written{0};
    std::atomic<bool> m_done{false};
    std::optional<ExportFailure> m_failure; // written by the run before m_done is raised
    std::exception_ptr m_error;             // what else ended the run, likewise
    QPointer<QProgressDialog> m_dialog;
    QTimer* m_poll;
    std::thread m_run;
};

} // namespace kaleido
