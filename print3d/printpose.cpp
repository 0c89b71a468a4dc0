/*
 * Chooses how the ring lies on the bed and gives the rotation that lays it so. printPose tries
 * every whole degree of turn with every face of every link and keeps only the winner's indices;
 * bedMotion rebuilds the same corners from them and turns that face down. Both must therefore read
 * TetrahedronFaces and find the outward normal in the same way. The result is a pure rotation, so
 * the position on the bed is left to the caller.
 */
#include "printpose.h"

#include "linkframes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kaleido {
namespace {

// The rotation that turns `down` to -z.
Motion layDown(Vec3 down, Vec3 along) {
    const Vec3 z = -1.0 * normalized(down);
    // Taking the z part out of `along` makes the rows orthonormal. It must not be parallel to
    // `down`; bedMotion passes an edge of the face, which is at right angles to the normal and
    // ends up along +x.
    const Vec3 x = normalized(along - dot(along, z) * z);
    const Vec3 y = cross(z, x);
    Motion m;
    m.rows = {x, y, z};
    return m;
}

} // namespace

Motion bedMotion(RingModel ring, std::int32_t count, const PrintPose& pose) {
    const UnitHinges h = unitHinges(ring, count, pose.turnDegrees);
    const auto p = unitCorners(h, static_cast<std::size_t>(pose.link));
    const auto& face = TetrahedronFaces[static_cast<std::size_t>(pose.face)];
    const Vec3 a = p[static_cast<std::size_t>(face[0])];
    Vec3 n = normalized(
        cross(p[static_cast<std::size_t>(face[1])] - a, p[static_cast<std::size_t>(face[2])] - a));
    // The corner indices 0 to 3 add up to 6, so this picks the corner off the face: for (0 1 3) it
    // is 6 - 4 = 2. A normal that leans towards it points inwards and is flipped.
    if (dot(n, p[static_cast<std::size_t>(6 - face[0] - face[1] - face[2])] - a) > 0) {
        n = -1.0 * n;
    }
    return layDown(n, p[static_cast<std::size_t>(face[1])] - a);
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
                    // `all` holds four corners per link in link order, so i / 4 is the link:
                    // corner 9 belongs to link 2. Three touching corners put a whole face on the
                    // bed.
                    if (highest - dot(normal, all[i]) <= OnPlane) {
                        ++touching[i / 4];
                    }
                }
                const double height = highest - lowest;
                const auto onBed = static_cast<std::int32_t>(
                    std::count_if(touching.begin(), touching.end(), [](int t) { return t >= 3; }));
                // Heights within 1e-9 count as a tie, which the earlier find wins, so rounding
                // noise does not decide between equal poses.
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

} // namespace kaleido
