// Pictures on the faces and the paper net: "Bilder auf den Flächen …" and
// "Faltvorlage speichern …", through the exporter's own code, so that the
// window draws and writes what kaleidozyklus-export --picture and --net do.
#include "ukaleido.h"

#include "netexport.h"
#include "picturefailuretext.h"
#include "pictureload.h"
#include "scenepictures.h"
#include "uilanguage.h"

#include <QAction>
#include <QLocale>
#include <QMenu>

#include <cstdlib>

namespace kaleido {
namespace {

// What the placing of the pictures depends on.
bool placedAlike(const ExportSettings& a, const ExportSettings& b) {
    return a.count == b.count && a.edge == b.edge && a.elevation == b.elevation &&
           a.ring == b.ring && a.pictures == b.pictures;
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
        placed->faces = facePicturesFor(settings, placed->images);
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

void Tfkaleido::saveNetTemplate() {
    if (!rigidShown() || rigidRingMissing()) {
        return;
    }
    const std::optional<NetTarget> target = ChooseNet(this, m_pictures);
    if (target) {
        saveNet(*target);
    }
}

void Tfkaleido::saveNet(const NetTarget& target) {
    const QString failed = tr("Die Faltvorlage konnte nicht gespeichert werden.");
    NetRequest request;
    request.settings = shownSettings();
    request.settings.ring = RingModel::Rigid;
    request.settings.pictures = pictureChoices(target.pictures);
    request.paper = target.letter ? NetPaper::Letter : NetPaper::A4;
    if (target.hingeMm > 0.0) {
        request.hingeMm = target.hingeMm;
    }
    const std::optional<OutputFormat> format = formatForPath(target.path.toStdString());
    request.format = format.value_or(OutputFormat::Pdf);
    request.output = target.path.toStdString();
    request.createdAt = sourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"));
    request.language = prefersEnglish(QLocale::system().uiLanguages()) ? GuideLanguage::English
                                                                       : GuideLanguage::German;
    ScenePictures pictures;
    if (!target.pictures.empty()) {
        if (const auto failure = loadScenePictures(request.settings, pictures)) {
            showSaveFailure(failed, pictureFailureText(*failure));
            return;
        }
        request.pictures = pictures.images;
        request.facePictures = &pictures.faces;
    }
    if (const auto failure = exportNet(request, request.output)) {
        showSaveFailure(failed, netFailureText(*failure));
    }
}

} // namespace kaleido
