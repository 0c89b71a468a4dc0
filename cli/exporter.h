#pragma once
// The exporter as a function: parses the arguments, renders and writes the
// file, and reports on `out` and `err` in its own words. Returns the exit
// status.

#include "progress.h"
#include "turnexport.h"

#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace kaleido {

// A run stopped by a signal exits with 128 + its number: 130 for Ctrl+C.
enum ExitStatus : int { ExitOk = 0, ExitWriteFailed = 1, ExitUsage = 2, ExitSignalBase = 128 };

int runExporter(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The run that `request` asks for (a GIF, or --frames with another format),
// with its progress in `style` and its failure on `err`. A stopped run exits
// with 128 + `stopSignal()`, SIGINT's number unless that says otherwise.
// The faces carry `pictures`, or else the settings' own pictures.
int exportTurn(const ExportRequest& request, std::ostream& err, const TurnRunControl& control,
               ProgressStyle style = ProgressStyle::Silent,
               const std::function<int()>& stopSignal = {},
               const ScenePictures* pictures = nullptr);

// How much of a picture shows at its turn, as the exporter says it, without
// the program's name.
std::string shareLine(const PictureChoice& picture, double shownShare);

} // namespace kaleido
