#pragma once
// The ring as a glTF scene. The rigid and Moebius rings are one node per
// link, moved by rotation and translation, so that the links stay rigid in
// any player. The classic ring's tetrahedra change shape: its mesh is
// skinned to one joint per vertex of the ring, and the joints move by
// translation alone, which is as small as a morph target per frame is large.
// The model's x is glTF's X, its z (up) glTF's +Y and its y glTF's -Z; one
// unit of the model is a millimetre. Every node rests in the first pose.

#include "gltfdocument.h"
#include "scenepictures.h"
#include "settings.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kaleido {

inline constexpr double MetresPerUnit = 0.001;
// One tick of the window's animation, a degree, in seconds.
inline constexpr double SecondsPerTick = 0.01;
inline constexpr char TurnAnimationName[] = "Drehung";

// The run's key times for `frames` poses `step` ticks apart: a whole turn
// (frames x step a multiple of 360) gets one more key, its first pose
// again, so that it plays on into its start.
std::vector<float> turnKeyTimes(std::int32_t frames, std::int32_t step);
bool closesTurn(std::int32_t frames, std::int32_t step);

// The ring of `settings` at each of `angles` (one: a pose without
// animation), each frame `step` ticks after the one before; with
// `pictures` (made for `settings`) the faces that carry one show it as
// a texture, given as the PNG bytes of each picture in `textures`.
// `afterPose` is told how many poses are done; a raised `stop` ends it
// early with an empty document.
GltfDocument ringDocument(const ExportSettings& settings, std::span<const std::int32_t> angles,
                          std::int32_t step, const ScenePictures* pictures,
                          std::span<const std::string> textures,
                          const std::function<void(std::int32_t)>& afterPose = {},
                          const std::atomic<bool>* stop = nullptr);

} // namespace kaleido
