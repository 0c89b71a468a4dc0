#pragma once
// The rigid and Moebius rings as links to print in one piece, hinges and
// all. Every link is its tetrahedron with each face moved in by half the
// clearance, so that two links that never overlap stay a clearance apart,
// and cut back to R + clearance from both hinge lines, where knuckles of
// radius R take over: along each hinge they alternate between the two
// links, each of one link's knuckles ending in 45-degree cones seated in
// conical sockets of the other's, a clearance from them everywhere. A web
// of the tetrahedron's own wedge joins each knuckle to its link.
//
// A link is a few overlapping closed shells (its cut-back body, its
// knuckles, its webs), each convex or a solid of revolution; a slicer
// prints their union. All links are congruent: one shape in the link's own
// frame (x along its first hinge, y from its first hinge's midpoint to its
// second's), put in place by one rigid motion per link and pose. Plain C++.

#include "ringmodel.h"
#include "solid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kaleido {

inline constexpr double DefaultClearanceMm = 0.3;
inline constexpr double MinClearanceMm = 0.2;
inline constexpr double MaxClearanceMm = 0.8;
// The build volume the default hinge fills, a cube of this side.
inline constexpr double PrintVolumeMm = 180.0;
inline constexpr double KnuckleRadiusMm = 3.0;
inline constexpr double ConeRadiusMm = 1.4;
inline constexpr double WallMm = 1.2;

// Whether the model's links are rigid, so that a print of them turns.
bool ringPrints(RingModel ring, std::int32_t count);

struct PrintRequest {
    RingModel ring = PaperRing;
    std::int32_t count = 8;
    double hingeMm = 60.0; // a hinge edge, millimetres
    double clearanceMm = DefaultClearanceMm;
    std::optional<std::int32_t> turnDegrees; // absent: the print pose
};

// The pose for the bed: the turn and which face of which link lies down.
struct PrintPose {
    std::int32_t turnDegrees = 0;
    std::int32_t link = 0;
    std::int32_t face = 0; // 0..3: the faces (0 1 2), (0 1 3), (0 2 3), (1 2 3) of its tetrahedron
    std::int32_t linksOnBed = 0;
};

struct PrintedRing {
    std::vector<Mesh> links; // in ring order
    PrintPose pose;
    std::int32_t knucklesPerHinge = 0;
    Vec3 size; // of the box around it, mm
};

enum class PrintProblem { None, NotRigid, BadClearance, HingeTooSmall, HingeTooLarge };

struct PrintOutcome {
    std::optional<PrintedRing> ring;
    PrintProblem problem = PrintProblem::None;
    double limitMm = 0.0; // the smallest or largest hinge that works
};

// The smallest whole hinge with room for knuckles and walls, and the
// largest with which the print pose fits the build volume; 0 for both
// when the ring does not print.
struct PrintHinges {
    std::int32_t smallest = 0;
    std::int32_t largest = 0;
};
PrintHinges printHinges(RingModel ring, std::int32_t count, double clearanceMm);

PrintOutcome buildPrintRing(const PrintRequest& request);

// The print pose the ring gets: fixed by its count and model alone.
PrintPose printPose(RingModel ring, std::int32_t count);

// Each link's rigid motion from its own frame to the ring at a whole
// degree, for a hinge 2L long; empty when the ring does not print.
std::vector<Motion> linkMotions(RingModel ring, std::int32_t count, double halfHingeMm,
                                std::int32_t turnDegrees);

// One link in its own frame, and the motions that place the ring for the
// request's pose; what buildPrintRing puts together.
struct PrintParts {
    Mesh link;
    std::vector<Motion> motions;
    PrintPose pose;
    std::int32_t knucklesPerHinge = 0;
};
std::optional<PrintParts> printParts(const PrintRequest& request);

} // namespace kaleido
