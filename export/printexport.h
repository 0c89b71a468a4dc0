#pragma once
// The rigid or Moebius ring as a file to print in one piece: a 3MF or a
// binary STL of its links, hinges and all, written whole or not at all. The
// exporter asks here for a .3mf or .stl, and so does the window.

#include "exportfailure.h"
#include "formattable.h"
#include "picturesettings.h"
#include "printring.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace kaleido {

struct PrintExportRequest {
    RingModel ring = PaperRing;
    std::int32_t count = 8;
    std::optional<double> hingeMm; // absent: the largest whole number that fits
    double clearanceMm = DefaultClearanceMm;
    std::optional<std::int32_t> turnDegrees;     // absent: the print pose
    OutputFormat format = OutputFormat::ThreeMf; // ThreeMf or Stl
    std::string output;                          // for the failures' words
};

// What was made.
struct PrintMade {
    double hingeMm = 0.0;
    PrintPose pose;
    Vec3 size;
    std::int32_t knucklesPerHinge = 0;
};

// The file's bytes. A hinge too small for the knuckles or too large for the
// build volume fails as a usage failure naming the hinge that works.
std::optional<ExportFailure> encodePrint(const PrintExportRequest& request, QByteArray& bytes,
                                         PrintMade* made = nullptr);

// The same written as the file at `path`; any failure, and a stop raised
// before the file is in place, keeps the old file.
std::optional<ExportFailure> exportPrint(const PrintExportRequest& request, const std::string& path,
                                         PrintMade* made = nullptr,
                                         const std::atomic<bool>* stop = nullptr);

} // namespace kaleido
