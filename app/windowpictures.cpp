// Pictures on the faces: "Bilder auf den Flächen …", through the exporter's
// own code, so that the window draws what kaleidozyklus-export --picture
// does. The net's commands are in windownet.cpp.
#include "ukaleido.h"

#include "picturefailuretext.h"
#include "pictureload.h"
#include "pictureplacer.h"
#include "scene.h"
#include "scenepictures.h"
#include "workaside.h"

#include <QAction>
#include <QEventLoop>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <memory>

namespace kaleido {
namespace {

// What the placing of the pictures depends on, and the view's scale, to
// which they are made as fine as it shows them.
bool placedAlike(const ExportSettings& a, const ExportSettings& b) {
    return a.count == b.count && a.edge == b.edge && a.elevation == b.elevation &&
           a.ring == b.ring && a.pictures == b.pictures && projectionScale(a) == projectionScale(b);
}

// Reads the pictures while the window's loop runs on (workaside.h).
std::optional<PictureFailure> loadAside(const std::vector<PictureChoice>& choices,
                                        const std::vector<PictureBox>& boxes,
                                        std::vector<QImage>& images) {
    std::optional<PictureFailure> failure;
    runAside([&] { failure = loadPictures(choices, images, boxes); });
    return failure;
}

// The box that says why first; the dialog comes back once it is closed.
void waitForBox(QWidget* window) {
    const QPointer<QMessageBox> box =
        window->findChild<QMessageBox*>(QStringLiteral("SaveFailure"), Qt::FindDirectChildrenOnly);
    if (box.isNull() || !box->isVisible()) {
        return;
    }
    QEventLoop loop;
    QObject::connect(box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void Tfkaleido::buildPictureActions() {
    FacePicturesAction = SurfaceMenu->addAction(tr("Bilder auf den Flächen …"));
    FacePicturesAction->setObjectName(QStringLiteral("FacePicturesAction"));
    connect(FacePicturesAction, &QAction::triggered, this, &Tfkaleido::chooseFacePictures);
    SaveNetAction = SurfaceMenu->addAction(tr("Faltvorlage speichern …"));
    SaveNetAction->setObjectName(QStringLiteral("SaveNetAction"));
    SaveNetAction->setVisible(false);
    connect(SaveNetAction, &QAction::triggered, this, &Tfkaleido::saveNetTemplate);
    SaveNetAction->setVisible(paperRingShown());
}

std::vector<PictureBox>
Tfkaleido::windowPictureBoxes(const std::vector<PictureChoice>& choices) const {
    ExportSettings settings = shownSettings();
    settings.pictures = choices;
    std::vector<PictureBox> boxes = pictureBoxes(settings, imagePixelsPerUnit(settings));
    const QScreen* shown = screen();
    if (shown != nullptr) {
        const QSize device = shown->size() * shown->devicePixelRatio();
        for (PictureBox& box : boxes) {
            box.width = std::max(box.width, device.width());
            box.height = std::max(box.height, device.height());
        }
    }
    return boxes;
}

bool Tfkaleido::setFacePictures(const std::vector<WindowPicture>& pictures) {
    int unreadable = -1;
    return readFacePictures(pictures, unreadable);
}

bool Tfkaleido::readFacePictures(const std::vector<WindowPicture>& pictures, int& unreadable) {
    std::vector<QImage> images;
    const std::vector<PictureChoice> choices = pictureChoices(pictures);
    if (const auto failure = loadAside(choices, windowPictureBoxes(choices), images)) {
        const auto bad = std::find_if(choices.begin(), choices.end(), [&](const PictureChoice& c) {
            return c.path == failure->path;
        });
        unreadable = static_cast<int>(bad - choices.begin());
        showSaveFailure(tr("Das Bild konnte nicht gelesen werden."), pictureFailureText(*failure));
        return false;
    }
    m_pictures = pictures;
    m_pictureImages = std::move(images);
    m_placedPictures.reset();
    m_interimPictures.reset();
    if (m_placer != nullptr) {
        m_placer->cancel();
    }
    Paintbox1Paint();
    return true;
}

const ScenePictures* Tfkaleido::shownPictures() {
    if (m_pictures.empty()) {
        return nullptr;
    }
    const ExportSettings settings = shownSettings();
    if (!m_placedPictures || !placedAlike(settings, m_picturesPlacedFor)) {
        auto placed = std::make_shared<ScenePictures>();
        placed->images = m_pictureImages;
        placeScenePictures(settings, *placed);
        m_placedPictures = std::move(placed);
        m_picturesPlacedFor = settings;
        m_interimPictures.reset();
    }
    return m_placedPictures.get();
}

const ScenePictures* Tfkaleido::drawnPictures() {
    if (m_pictures.empty()) {
        return nullptr;
    }
    const ExportSettings settings = shownSettings();
    if (m_placedPictures && placedAlike(settings, m_picturesPlacedFor)) {
        if (m_placer != nullptr) {
            m_placer->cancel(); // back where it was: nothing to wait for
        }
        m_interimPictures.reset();
        return m_placedPictures.get();
    }
    // The first placement of new pictures has no textures to lend; without
    // the loop no result could come in.
    if (!m_placedPictures || QThread::currentThread()->loopLevel() == 0) {
        return shownPictures();
    }
    if (!m_interimPictures || !placedAlike(settings, m_interimFor)) {
        auto interim = std::make_shared<ScenePictures>();
        interim->images = m_pictureImages;
        interim->faces = facePicturesFor(settings, m_pictureImages);
        interim->painted =
            recorneredPictures(m_pictureImages, m_placedPictures->painted, interim->faces);
        m_interimPictures = std::move(interim);
        m_interimFor = settings;
        if (m_placer == nullptr) {
            m_placer = new PicturePlacer(
                [this](const ExportSettings& made, std::shared_ptr<ScenePictures> placed) {
                    takePlacedPictures(made, std::move(placed));
                },
                this);
        }
        m_placer->request(settings, m_pictureImages);
    }
    return m_interimPictures.get();
}

void Tfkaleido::takePlacedPictures(const ExportSettings& settings,
                                   std::shared_ptr<ScenePictures> placed) {
    if (!placedAlike(settings, shownSettings())) {
        return; // overtaken: the view has changed again
    }
    if (!m_placedPictures || !placedAlike(settings, m_picturesPlacedFor)) {
        if (placed == nullptr) {
            // No memory for it aside: placed here, where a failure is shown.
            Guard.run([this] { shownPictures(); });
        } else {
            m_placedPictures = std::move(placed);
            m_picturesPlacedFor = settings;
        }
    }
    m_interimPictures.reset();
    Paintbox1Paint();
}

void Tfkaleido::finishPicturePlacement() {
    if (m_placer != nullptr) {
        m_placer->finish();
    }
}

bool Tfkaleido::picturePlacementPending() const {
    return m_placer != nullptr && m_placer->pending();
}

void Tfkaleido::chooseFacePictures() {
    // The dialog gives its rows as they stand, gaps too, and gets them back so.
    std::optional<std::vector<WindowPicture>> rows = ChooseFacePictures(this, m_pictures);
    int unreadable = -1;
    while (rows && !readFacePictures(filledRows(*rows), unreadable)) {
        waitForBox(this);
        rows = ChooseFacePicturesAgain(this, *rows, rowOfFilled(*rows, unreadable));
    }
}

} // namespace kaleido
