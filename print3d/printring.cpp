#include "printring.h"

#include "kaleidomodel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kaleido {
namespace {

// Sides of a knuckle's polygon.
constexpr int Segments = 32;
// A web runs from this far out from its hinge line (inside the knuckle,
// outside its sockets) to this far beyond the body's cut.
constexpr double WebInnerMm = 2.2;
constexpr double WebOverlapMm = 1.0;
// Knuckles about this long, never shorter than the minimum; at least three
// to a hinge, so that the middle one is held from both ends.
constexpr double KnuckleTargetMm = 10.0;
constexpr double MinKnuckleMm = 5.0;
constexpr std::int32_t MinKnuckles = 3;

constexpr std::array<std::array<int, 3>, 4> TetrahedronFaces{
    {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};

// The link's shape in its own frame: its first hinge the x axis shifted to
// y = -d/2, its second through (0, d/2, 0) along w (w . y = 0, w . z > 0).
struct LinkFrame {
    double halfHinge = 0.0; // L
    double spacing = 0.0;   // d, in mm
    Vec3 second;            // w
};

std::array<Vec3, 4> corners(const LinkFrame& f) {
    const double L = f.halfHinge;
    const double h = f.spacing / 2;
    return {Vec3{-L, -h, 0}, Vec3{L, -h, 0}, Vec3{0, h, 0} - L * f.second,
            Vec3{0, h, 0} + L * f.second};
}

// The tetrahedron's four faces, each moved in by `inset`.
std::vector<HalfSpace> insetFaces(const std::array<Vec3, 4>& p, double inset) {
    std::vector<HalfSpace> planes;
    for (const auto& face : TetrahedronFaces) {
        const Vec3 a = p[static_cast<std::size_t>(face[0])];
        const Vec3 b = p[static_cast<std::size_t>(face[1])];
        const Vec3 c = p[static_cast<std::size_t>(face[2])];
        const int other = 6 - face[0] - face[1] - face[2];
        Vec3 n = normalized(cross(b - a, c - a));
        if (dot(n, p[static_cast<std::size_t>(other)] - a) > 0) {
            n = -1.0 * n;
        }
        planes.push_back({n, dot(n, a) - inset});
    }
    return planes;
}

// One hinge line of the link: where it lies and which way its wedge opens.
struct HingeLine {
    Vec3 origin;
    Vec3 direction;
    Vec3 inward;                      // along the wedge's bisector, into the link
    std::array<std::size_t, 2> faces; // the faces that hold it
};

std::array<HingeLine, 2> hingeLines(const LinkFrame& f) {
    const double h = f.spacing / 2;
    return {HingeLine{Vec3{0, -h, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, {0, 1}},
            HingeLine{Vec3{0, h, 0}, f.second, Vec3{0, -1, 0}, {2, 3}}};
}

struct Dimensions {
    double clearance = 0.0;
    double cut = 0.0; // the bodies end this far from a hinge line
    double webOuter = 0.0;
    double socket = 0.0; // a socket's radius at the knuckle's face
};

Dimensions dimensionsFor(double clearance) {
    Dimensions d;
    d.clearance = clearance;
    d.cut = KnuckleRadiusMm + clearance;
    d.webOuter = d.cut + WebOverlapMm;
    d.socket = ConeRadiusMm + clearance * (std::numbers::sqrt2 - 1);
    return d;
}

bool inside(const std::vector<HalfSpace>& planes, Vec3 p) {
    return std::all_of(planes.begin(), planes.end(),
                       [&](const HalfSpace& h) { return dot(h.normal, p) <= h.offset; });
}

// Whether the web's outer edge at s along the hinge lies in the link.
bool webFits(const HingeLine& hinge, const std::vector<HalfSpace>& planes, double s, double outer) {
    const Vec3 side = cross(hinge.direction, hinge.inward);
    const Vec3 centre = hinge.origin + s * hinge.direction + outer * hinge.inward;
    if (!inside(planes, centre)) {
        return false;
    }
    for (const std::size_t face : hinge.faces) {
        const HalfSpace& h = planes[face];
        const double across = dot(h.normal, side);
        if (std::abs(across) < 1e-12) {
            return false;
        }
        const Vec3 corner = centre + ((h.offset - dot(h.normal, centre)) / across) * side;
        std::vector<HalfSpace> others;
        for (std::size_t i = 0; i < planes.size(); ++i) {
            if (i != face) {
                others.push_back(planes[i]);
            }
        }
        if (!inside(others, corner)) {
            return false;
        }
    }
    return true;
}

// How far from a hinge's midpoint, either way, its knuckles reach: both
// hinges alike, so that the two links of a hinge agree.
double usableHalfLength(const LinkFrame& f, const std::vector<HalfSpace>& planes, double outer) {
    double usable = f.halfHinge;
    for (const HingeLine& hinge : hingeLines(f)) {
        for (const double sign : {-1.0, 1.0}) {
            double lo = 0.0;
            double hi = f.halfHinge;
            if (!webFits(hinge, planes, 0.0, outer)) {
                return 0.0;
            }
            for (int i = 0; i < 50; ++i) {
                const double mid = (lo + hi) / 2;
                (webFits(hinge, planes, sign * mid, outer) ? lo : hi) = mid;
            }
            usable = std::min(usable, lo);
        }
    }
    return usable;
}

struct KnuckleRow {
    std::int32_t count = 0;
    double length = 0.0;
    double start = 0.0; // the first one's lower end
};

std::optional<KnuckleRow> knuckleRow(double usable, double clearance) {
    const double span = 2 * usable;
    auto fits = [&](std::int32_t k) { return (span - (k - 1) * clearance) / k; };
    std::int32_t k = MinKnuckles;
    while (fits(k + 2) >= KnuckleTargetMm) {
        k += 2;
    }
    if (!(fits(k) >= MinKnuckleMm)) {
        return std::nullopt;
    }
    return KnuckleRow{k, fits(k), -usable};
}

Axis axisOf(const HingeLine& hinge) {
    return {hinge.origin, hinge.direction, hinge.inward};
}

// A knuckle of the second hinge: cones at both ends.
Mesh maleKnuckle(const HingeLine& hinge, double a, double b) {
    const double r = KnuckleRadiusMm;
    const double c = ConeRadiusMm;
    return revolvedSolid({{a - c, 0}, {a, c}, {a, r}, {b, r}, {b, c}, {b + c, 0}}, axisOf(hinge),
                         Segments);
}

// A knuckle of the first hinge: a socket at each end that meets a cone.
// The sockets' polygons lie round their circles, the cones' inside theirs,
// so that turning the one in the other never narrows the gap.
Mesh femaleKnuckle(const HingeLine& hinge, double a, double b, bool lowSocket, bool highSocket,
                   const Dimensions& dim) {
    const double r = KnuckleRadiusMm;
    const double s = dim.socket;
    const double round = 1.0 / std::cos(std::numbers::pi / Segments);
    std::vector<ProfilePoint> profile;
    if (lowSocket) {
        profile.push_back({a + s, 0});
        profile.push_back({a, s * round});
    } else {
        profile.push_back({a, 0});
    }
    profile.push_back({a, r});
    profile.push_back({b, r});
    if (highSocket) {
        profile.push_back({b, s * round});
        profile.push_back({b - s, 0});
    } else {
        profile.push_back({b, 0});
    }
    return revolvedSolid(profile, axisOf(hinge), Segments);
}

Mesh web(const HingeLine& hinge, const std::vector<HalfSpace>& faces, double a, double b,
         const Dimensions& dim) {
    std::vector<HalfSpace> planes = faces;
    const double base = dot(hinge.inward, hinge.origin);
    const double along = dot(hinge.direction, hinge.origin);
    planes.push_back({-1.0 * hinge.inward, -(base + WebInnerMm)});
    planes.push_back({hinge.inward, base + dim.webOuter});
    planes.push_back({-1.0 * hinge.direction, -(along + a)});
    planes.push_back({hinge.direction, along + b});
    return convexSolid(planes);
}

struct LinkShape {
    Mesh mesh;
    std::int32_t knuckles = 0;
};

std::optional<LinkShape> linkShape(const LinkFrame& f, double clearance) {
    const Dimensions dim = dimensionsFor(clearance);
    const auto tetrahedron = corners(f);
    const std::vector<HalfSpace> faces = insetFaces(tetrahedron, clearance / 2);
    const auto hinges = hingeLines(f);
    const std::optional<KnuckleRow> row =
        knuckleRow(usableHalfLength(f, faces, dim.webOuter), clearance);
    // The body between its two cuts at least a wall thick.
    if (!row || !(f.spacing - 2 * dim.cut >= WallMm)) {
        return std::nullopt;
    }
    std::vector<HalfSpace> body = faces;
    for (const HingeLine& hinge : hinges) {
        body.push_back({-1.0 * hinge.inward, -(dot(hinge.inward, hinge.origin) + dim.cut)});
    }
    LinkShape shape;
    shape.knuckles = row->count;
    shape.mesh = convexSolid(body);
    if (shape.mesh.triangles.empty()) {
        return std::nullopt;
    }
    for (std::int32_t j = 0; j < row->count; ++j) {
        const double a = row->start + j * (row->length + clearance);
        const double b = a + row->length;
        // Even knuckles belong to the link at its first hinge, odd ones to
        // the link before it at its second.
        const bool first = j % 2 == 0;
        const HingeLine& hinge = hinges[first ? 0 : 1];
        appendMesh(shape.mesh, first ? femaleKnuckle(hinge, a, b, j > 0, j + 1 < row->count, dim)
                                     : maleKnuckle(hinge, a, b));
        appendMesh(shape.mesh, web(hinge, faces, a, b, dim));
    }
    return shape;
}

// The ring at L = 1 and a whole degree: hinge k's midpoint and half edge.
struct UnitHinges {
    std::vector<Vec3> midpoints;
    std::vector<Vec3> halves;
};

Vec3 toVec(const TPoint3D& p) {
    return {p.x, p.y, p.z};
}

UnitHinges unitHinges(RingModel ring, std::int32_t count, std::int32_t turnDegrees) {
    KaleidoModel model;
    UnitHinges h;
    if (!buildRing(model, {ring, count, 1, turnDegrees})) {
        return h;
    }
    // n + 1 hinges: the last one is hinge 0 as the closing link meets it.
    for (std::int32_t k = 0; k <= count; ++k) {
        const Vec3 lower = toVec(model.Vertices[static_cast<std::size_t>(2 * k)]);
        const Vec3 upper = toVec(model.Vertices[static_cast<std::size_t>(2 * k + 1)]);
        h.midpoints.push_back(0.5 * (lower + upper));
        h.halves.push_back(0.5 * (upper - lower));
    }
    return h;
}

// Link k's frame: x along hinge k, y towards hinge k + 1's midpoint.
Motion frameOf(const UnitHinges& h, std::size_t k, double scale) {
    const Vec3 e1 = normalized(h.halves[k]);
    const Vec3 e2 = normalized(h.midpoints[k + 1] - h.midpoints[k]);
    const Vec3 e3 = cross(e1, e2);
    Motion m;
    m.rows = {Vec3{e1.x, e2.x, e3.x}, Vec3{e1.y, e2.y, e3.y}, Vec3{e1.z, e2.z, e3.z}};
    m.shift = (scale * 0.5) * (h.midpoints[k] + h.midpoints[k + 1]);
    return m;
}

LinkFrame linkFrame(RingModel ring, std::int32_t count, double halfHinge) {
    const UnitHinges h = unitHinges(ring, count, 0);
    LinkFrame f;
    f.halfHinge = halfHinge;
    f.spacing = halfHinge * length(h.midpoints[1] - h.midpoints[0]);
    const Motion m = frameOf(h, 0, 1.0);
    const Vec3 b = normalized(h.halves[1]);
    // Into the frame: the transpose of the rotation.
    Vec3 w{m.rows[0].x * b.x + m.rows[1].x * b.y + m.rows[2].x * b.z, 0.0,
           m.rows[0].z * b.x + m.rows[1].z * b.y + m.rows[2].z * b.z};
    w = normalized(w);
    f.second = w.z < 0 ? -1.0 * w : w;
    return f;
}

std::array<Vec3, 4> unitCorners(const UnitHinges& h, std::size_t k) {
    return {h.midpoints[k] - h.halves[k], h.midpoints[k] + h.halves[k],
            h.midpoints[k + 1] - h.halves[k + 1], h.midpoints[k + 1] + h.halves[k + 1]};
}

// The rotation that turns `down` to -z.
Motion layDown(Vec3 down, Vec3 along) {
    const Vec3 z = -1.0 * normalized(down);
    const Vec3 x = normalized(along - dot(along, z) * z);
    const Vec3 y = cross(z, x);
    Motion m;
    m.rows = {x, y, z};
    return m;
}

Motion bedMotion(RingModel ring, std::int32_t count, const PrintPose& pose) {
    const UnitHinges h = unitHinges(ring, count, pose.turnDegrees);
    const auto p = unitCorners(h, static_cast<std::size_t>(pose.link));
    const auto& face = TetrahedronFaces[static_cast<std::size_t>(pose.face)];
    const Vec3 a = p[static_cast<std::size_t>(face[0])];
    Vec3 n = normalized(
        cross(p[static_cast<std::size_t>(face[1])] - a, p[static_cast<std::size_t>(face[2])] - a));
    if (dot(n, p[static_cast<std::size_t>(6 - face[0] - face[1] - face[2])] - a) > 0) {
        n = -1.0 * n;
    }
    return layDown(n, p[static_cast<std::size_t>(face[1])] - a);
}

// Lowest point at z = 0, the box centred on the build volume's middle.
void placeOnBed(std::vector<Mesh>& links, Vec3& size) {
    Vec3 lo{1e300, 1e300, 1e300};
    Vec3 hi{-1e300, -1e300, -1e300};
    for (const Mesh& m : links) {
        for (const Vec3 p : m.vertices) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    const double middle = PrintVolumeMm / 2;
    const Vec3 shift{middle - (lo.x + hi.x) / 2, middle - (lo.y + hi.y) / 2, -lo.z};
    for (Mesh& m : links) {
        for (Vec3& p : m.vertices) {
            p = p + shift;
        }
    }
    size = hi - lo;
}

} // namespace

bool ringPrints(RingModel ring, std::int32_t count) {
    return ringFacts(ring).rigidLinks && ringSupports(ring, count);
}

PrintPose printPose(RingModel ring, std::int32_t count) {
    // A face turned down: the one that puts most links with a face on the
    // bed, then the lowest ring. (The outward normal points down, so the
    // bed is the plane of the highest points along it.)
    PrintPose best;
    double bestHeight = 1e300;
    if (!ringPrints(ring, count)) {
        return best;
    }
    const auto n = static_cast<std::size_t>(count);
    constexpr double OnPlane = 1e-9;
    for (std::int32_t turn = 0; turn < 360; ++turn) {
        const UnitHinges h = unitHinges(ring, count, turn);
        std::vector<Vec3> all;
        for (std::size_t k = 0; k < n; ++k) {
            const auto p = unitCorners(h, k);
            all.insert(all.end(), p.begin(), p.end());
        }
        for (std::size_t k = 0; k < n; ++k) {
            const auto p = unitCorners(h, k);
            for (std::size_t f = 0; f < TetrahedronFaces.size(); ++f) {
                const auto& face = TetrahedronFaces[f];
                const Vec3 a = p[static_cast<std::size_t>(face[0])];
                Vec3 normal = normalized(cross(p[static_cast<std::size_t>(face[1])] - a,
                                               p[static_cast<std::size_t>(face[2])] - a));
                if (dot(normal, p[static_cast<std::size_t>(6 - face[0] - face[1] - face[2])] - a) >
                    0) {
                    normal = -1.0 * normal;
                }
                // The bed is the lowest plane with this normal.
                double lowest = 1e300;
                double highest = -1e300;
                for (const Vec3 q : all) {
                    lowest = std::min(lowest, dot(normal, q));
                    highest = std::max(highest, dot(normal, q));
                }
                std::vector<int> touching(n, 0);
                for (std::size_t i = 0; i < all.size(); ++i) {
                    if (highest - dot(normal, all[i]) <= OnPlane) {
                        ++touching[i / 4];
                    }
                }
                const double height = highest - lowest;
                const auto onBed = static_cast<std::int32_t>(
                    std::count_if(touching.begin(), touching.end(), [](int t) { return t >= 3; }));
                if (onBed > best.linksOnBed ||
                    (onBed == best.linksOnBed && height < bestHeight - 1e-9)) {
                    best = {turn, static_cast<std::int32_t>(k), static_cast<std::int32_t>(f),
                            onBed};
                    bestHeight = height;
                }
            }
        }
    }
    return best;
}

std::vector<Motion> linkMotions(RingModel ring, std::int32_t count, double halfHingeMm,
                                std::int32_t turnDegrees) {
    std::vector<Motion> motions;
    if (!ringPrints(ring, count)) {
        return motions;
    }
    const UnitHinges h = unitHinges(ring, count, turnDegrees);
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        motions.push_back(frameOf(h, k, halfHingeMm));
    }
    return motions;
}

std::optional<PrintParts> printParts(const PrintRequest& request) {
    if (!ringPrints(request.ring, request.count) || !(request.hingeMm > 0) ||
        !std::isfinite(request.hingeMm)) {
        return std::nullopt;
    }
    const double halfHinge = request.hingeMm / 2;
    const auto shape =
        linkShape(linkFrame(request.ring, request.count, halfHinge), request.clearanceMm);
    if (!shape) {
        return std::nullopt;
    }
    PrintParts parts;
    parts.link = shape->mesh;
    parts.knucklesPerHinge = shape->knuckles;
    if (request.turnDegrees) {
        parts.pose.turnDegrees = *request.turnDegrees;
        parts.motions = linkMotions(request.ring, request.count, halfHinge, *request.turnDegrees);
        return parts;
    }
    parts.pose = printPose(request.ring, request.count);
    const Motion bed = bedMotion(request.ring, request.count, parts.pose);
    for (const Motion& m :
         linkMotions(request.ring, request.count, halfHinge, parts.pose.turnDegrees)) {
        parts.motions.push_back(compose(bed, m));
    }
    return parts;
}

namespace {

std::optional<PrintedRing> placedRing(const PrintRequest& request) {
    const auto parts = printParts(request);
    if (!parts) {
        return std::nullopt;
    }
    PrintedRing ring;
    ring.pose = parts->pose;
    ring.knucklesPerHinge = parts->knucklesPerHinge;
    for (const Motion& m : parts->motions) {
        ring.links.push_back(moved(parts->link, m));
    }
    placeOnBed(ring.links, ring.size);
    return ring;
}

bool fitsVolume(const PrintedRing& ring) {
    return ring.size.x <= PrintVolumeMm && ring.size.y <= PrintVolumeMm &&
           ring.size.z <= PrintVolumeMm;
}

} // namespace

PrintHinges printHinges(RingModel ring, std::int32_t count, double clearanceMm) {
    PrintHinges hinges;
    if (!ringPrints(ring, count)) {
        return hinges;
    }
    PrintRequest request{ring, count, 1.0, clearanceMm, std::nullopt};
    for (std::int32_t mm = 1; mm <= 1000; ++mm) {
        request.hingeMm = mm;
        if (linkShape(linkFrame(ring, count, mm / 2.0), clearanceMm)) {
            hinges.smallest = mm;
            break;
        }
    }
    if (hinges.smallest == 0) {
        return hinges;
    }
    // The box grows with the hinge, a little more than in proportion.
    const auto fits = [&](std::int32_t mm) {
        request.hingeMm = mm;
        const auto placed = placedRing(request);
        return placed && fitsVolume(*placed);
    };
    request.hingeMm = 100;
    const auto probe = placedRing(request);
    if (!probe) {
        return hinges;
    }
    const Vec3 s = probe->size;
    auto mm = static_cast<std::int32_t>(100 * PrintVolumeMm / std::max({s.x, s.y, s.z})) + 1;
    while (mm > hinges.smallest && !fits(mm)) {
        --mm;
    }
    while (fits(mm + 1)) {
        ++mm;
    }
    hinges.largest = fits(mm) ? mm : 0;
    return hinges;
}

PrintOutcome buildPrintRing(const PrintRequest& request) {
    PrintOutcome outcome;
    if (!ringPrints(request.ring, request.count)) {
        outcome.problem = PrintProblem::NotRigid;
        return outcome;
    }
    if (!(request.clearanceMm >= MinClearanceMm && request.clearanceMm <= MaxClearanceMm)) {
        outcome.problem = PrintProblem::BadClearance;
        return outcome;
    }
    // The hinge is measured by the print pose, whichever pose is written.
    PrintRequest printing = request;
    printing.turnDegrees.reset();
    std::optional<PrintedRing> ring = placedRing(printing);
    if (!ring) {
        outcome.problem = PrintProblem::HingeTooSmall;
        outcome.limitMm = printHinges(request.ring, request.count, request.clearanceMm).smallest;
        return outcome;
    }
    if (!fitsVolume(*ring)) {
        outcome.problem = PrintProblem::HingeTooLarge;
        outcome.limitMm = printHinges(request.ring, request.count, request.clearanceMm).largest;
        return outcome;
    }
    outcome.ring = request.turnDegrees ? placedRing(request) : std::move(ring);
    return outcome;
}

} // namespace kaleido
