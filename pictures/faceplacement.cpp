#include "faceplacement.h"

#include "drawingpass.h"
#include "extended.h"
#include "ringmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kaleido {
namespace {

// Samples along the longer side of the ring's outline where the shares are
// measured: far finer than the whole percent they are reported in.
constexpr int ShareSamples = 512;
// A face whose piece is smaller than this share of its picture is seen
// edge-on: it would smear one line of the picture over the face at every
// other angle, so it leaves the face to the picture it had.
constexpr double EdgeOnAreaShare = 1e-9;

// The ring at one picture's angle as the drawing pass sees it.
struct Pose {
    const RingPose& ring;
    const KaleidoModel& model; // tilted
    const ScreenPoints& points;
    std::array<std::int32_t, DrawOrderCapacity> drawOrder{};
    std::array<bool, ModelCapacity> front{};
    long double left = 0;
    long double top = 0;
    long double right = 0;
    long double bottom = 0;
    bool showsAnything = false;

    explicit Pose(const RingPose& posed)
        : ring(posed), model(posed.model), points(posed.points), left(posed.left), top(posed.top),
          right(posed.right), bottom(posed.bottom) {
        const KaleidoModel& m = model;
        if (!posed.projected || m.FaceCount <= 0) {
            return;
        }
        orderFaces(m, drawOrder);
        for (std::int32_t k = 0; k < m.FaceCount; ++k) {
            const TFace& f = m.Faces[k];
            front[k] = IsFrontFace(m, f.A, f.B, f.C);
        }
        showsAnything = right > left || bottom > top;
    }
};

// Projected points to picture pixels: the picture scaled to cover the
// outline's box, centred on it.
struct Cover {
    long double scale = 0;
    long double dx = 0;
    long double dy = 0;

    PicturePoint operator()(const ScreenPoint& p) const {
        return {static_cast<double>(p.x * scale + dx), static_cast<double>(p.y * scale + dy)};
    }
};

Cover coverFor(const Pose& pose, const PictureFrame& picture) {
    const long double width = pose.right - pose.left;
    const long double height = pose.bottom - pose.top;
    // Picture pixels per unit: the smaller, so that the picture reaches past
    // the outline on both axes. A flat outline (seen exactly edge-on) has
    // only its one extent to cover.
    const long double across = width > 0 ? picture.width / width : 0;
    const long double down = height > 0 ? picture.height / height : 0;
    Cover c;
    c.scale = across > 0 && down > 0 ? std::min(across, down) : std::max(across, down);
    c.dx = picture.width / 2.0L - (pose.left + pose.right) / 2 * c.scale;
    c.dy = picture.height / 2.0L - (pose.top + pose.bottom) / 2 * c.scale;
    return c;
}

double triangleArea(const std::array<PicturePoint, 3>& q) {
    return std::abs(cross(q[1] - q[0], q[2] - q[0])) / 2;
}

// The x range of the triangle on the horizontal line at y, as [from, to];
// false when the line misses it. Edges are half-open in y, so a line
// through a corner counts it once.
bool spanAt(const std::array<Vector2, 3>& corners, double y, double& from, double& to) {
    int found = 0;
    double xs[2] = {0, 0};
    for (int e = 0; e < 3 && found < 2; ++e) {
        const Vector2& a = corners[e];
        const Vector2& b = corners[(e + 1) % 3];
        if (!(y >= std::min(a.y, b.y) && y < std::max(a.y, b.y))) {
            continue;
        }
        xs[found++] = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    }
    if (found < 2) {
        return false;
    }
    from = std::min(xs[0], xs[1]);
    to = std::max(xs[0], xs[1]);
    return true;
}

// What a cell of the grid over the outline shows, by its topmost face.
enum class Cell : std::uint8_t { Empty, Other, Shown };

// Paints the faces in front, back to front, into a grid over the outline
// and counts the cells whose topmost face shows `picture`.
double shownShareOf(const Pose& pose, std::int32_t picture, const FacePictures& result) {
    if (!pose.showsAnything) {
        return 0.0;
    }
    const KaleidoModel& m = pose.model;
    // Cell units from the outline's top left corner; cell (c, r) has its
    // centre at (c + 0.5, r + 0.5).
    const long double step =
        std::max(pose.right - pose.left, pose.bottom - pose.top) / ShareSamples;
    const int columns = std::max(1, static_cast<int>(std::ceil((pose.right - pose.left) / step)));
    const int rows = std::max(1, static_cast<int>(std::ceil((pose.bottom - pose.top) / step)));
    std::vector<Cell> grid(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
                           Cell::Empty);
    const auto inCells = [&](const ScreenPoint& p) {
        return Vector2{static_cast<double>((p.x - pose.left) / step),
                       static_cast<double>((p.y - pose.top) / step)};
    };
    for (std::int32_t k = 0; k < m.FaceCount; ++k) {
        const std::int32_t face = pose.drawOrder[k];
        if (!pose.front[face]) {
            continue;
        }
        const TFace& f = m.Faces[face];
        const std::array<Vector2, 3> corners{inCells(pose.points[f.A]), inCells(pose.points[f.B]),
                                             inCells(pose.points[f.C])};
        const Cell cell = result.faces[face].picture == picture ? Cell::Shown : Cell::Other;
        const double low = std::min({corners[0].y, corners[1].y, corners[2].y});
        const double high = std::max({corners[0].y, corners[1].y, corners[2].y});
        const int r0 = std::max(0, static_cast<int>(std::ceil(low - 0.5)));
        const int r1 = std::min(rows - 1, static_cast<int>(std::floor(high - 0.5)));
        for (int r = r0; r <= r1; ++r) {
            double from = 0;
            double to = 0;
            if (!spanAt(corners, r + 0.5, from, to)) {
                continue;
            }
            const int c0 = std::max(0, static_cast<int>(std::ceil(from - 0.5)));
            const int c1 = std::min(columns - 1, static_cast<int>(std::floor(to - 0.5)));
            if (c0 <= c1) {
                const auto row = grid.begin() + static_cast<std::ptrdiff_t>(r) * columns;
                std::fill(row + c0, row + c1 + 1, cell);
            }
        }
    }
    const auto covered =
        std::count_if(grid.begin(), grid.end(), [](Cell c) { return c != Cell::Empty; });
    const auto shown = std::count(grid.begin(), grid.end(), Cell::Shown);
    return covered > 0 ? static_cast<double>(shown) / static_cast<double>(covered) : 0.0;
}

} // namespace

FacePictures mapFacePictures(const RingSpec& ring, std::int32_t elevationDegrees,
                             std::span<const PictureFrame> pictures) {
    std::vector<std::int32_t> turns;
    for (const PictureFrame& picture : pictures) {
        turns.push_back(picture.turnDegrees);
    }
    return mapFacePictures(poseRingAt(ring, elevationDegrees, turns), pictures);
}

FacePictures mapFacePictures(const RingPoses& ringPoses, std::span<const PictureFrame> pictures) {
    FacePictures result;
    // How squarely each face looked at the viewer under the picture it has.
    std::array<double, ModelCapacity> best{};
    best.fill(-std::numeric_limits<double>::infinity());
    std::vector<std::unique_ptr<Pose>> poses;
    for (std::size_t p = 0; p < std::min(pictures.size(), ringPoses.size()); ++p) {
        const PictureFrame& picture = pictures[p];
        auto pose = std::make_unique<Pose>(*ringPoses[p]);
        result.texelsPerUnit.push_back(0.0);
        if (pose->showsAnything && picture.width > 0 && picture.height > 0) {
            const Cover cover = coverFor(*pose, picture);
            result.texelsPerUnit.back() = static_cast<double>(cover.scale);
            const double edgeOn = EdgeOnAreaShare * picture.width * picture.height;
            const KaleidoModel& m = pose->model;
            for (std::int32_t k = 0; k < m.FaceCount; ++k) {
                if (!pose->front[k]) {
                    continue;
                }
                const TFace& f = m.Faces[k];
                FacePicture piece;
                piece.picture = static_cast<std::int32_t>(p);
                piece.corners = {cover(pose->points[f.A]), cover(pose->points[f.B]),
                                 cover(pose->points[f.C])};
                if (triangleArea(piece.corners) <= edgeOn) {
                    continue;
                }
                // At or above: of equals by symmetry, the later picture wins.
                const double facing = facingCosine(m, f);
                if (facing >= best[k]) {
                    best[k] = facing;
                    result.faces[k] = piece;
                }
            }
        }
        poses.push_back(std::move(pose));
    }
    // Only once every picture has taken its faces is it known who won.
    for (std::size_t p = 0; p < poses.size(); ++p) {
        result.shownShare.push_back(shownShareOf(*poses[p], static_cast<std::int32_t>(p), result));
    }
    return result;
}

} // namespace kaleido
