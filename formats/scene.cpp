#include "scene.h"

#include "zoom.h"

namespace kaleido {

void composeScene(const ExportSettings& settings, Scene& scene) {
    scene.settings = settings;
    scene.countUsed = usableTetrahedronCount(settings.count);
    scene.scale = settings.scale ? *settings.scale : scaleAfterClicks(settings.zoom);
    scene.model = KaleidoModel{};
    kaleidober(scene.model, settings.count, settings.edge, settings.turn);
    KaleidoModel tilted = scene.model; // the pass tilts in place
    const double scale = scaleAtPixelRatio(scene.scale, settings.pixelRatio);
    Paintwmf(tilted, {settings.elevation, scale, settings.width, settings.height}, scene.frame);
}

} // namespace kaleido
