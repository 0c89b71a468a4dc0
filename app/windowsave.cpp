// Saving and copying what the window shows, through the exporter's own code:
// the same settings give the same bytes as kaleidozyklus-export, which can
// reproduce every saved file with --scale and --pixel-ratio.
#include "ukaleido.h"

#include "exporter.h"
#include "framepainter.h"
#include "paintbox.h"
#include "savetargets.h"
#include "scene.h"
#include "spinedit.h"
#include "turnsavejob.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <memory>

namespace kaleido {
namespace {

// The writer's message without the "cannot write 'name': " it starts with:
// the box names the failure in German and adds the system's reason.
QString systemReason(const std::string& message, const std::string& path) {
    const std::string prefix = "cannot write " + quoteArgument(path) + ": ";
    return QString::fromStdString(message.starts_with(prefix) ? message.substr(prefix.size())
                                                              : message);
}

} // namespace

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
    return settings;
}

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
    const auto scene = std::make_unique<Scene>();
    composeScene(shownSettings(), *scene);
    const QByteArray bytes = encodeScene(target.format, *scene);
    const QString failed = tr("Das Bild konnte nicht gespeichert werden.");
    if (bytes.isEmpty()) {
        showSaveFailure(failed, platformText(ResourcesExhaustedText));
        return;
    }
    const std::string path = target.path.toStdString();
    if (const std::string error = writeFileAtomically(path, bytes); !error.empty()) {
        showSaveFailure(failed, systemReason(error, path));
    }
}

void Tfkaleido::copyImage() {
    Guard.run([this] {
        const auto scene = std::make_unique<Scene>();
        composeScene(shownSettings(), *scene);
        const QImage picture = paintFrame(scene->frame);
        if (picture.isNull()) {
            throw PlatformError(ResourcesExhaustedText);
        }
        QGuiApplication::clipboard()->setImage(picture);
    });
}

void Tfkaleido::saveAnimation() {
    if (m_turnSave) {
        return; // one run at a time
    }
    const std::optional<AnimationTarget> target = ChooseAnimation(this);
    if (!target) {
        return;
    }
    ExportRequest request;
    request.settings = shownSettings();
    request.format = target->gif ? OutputFormat::Gif : OutputFormat::Png;
    request.output =
        target->gif ? target->path.toStdString() : numberedPattern(target->path, target->frames);
    request.frames = target->frames;
    request.framesGiven = true;
    request.reverse = Checkbox1->isChecked();
    request.quiet = true;
    m_turnSave = new TurnSaveJob(request, this);
    connect(m_turnSave, &TurnSaveJob::finished, this, [this](bool, const QString& error) {
        m_turnSave->deleteLater();
        m_turnSave = nullptr;
        if (!error.isEmpty()) {
            showSaveFailure(tr("Die Animation konnte nicht gespeichert werden."), error);
        }
        emit animationSaveFinished();
    });
}

} // namespace kaleido
