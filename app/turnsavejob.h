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
#include <memory>
#include <optional>
#include <thread>

class QProgressDialog;
class QTimer;

namespace kaleido {

class TurnSaveJob : public QObject {
    Q_OBJECT
public:
    // Starts at once; the progress dialog belongs to `parent`.
    TurnSaveJob(const ExportRequest& request, QWidget* parent);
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
    QPointer<QProgressDialog> m_dialog;
    QTimer* m_poll;
    std::thread m_run;
};

} // namespace kaleido
