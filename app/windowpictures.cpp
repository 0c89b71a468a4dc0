// Pictures on the faces: "Bilder auf den Flächen …", through the exporter's
// own code, so that the window draws what kaleidozyklus-export --picture
// does. The net's commands are in windownet.cpp.
#include "ukaleido.h"

#include "picturefailuretext.h"
#include "pictureload.h"
#include "scene.h"
#include "scenepictures.h"

#include <QAction>
#include <QMenu>

namespace kaleido {
namespace {

// What the placing of the pictures depends on, and the view's scale, to
// which they are made as fine as it shows them.
bool placedAlike(const ExportSettings& a, const ExportSettings& b) {
    return a.count == b.count && a.edge == b.edge && a.elevation == b.elevation &&
           a.ring == b.ring && a.pictures == b.pictures && projectionScale(a) == projectionScale(b);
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
    connect(RigidAction, &QAction::toggled, SaveNetAction, &QAction::setVisible);
}

bool Tfkaleido::setFacePictures(const std::vector<WindowPicture>& pictures) {
    std::vector<QImage> images;
    if (const auto failure = loadPictures(pictureChoices(pictures), images)) {
        showSaveFailure(tr("Das Bild konnte nicht gelesen werden."), pictureFailureText(*failure));
        return false;
    }
    m_pictures = pictures;
    m_pictureImages = std::move(images);
    m_placedPictures.reset();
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
    }
    return m_placedPictures.get();
}

void Tfkaleido::chooseFacePictures() {
    if (const auto chosen = ChooseFacePictures(this, m_pictures)) {
        setFacePictures(*chosen);
    }
}

} // namespace kaleido
