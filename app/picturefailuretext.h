#pragma once
// Why a picture could not be read, or a paper net not be made, in the
// window's words: German, or the user's language through the translation.

#include "exportfailure.h"
#include "pictureload.h"

#include <QString>

namespace kaleido {

QString pictureFailureText(const PictureFailure& failure);

// A picture's, a file's, a hinge's or memory's failure of the paper net.
QString netFailureText(const ExportFailure& failure);

} // namespace kaleido
