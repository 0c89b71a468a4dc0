// Which faces carry which picture, and where each face lies in it, checked
// against the frames the drawing pass makes at each picture's turn.
#include "drawingpass.h"
#include "faceplacement.h"
#include "ringmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Four times the window's size, so that a pixel corner rounds off by a
// small share of any face.
constexpr double Magnified = 0.25;
// A face drawn smaller than this at a picture's turn may be one seen
// edge-on, whose rounded corners no longer lie on one line: whether it
// takes the picture is not judged from the frame.
constexpr std::int64_t SliverPixels = 64;

struct Ring {
    std::int32_t count;
    RingModel model;
    std::int32_t elevation;
    std::int32_t edge = 120;
};

Frame frameAt(const Ring& ring, std::int32_t turn) {
    KaleidoModel m;
    buildRing(m, {ring.model, ring.count, ring.edge, turn});
    Frame f;
    Paintwmf(m, {ring.elevation, Magnified, 0, 0}, f);
    return f;
}

std::int64_t doubleArea(const DrawnFace& d) {
    const auto& c = d.corners;
    return std::abs(std::int64_t{c[1].x - c[0].x} * (c[2].y - c[0].y) -
                    std::int64_t{c[2].x - c[0].x} * (c[1].y - c[0].y));
}

FacePictures mapped(const Ring& ring, const std::vector<PictureFrame>& pictures) {
    return mapFacePictures({ring.model, ring.count, ring.edge}, ring.elevation, pictures);
}

struct Case {
    std::string name;
    Ring ring;
    std::vector<PictureFrame> pictures;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {"rigid six, the default turns",
         {6, RingModel::Rigid, 60},
         {{400, 300, 0}, {300, 400, 90}, {500, 500, 180}, {640, 480, 270}}},
        {"rigid eight seen from above", {8, RingModel::Rigid, 90}, {{300, 200, 45}, {300, 200, 0}}},
        {"rigid twenty-two, low view",
         {22, RingModel::Rigid, 10},
         {{200, 200, 30}, {800, 100, 200}}},
        {"plain twelve", {12, RingModel::Classic, 60}, {{400, 300, 0}, {100, 400, 90}}},
        {"plain seven seen from above",
         {7, RingModel::Classic, 90},
         {{256, 256, 0}, {256, 256, 33}, {90, 60, 300}}},
        {"plain twenty, negative turns",
         {20, RingModel::Classic, 35},
         {{300, 300, -90}, {300, 300, 725}}},
    };
    return table;
}

// Twice a face's true area in the frame's pixels, from the untilted model:
// the drawn area over this is the cosine the face looks at the viewer with.
double doubleTrueArea(const Ring& ring, std::int32_t turn, std::int32_t face) {
    KaleidoModel m;
    buildRing(m, {ring.model, ring.count, ring.edge, turn});
    const TFace& f = m.Faces[face];
    const TPoint3D& a = m.Vertices[f.A];
    const TPoint3D& b = m.Vertices[f.B];
    const TPoint3D& c = m.Vertices[f.C];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return std::sqrt(nx * nx + ny * ny + nz * nz) / (Magnified * Magnified);
}

TEST(FacePictures, EachFaceCarriesThePictureItFacesMostSquarely) {
    // Cosines this close are left undecided: the frames' corners are rounded.
    constexpr double Undecided = 0.02;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const FacePictures result = mapped(c.ring, c.pictures);
        // Per face and picture: the cosine it is drawn with at that turn;
        // absent where it is not drawn, or only as a sliver.
        std::vector<std::vector<double>> facing(ModelCapacity,
                                                std::vector<double>(c.pictures.size(), -1.0));
        std::vector<std::vector<bool>> drawnAt(c.pictures.size(),
                                               std::vector<bool>(ModelCapacity, false));
        for (std::size_t p = 0; p < c.pictures.size(); ++p) {
            const std::int32_t turn = c.pictures[p].turnDegrees;
            const Frame f = frameAt(c.ring, turn);
            for (std::int32_t i = 0; i < f.drawnCount; ++i) {
                const DrawnFace& d = f.faces[i];
                drawnAt[p][d.face] = true;
                if (doubleArea(d) >= 2 * SliverPixels) {
                    facing[d.face][p] =
                        static_cast<double>(doubleArea(d)) / doubleTrueArea(c.ring, turn, d.face);
                }
            }
        }
        int checked = 0;
        int contested = 0;
        for (std::int32_t face = 0; face < ModelCapacity; ++face) {
            const std::int32_t owner = result.faces[face].picture;
            if (owner >= 0) {
                EXPECT_TRUE(drawnAt[owner][face])
                    << "face " << face << " is turned away at " << c.pictures[owner].turnDegrees;
            }
            const std::vector<double>& seen = facing[face];
            const auto first = std::max_element(seen.begin(), seen.end());
            if (*first < 0) {
                continue; // a sliver or nothing at every turn
            }
            double second = -1.0;
            for (std::size_t p = 0; p < seen.size(); ++p) {
                if (seen.begin() + static_cast<std::ptrdiff_t>(p) != first) {
                    second = std::max(second, seen[p]);
                }
            }
            if (*first - second < Undecided) {
                continue;
            }
            EXPECT_EQ(owner, first - seen.begin()) << "face " << face;
            ++checked;
            contested += second >= 0 ? 1 : 0;
        }
        EXPECT_GT(checked, 0);
        if (c.pictures.size() > 1) {
            EXPECT_GT(contested, 0) << "no face is wanted by two pictures";
        }
    }
}

// Seen from straight above, the rigid ring at 0 degrees shows its vertical
// hinges' faces edge-on: they show nothing of that picture and must not
// smear one line of it over the face, whether alone or after another.
TEST(FacePictures, AFaceSeenEdgeOnTakesNothingOfThatPicture) {
    const Ring ring{8, RingModel::Rigid, 90};
    const Frame before = frameAt(ring, 45);
    const Frame edgeOn = frameAt(ring, 0);
    const FacePictures alone = mapped(ring, {{300, 200, 0}});
    const FacePictures after = mapped(ring, {{300, 200, 45}, {300, 200, 0}});
    int plain = 0;
    int kept = 0;
    for (std::int32_t i = 0; i < edgeOn.drawnCount; ++i) {
        const DrawnFace& d = edgeOn.faces[i];
        if (alone.faces[d.face].picture == 0) {
            continue;
        }
        EXPECT_LT(doubleArea(d), 2 * SliverPixels) << "face " << d.face << " is seen";
        ++plain;
        for (std::int32_t j = 0; j < before.drawnCount; ++j) {
            if (before.faces[j].face == d.face && doubleArea(before.faces[j]) >= 2 * SliverPixels) {
                EXPECT_EQ(after.faces[d.face].picture, 0) << "face " << d.face;
                ++kept;
            }
        }
    }
    EXPECT_GT(plain, 0);
    EXPECT_GT(kept, 0);
}

// Where the pass puts a face's corners, the picture lies as one uniform
// scaling and shift of the whole ring's box: it covers the box, centred on
// it, and reaches to the box's edges on one axis.
TEST(FacePictures, APictureCoversTheRingsOutlineCentredWithItsAspectKept) {
    for (const Case& c : cases()) {
        for (std::size_t p = 0; p < c.pictures.size(); ++p) {
            const PictureFrame& picture = c.pictures[p];
            SCOPED_TRACE(c.name + ", picture " + std::to_string(p));
            const std::vector<PictureFrame> alone{picture};
            const FacePictures result = mapped(c.ring, alone);
            const Frame f = frameAt(c.ring, picture.turnDegrees);
            // Front faces cover the projection of every tetrahedron, so their
            // corners span the box of all vertices.
            double left = std::numeric_limits<double>::max();
            double top = left;
            double right = -left;
            double bottom = -left;
            for (std::int32_t i = 0; i < f.drawnCount; ++i) {
                for (std::int32_t k = 0; k < 3; ++k) {
                    left = std::min(left, static_cast<double>(f.faces[i].corners[k].x));
                    right = std::max(right, static_cast<double>(f.faces[i].corners[k].x));
                    top = std::min(top, static_cast<double>(f.faces[i].corners[k].y));
                    bottom = std::max(bottom, static_cast<double>(f.faces[i].corners[k].y));
                }
            }
            const double scale =
                std::min(picture.width / (right - left), picture.height / (bottom - top));
            // Half a pixel for the rounded corner, and as much again for each
            // rounded edge of the box, which moves the centre and the scale.
            const double tolerance = 2.0 * scale;
            double lowX = picture.width;
            double highX = 0;
            double lowY = picture.height;
            double highY = 0;
            for (std::int32_t i = 0; i < f.drawnCount; ++i) {
                const DrawnFace& d = f.faces[i];
                const FacePicture& piece = result.faces[d.face];
                if (piece.picture != 0) {
                    continue; // seen edge-on
                }
                for (std::int32_t k = 0; k < 3; ++k) {
                    const PicturePoint q = piece.corners[k];
                    EXPECT_NEAR(q.x,
                                picture.width / 2.0 + (d.corners[k].x - (left + right) / 2) * scale,
                                tolerance);
                    EXPECT_NEAR(
                        q.y, picture.height / 2.0 + (d.corners[k].y - (top + bottom) / 2) * scale,
                        tolerance);
                    lowX = std::min(lowX, q.x);
                    highX = std::max(highX, q.x);
                    lowY = std::min(lowY, q.y);
                    highY = std::max(highY, q.y);
                }
            }
            EXPECT_GE(lowX, -1e-9);
            EXPECT_LE(highX, picture.width + 1e-9);
            EXPECT_GE(lowY, -1e-9);
            EXPECT_LE(highY, picture.height + 1e-9);
            const bool fillsAcross = lowX < 1e-6 && highX > picture.width - 1e-6;
            const bool fillsDown = lowY < 1e-6 && highY > picture.height - 1e-6;
            EXPECT_TRUE(fillsAcross || fillsDown);
        }
    }
}

TEST(FacePictures, SharesOfPicturesThatLoseEverythingOrNothing) {
    struct Shares {
        std::string name;
        Ring ring;
        std::vector<PictureFrame> pictures;
        std::vector<double> shares;
    };
    const std::vector<Shares> table{
        {"one picture", {12, RingModel::Classic, 60}, {{300, 200, 0}}, {1.0}},
        {"the same turn twice",
         {12, RingModel::Classic, 60},
         {{300, 200, 40}, {100, 100, 40}},
         {0.0, 1.0}},
        {"a whole turn apart",
         {6, RingModel::Rigid, 60},
         {{300, 200, 10}, {100, 100, 370}},
         {0.0, 1.0}},
        {"no tetrahedra", {0, RingModel::Classic, 60}, {{300, 200, 0}}, {0.0}},
        {"a count without a rigid ring", {7, RingModel::Rigid, 60}, {{300, 200, 0}}, {0.0}},
        {"edges of length zero", {12, RingModel::Classic, 60, 0}, {{300, 200, 0}}, {0.0}},
    };
    for (const Shares& s : table) {
        SCOPED_TRACE(s.name);
        const FacePictures result = mapped(s.ring, s.pictures);
        ASSERT_EQ(result.shownShare.size(), s.shares.size());
        for (std::size_t p = 0; p < s.shares.size(); ++p) {
            EXPECT_DOUBLE_EQ(result.shownShare[p], s.shares[p]) << p;
        }
        if (s.shares.front() == 0.0 && s.pictures.size() == 1) {
            EXPECT_TRUE(std::all_of(result.faces.begin(), result.faces.end(),
                                    [](const FacePicture& f) { return f.picture == -1; }));
        }
    }
}

TEST(FacePictures, AnySettingsGiveSharesBetweenNoneAndAll) {
    constexpr auto Low = std::numeric_limits<std::int32_t>::min();
    constexpr auto High = std::numeric_limits<std::int32_t>::max();
    const std::vector<PictureFrame> pictures{{1, 1, Low}, {16384, 1, High}, {0, 0, 0}};
    for (const std::int32_t count : {Low, 1, 6, 22, High}) {
        for (const std::int32_t edge : {Low, -1, 1, High}) {
            for (const std::int32_t elevation : {Low, -90, 90, High}) {
                for (const RingModel ring : {RingModel::Classic, RingModel::Rigid}) {
                    const FacePictures result =
                        mapFacePictures({ring, count, edge}, elevation, pictures);
                    ASSERT_EQ(result.shownShare.size(), pictures.size());
                    for (const double share : result.shownShare) {
                        EXPECT_GE(share, 0.0);
                        EXPECT_LE(share, 1.0);
                    }
                    // A picture without pixels takes no face.
                    for (const FacePicture& face : result.faces) {
                        EXPECT_NE(face.picture, 2);
                    }
                }
            }
        }
    }
}

TEST(FacePictures, NoPicturesLeaveEveryFacePlain) {
    const FacePictures result = mapFacePictures({RingModel::Classic, 12, 120}, 60, {});
    EXPECT_TRUE(result.shownShare.empty());
    EXPECT_EQ(result.faces, FacePictures{}.faces);
}

} // namespace
} // namespace kaleido
