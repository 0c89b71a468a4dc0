#pragma once
// A file that could not be written, in the window's words: its name and the
// reason, in German (or the user's language through the translation) for
// the errors people meet, in the system's own words for the rest.

#include "exportfailure.h"
#include "filewriter.h"

#include <QString>

namespace kaleido {

// The reason alone; the system's words when the error is not one of ours.
QString fileReasonText(const FileFailure& failure);

// "„/home/anna/Bilder/ring.png“: Den Ordner gibt es nicht."
QString fileFailureText(const FileFailure& failure);

// What a save's box adds to its sentence: the file and its reason where a
// file failed (and where in a run of files), otherwise saveFailureReason's.
QString windowFailureReason(const ExportFailure& failure);

} // namespace kaleido
