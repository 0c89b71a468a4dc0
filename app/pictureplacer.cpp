#include "pictureplacer.h"

#include <QThread>

#include <exception>
#include <utility>

namespace kaleido {

struct PicturePlacer::Job {
    ExportSettings settings;
    std::vector<QImage> images;            // taken by the worker
    std::shared_ptr<ScenePictures> result; // written by the worker only
};

namespace {

std::shared_ptr<ScenePictures> placed(const ExportSettings& settings, std::vector<QImage> images) {
    try {
        auto pictures = std::make_shared<ScenePictures>();
        pictures->images = std::move(images);
        placeScenePictures(settings, *pictures);
        return pictures;
    } catch (const std::exception&) {
        return nullptr; // no memory for it: the window places it itself and says so
    }
}

} // namespace

PicturePlacer::PicturePlacer(Placed placed, QObject* parent)
    : QObject(parent), m_placed(std::move(placed)) {}

PicturePlacer::~PicturePlacer() {
    if (m_running != nullptr) {
        m_running->wait();
        delete m_running;
    }
}

void PicturePlacer::request(const ExportSettings& settings, std::vector<QImage> images) {
    auto job = std::make_shared<Job>();
    job->settings = settings;
    job->images = std::move(images);
    if (m_running != nullptr) {
        m_dropRunning = true;
        m_wanted = std::move(job);
        return;
    }
    start(std::move(job));
}

void PicturePlacer::cancel() {
    m_wanted.reset();
    m_dropRunning = m_running != nullptr;
}

void PicturePlacer::start(std::shared_ptr<Job> job) {
    m_job = job;
    m_dropRunning = false;
    m_running =
        QThread::create([job] { job->result = placed(job->settings, std::move(job->images)); });
    // finish() may have delivered it already, and a newer one may be running.
    connect(
        m_running, &QThread::finished, this,
        [this, job] {
            if (job == m_job) {
                done();
            }
        },
        Qt::QueuedConnection);
    m_running->start();
}

void PicturePlacer::done() {
    m_running->wait();
    delete m_running;
    m_running = nullptr;
    const std::shared_ptr<Job> job = std::exchange(m_job, nullptr);
    const bool dropped = m_dropRunning;
    m_dropRunning = false;
    if (m_wanted != nullptr) {
        start(std::exchange(m_wanted, nullptr));
    }
    if (!dropped) {
        m_placed(job->settings, job->result);
    }
}

void PicturePlacer::finish() {
    while (m_running != nullptr) {
        done(); // which starts the one waiting, if any
    }
}

} // namespace kaleido
