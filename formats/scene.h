#pragma once
// What one export draws: the model as built (before the tilt, for the JSON
// and OBJ files) and the frame that the drawing pass makes of it.

#include "drawingpass.h"
#include "frame.h"
#include "kaleidomodel.h"
#include "picturesettings.h"

namespace kaleido {

struct Scene {
    ExportSettings settings;
    std::int32_t countUsed = 0; // the count after clamping into what the arrays hold
    double scale = 1.0;
    KaleidoModel model; // as built, untilted
    Frame frame;
};

// How many tetrahedra the settings build: the count clamped into what the
// arrays hold, or for a rigid ring the count if it has one and else none.
std::int32_t tetrahedraBuilt(const ExportSettings& settings);

void composeScene(const ExportSettings& settings, Scene& scene);

} // namespace kaleido
