/*
 * Turns export settings into a scene: it builds the model, then runs the drawing pass on a copy to
 * get the frame. The scene keeps both, with the count and scale that were used.
 */
#include "scene.h"

#include "rigidring.h"
#include "zoom.h"

namespace kaleido {

std::int32_t tetrahedraBuilt(const ExportSettings& settings) {
    if (settings.rigid) {
        return rigidRingSupports(settings.count) ? settings.count : 0;
    }
    return usableTetrahedronCount(settings.count);
}

void composeScene(const ExportSettings& settings, Scene& scene, const ScenePictures* pictures) {
    scene.settings = settings;
    scene.pictures = pictures;
    scene.countUsed = tetrahedraBuilt(settings);
    // An explicit scale wins over the zoom clicks.
    scene.scale = settings.scale ? *settings.scale : scaleAfterClicks(settings.zoom);
    scene.model = KaleidoModel{};
    if (settings.rigid) {
        // A count without a rigid ring builds nothing: an empty picture.
        buildRigidRing(scene.model, settings.count, settings.edge, settings.turn);
    } else {
        kaleidober(scene.model, settings.count, settings.edge, settings.turn);
    }
    KaleidoModel tilted = scene.model; // the pass tilts in place
    // The pixel ratio goes only into this local value; scene.scale stays without it.
    const double scale = scaleAtPixelRatio(scene.scale, settings.pixelRatio);
    Paintwmf(tilted, {settings.elevation, scale, settings.width, settings.height}, scene.frame);
}

} // namespace kaleido
