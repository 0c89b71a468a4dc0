#include "guardclip.h"

#include "drawingpass.h"

namespace kaleido {
namespace {

// A triangle gains at most one corner per side of the rectangle.
constexpr int MaxClipCorners = 7;
static_assert(MaxClipCorners <= MaxFaceCorners);

struct Polygon {
    std::array<ExactPoint, MaxClipCorners> points{};
    int count = 0;
};

// One Sutherland-Hodgman pass: keeps the part where inside(p) holds.
// `along` is the coordinate compared with `limit` (x for the left and right
// sides, y for the top and bottom).
template <bool AlongX, bool KeepBelow> Polygon clipSide(const Polygon& in, long double limit) {
    const auto value = [](const ExactPoint& p) { return AlongX ? p.x : p.y; };
    const auto inside = [&](const ExactPoint& p) {
        return KeepBelow ? value(p) <= limit : value(p) >= limit;
    };
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const ExactPoint& from = in.points[i];
        const ExactPoint& to = in.points[(i + 1) % in.count];
        const bool fromInside = inside(from);
        const bool toInside = inside(to);
        if (fromInside != toInside && out.count < MaxClipCorners) {
            const long double t = (limit - value(from)) / (value(to) - value(from));
            ExactPoint cut{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            (AlongX ? cut.x : cut.y) = limit; // exactly on the side, whatever t rounded to
            out.points[out.count++] = cut;
        }
        if (toInside && out.count < MaxClipCorners) {
            out.points[out.count++] = to;
        }
    }
    return out;
}

} // namespace

int clipToGuardBand(const std::array<ExactPoint, 3>& triangle, std::int32_t width,
                    std::int32_t height, std::int32_t margin,
                    std::array<PixelPoint, MaxFaceCorners>& corners) {
    Polygon poly;
    for (const ExactPoint& p : triangle) {
        poly.points[poly.count++] = p;
    }
    const long double low = -static_cast<long double>(margin);
    poly = clipSide<true, false>(poly, low);
    poly = clipSide<true, true>(poly, static_cast<long double>(width) + margin);
    poly = clipSide<false, false>(poly, low);
    poly = clipSide<false, true>(poly, static_cast<long double>(height) + margin);
    for (int i = 0; i < poly.count; ++i) {
        corners[i] = roundToPixel(poly.points[i].x, poly.points[i].y);
    }
    return poly.count;
}

} // namespace kaleido
