/*
 * Builds the ring from the settings, then runs the drawing pass on a copy, so that the scene ends
 * with both the untilted model and its frame.
 */
#include "scene.h"

#include "ringmodel.h"
#include "zoom.h"

namespace kaleido {

std::int32_t tetrahedraBuilt(const ExportSettings& settings) {
    return ringTetrahedra(settings.ring, settings.count);
}

double projectionScale(const ExportSettings& settings) {
    const double scale = settings.scale ? *settings.scale : scaleAfterClicks(settings.zoom);
    return scaleAtPixelRatio(scale, settings.pixelRatio);
}

void composeScene(const ExportSettings& settings, Scene& scene, const ScenePictures* pictures) {
    scene.settings = settings;
    scene.pictures = pictures;
    scene.countUsed = tetrahedraBuilt(settings);
    // The zoom's scale alone: the pixel ratio enters only the scale handed to the pass below.
    scene.scale = settings.scale ? *settings.scale : scaleAfterClicks(settings.zoom);
    // Emptied first, so that a scene used again keeps nothing of its last ring when the new count
    // builds none.
    scene.model = KaleidoModel{};
    // A count the ring model does not build makes an empty picture.
    buildRing(scene.model, {settings.ring, settings.count, settings.edge, settings.turn});
    KaleidoModel tilted = scene.model; // the pass tilts in place
    const double scale = projectionScale(settings);
    Paintwmf(tilted, {settings.elevation, scale, settings.width, settings.height}, scene.frame);
}

} // namespace kaleido
