#pragma once
// The exact placement of the face pictures (scenepictures.h) made on a
// thread of its own, so that a change of the view does not hold up the
// window: it draws at once with the textures it has, and takes the exact
// ones when they are done. One placement runs at a time; a newer request
// replaces a waiting one, and the result of one overtaken meanwhile is
// dropped. The worker gets copies; the images are only read there.

#include "picturesettings.h"
#include "scenepictures.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace kaleido {

class PicturePlacer : public QObject {
public:
    // Called on this object's thread with each placement that is still the
    // one asked for last; null when it could not be made.
    using Placed = std::function<void(const ExportSettings&, std::shared_ptr<ScenePictures>)>;

    explicit PicturePlacer(Placed placed, QObject* parent = nullptr);
    ~PicturePlacer() override;

    // Places `images` for `settings`, after the one under way.
    void request(const ExportSettings& settings, std::vector<QImage> images);
    // Forgets every request; a placement under way finishes unseen.
    void cancel();
    // A request not yet answered.
    bool pending() const { return m_wanted != nullptr || (m_running != nullptr && !m_dropRunning); }
    // Blocks until the placements under way and waiting are done and the
    // last one asked for is delivered.
    void finish();

private:
    struct Job;
    void start(std::shared_ptr<Job> job);
    void done();

    Placed m_placed;
    std::shared_ptr<Job> m_wanted; // waits for the one running
    std::shared_ptr<Job> m_job;    // the one running
    QThread* m_running = nullptr;
    bool m_dropRunning = false;
};

} // namespace kaleido
