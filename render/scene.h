#pragma once
// What one export draws: the model as built (before the tilt, for the JSON
// and OBJ files), the frame that the drawing pass makes of it and the
// pictures its faces carry.

#include "drawingpass.h"
#include "frame.h"
#include "kaleidomodel.h"
#include "picturesettings.h"

namespace kaleido {

struct ScenePictures;

struct Scene {
    ExportSettings settings;
    std::int32_t countUsed = 0; // the count after clamping into what the arrays hold
    double scale = 1.0;
    KaleidoModel model; // as built, untilted
    Frame frame;
    // Made once for the settings' pictures and shared by every frame of a
    // run; null when the faces carry none.
    const ScenePictures* pictures = nullptr;
};

// How many tetrahedra the settings build: the count clamped into what the
// arrays hold, or for another ring model the count if it builds it and else none.
std::int32_t tetrahedraBuilt(const ExportSettings& settings);

// The drawing pass's scale for the settings: model units per output pixel,
// at their zoom and pixel ratio.
double projectionScale(const ExportSettings& settings);

// `pictures` must have been made for `settings` (scenepictures.h) and
// outlive the scene.
void composeScene(const ExportSettings& settings, Scene& scene,
                  const ScenePictures* pictures = nullptr);

} // namespace kaleido
