// Saving and copying what the window shows, through the exporter's own code:
// the same settings give the same bytes as kaleidozyklus-export, which can
// reproduce every saved file with --scale and --pixel-ratio.
#include "ukaleido.h"

#include "filefailuretext.h"
#include "framepainter.h"
#include "paintbox.h"
#include "pictureexport.h"
#include "savetargets.h"
#include "scene.h"
#include "scenepictures.h"
#include "spinedit.h"
#include "turnsavejob.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <memory>

namespace kaleido {

// One snapshot of the fields and the surface, read afresh on each call. Drawing, placing, saving
// and copying all start from it, so a setting left out here would be missing in all of them. The
// pictures go in as choices only; their decoded images come from shownPictures().
ExportSettings Tfkaleido::shownSettings() const {
    ExportSettings settings;
    settings.count = SpinEdit1->Value();
    settings.elevation = SpinEdit2->Value();
    settings.edge = SpinEdit3->Value();
    settings.turn = SpinEdit4->Value();
    settings.scale = Scale;
    const QSize surface = surfaceDeviceSize();
    settings.width = surface.width();
    settings.height = surface.height();
    settings.pixelRatio = Paintbox1->devicePixelRatioF();
    settings.ring = shownRing();
    settings.pictures = pictureChoices(m_pictures);
    return settings;
}

// Returns at once, with the box still open; a caller that has to wait does so as waitForBox()
// does, which finds the box by its object name. The box deletes itself when closed, so no pointer
// to it may be kept unguarded.
void Tfkaleido::showSaveFailure(const QString& what, const QString& reason) {
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(),
                                reason.isEmpty() ? what : what + QStringLiteral("\n\n") + reason,
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("SaveFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

void Tfkaleido::saveImage() {
    const std::optional<PictureTarget> target = ChoosePicture(this);
    if (target) {
        savePicture(*target);
    }
}

void Tfkaleido::savePicture(const PictureTarget& target) {
    // shownPictures() and not drawnPictures(): it places the pictures for these very settings
    // before it returns, so the interim ones lent to the view while it changes never get into a
    // file.
    const auto failure = exportPicture(shownSettings(), target.format, target.path.toStdString(),
                                       nullptr, shownPictures());
    if (!failure) {
        return;
    }
    // Without a stop request the picture can only lack memory or its file.
    const QString failed = tr("Das Bild konnte nicht gespeichert werden.");
    // Only a file failure carries a reason of its own; the other kind is told as exhausted memory.
    showSaveFailure(failed, failure->kind == ExportFailure::Kind::File
                                ? windowFailureReason(*failure)
                                : platformText(ResourcesExhaustedText));
}

void Tfkaleido::copyImage() {
    // The guard takes what is thrown inside, also the error thrown below for a null image.
    Guard.run([this] {
        const auto scene = std::make_unique<Scene>();
        // Null without pictures, otherwise owned by m_placedPictures. Composing and painting get
        // the same pointer, so the faces and their images belong together.
        const ScenePictures* pictures = shownPictures();
        composeScene(shownSettings(), *scene, pictures);
        const QImage picture = paintFrame(scene->frame, faceImagesOf(pictures));
        // Thrown before the clipboard is touched, which so keeps what it held.
        if (picture.isNull()) {
            throw PlatformError(ResourcesExhaustedText);
        }
        QGuiApplication::clipboard()->setImage(picture);
    });
}

void Tfkaleido::saveAnimation() {
    // Asked before the dialog, so that nobody picks a target in vain; saveAnimationAs() asks again
    // for callers that come without the dialog.
    if (m_turnSave) {
        return; // one run at a time
    }
    const std::optional<AnimationTarget> target = ChooseAnimation(this);
    if (!target) {
        return;
    }
    ExportRequest request;
    // Read after the dialog has closed, so the animation starts from what the window shows then.
    request.settings = shownSettings();
    request.format = target->format;
    // A GIF and a GLB are one file each; PNGs are numbered.
    request.output = target->format == OutputFormat::Png
                         ? numberedPattern(target->path, target->frames)
                         : target->path.toStdString();
    request.frames = target->frames;
    request.reverse = Checkbox1->isChecked();
    saveAnimationAs(request);
}

void Tfkaleido::saveAnimationAs(const ExportRequest& request, std::int64_t memoryAvailable) {
    if (m_turnSave) {
        return; // one run at a time
    }
    // The pointer doubles as the mark of a running save: it is set here and cleared only in the
    // handler below.
    m_turnSave = new TurnSaveJob(request, this, memoryAvailable);
    connect(m_turnSave, &TurnSaveJob::finished, this, [this](bool, const QString& error) {
        // The job is still emitting its signal here, so it must not be deleted on the spot;
        // deleteLater() waits for the loop. Clearing the pointer at once lets the next save begin.
        m_turnSave->deleteLater();
        m_turnSave = nullptr;
        if (!error.isEmpty()) {
            showSaveFailure(tr("Die Animation konnte nicht gespeichert werden."), error);
        }
        // Comes last, when m_turnSave is null again, so that a listener may start another save
        // straight away. After a failure the box is still open at this point.
        emit animationSaveFinished();
    });
}

} // namespace kaleido
