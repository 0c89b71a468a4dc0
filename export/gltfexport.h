#pragma once
// The ring as a binary glTF file (ringgltf.h): the pose of the settings'
// turn, or for a run of several frames that run as its animation, written
// whole or not at all.

#include "exportfailure.h"
#include "scenepictures.h"
#include "settings.h"
#include "turnexport.h"

#include <QByteArray>

#include <atomic>
#include <optional>

namespace kaleido {

// The bytes of the file `request` asks for. The faces carry `pictures`
// (made for the request's settings) or, without them, the settings' own
// pictures, read here. Fails as Stopped when `control.stop` is raised.
std::optional<ExportFailure> encodeGlbFile(const ExportRequest& request,
                                           const TurnRunControl& control, QByteArray& bytes,
                                           const ScenePictures* pictures = nullptr);

// The same written as request.output.
std::optional<ExportFailure> writeGlbFile(const ExportRequest& request,
                                          const TurnRunControl& control,
                                          const ScenePictures* pictures = nullptr);

} // namespace kaleido
