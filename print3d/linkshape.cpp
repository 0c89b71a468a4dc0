#include "linkshape.h"

#include "printring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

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

} // namespace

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

} // namespace kaleido
