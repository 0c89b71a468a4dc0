/*
 * Builds glTF documents in memory with ringDocument and checks their parts; no file is written.
 * The turn's angles come from turnAngles, and the first angle's pose is where the nodes rest.
 * Several angles give an animation with one key an angle, plus a closing key when they make up
 * whole turns; a single angle gives none. The rigid and moebius rings are checked by the channels
 * that move their links, the classic ring by a skin whose joints carry its corners.
 */
#include "ringgltf.h"

#include "turnsequence.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

namespace kaleido {
namespace {

ExportSettings ringSettings(RingModel ring, std::int32_t count) {
    ExportSettings s;
    s.ring = ring;
    s.count = count;
    return s;
}

TEST(RingGltf, AWholeTurnGetsOneMoreKeyAndAPartOfOneEndsAtItsLastFrame) {
    const struct {
        std::int32_t frames;
        std::int32_t step;
        std::size_t keys;
        double last; // seconds
    } cases[] = {
        {180, 2, 181, 3.6}, {360, 1, 361, 3.6}, {24, 15, 25, 3.6}, {2, 180, 3, 3.6},
        {720, 1, 721, 7.2}, {7, 5, 7, 0.3},     {10, 3, 10, 0.27}, {2, 7, 2, 0.07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, step " + std::to_string(c.step));
        const std::vector<float> times = turnKeyTimes(c.frames, c.step);
        ASSERT_EQ(times.size(), c.keys);
        EXPECT_EQ(times.front(), 0.0F);
        EXPECT_EQ(times.back(), static_cast<float>(c.last));
        // glTF wants key times strictly increasing, so two equal ones would already be wrong.
        for (std::size_t k = 1; k < times.size(); ++k) {
            EXPECT_LT(times[k - 1], times[k]);
        }
    }
}

// The rotation keys of every link: unit quaternions, each the shorter way
// from the one before, a whole turn closing on its first pose exactly (a
// rotation's key possibly negated, which is the same rotation).
TEST(RingGltf, LinkRotationsAreUnitAndContinuousAndCloseTheTurn) {
    for (const RingModel ring : {RingModel::Rigid, RingModel::Moebius}) {
        SCOPED_TRACE(std::string(ringName(ring)));
        const ExportSettings settings = ringSettings(ring, 8);
        const std::vector<std::int32_t> angles = turnAngles(0, 90, 4, false);
        const GltfDocument d = ringDocument(settings, angles, 4, nullptr, {});
        ASSERT_TRUE(d.animation);
        // Two channels for each of the 8 links.
        ASSERT_EQ(d.animation->channels.size(), 16U);
        for (const GltfChannel& c : d.animation->channels) {
            const std::size_t width = c.path == GltfPath::Rotation ? 4 : 3;
            // The values lie flat, key k starting at k * width. 90 frames of 4 degrees are a whole
            // turn, hence 91 keys.
            ASSERT_EQ(c.values.size(), 91 * width);
            // Taking the shorter way at each step can end on the negated quaternion: a link turned
            // by 360 degrees goes from w = 1 to w = cos 180° = -1. The sign of the last w then
            // tells which of the two to expect.
            const bool negated = c.path == GltfPath::Rotation && c.values[90 * width + 3] < 0;
            const float sign = negated ? -1.0F : 1.0F;
            for (std::size_t i = 0; i < width; ++i) {
                EXPECT_EQ(sign * c.values[i], c.values[90 * width + i]);
            }
            if (c.path != GltfPath::Rotation) {
                continue;
            }
            for (std::size_t k = 0; k < 91; ++k) {
                const float* q = &c.values[4 * k];
                EXPECT_NEAR(std::hypot(std::hypot(q[0], q[1]), std::hypot(q[2], q[3])), 1.0, 1e-6);
                if (k > 0) {
                    const float* p = q - 4;
                    // A dot product of zero or more means that q and p lie on the same half of the
                    // sphere, so blending between them takes the shorter way.
                    EXPECT_GE(p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3], 0.0F);
                }
            }
        }
    }
}

// Each corner of the classic ring rests exactly where its joint does, so
// that skinning moves it to the joint's key and nowhere else.
TEST(RingGltf, ClassicCornersRestExactlyOnTheirJoints) {
    const std::vector<std::int32_t> angles = turnAngles(17, 5, 3, false);
    const GltfDocument d =
        ringDocument(ringSettings(RingModel::Classic, 12), angles, 3, nullptr, {});
    ASSERT_EQ(d.skins.size(), 1U);
    // Two joints for each of the 12 tetrahedra.
    ASSERT_EQ(d.skins[0].joints.size(), 24U);
    ASSERT_EQ(d.meshes.size(), 1U);
    std::size_t corners = 0;
    for (const GltfPrimitive& p : d.meshes[0].primitives) {
        ASSERT_EQ(p.joints.size(), p.positions.size());
        for (std::size_t i = 0; i < p.positions.size(); ++i) {
            // A corner's joint number counts within the skin's own list, which in turn gives the
            // node's number in the document.
            const GltfNode& joint =
                d.nodes[static_cast<std::size_t>(d.skins[0].joints[p.joints[i]])];
            ASSERT_TRUE(joint.translation);
            EXPECT_EQ(*joint.translation, p.positions[i]);
            // The inverse bind matrix takes the joint's resting place back to the origin. glTF
            // stores matrices by columns, so element 12 is the shift along x.
            const GltfMatrix& unbind = d.skins[0].inverseBind[p.joints[i]];
            EXPECT_EQ(unbind[12], -p.positions[i][0]);
        }
        corners += p.positions.size();
    }
    // 12 tetrahedra have 48 faces, and each face keeps three corners of its own rather than
    // sharing them.
    EXPECT_EQ(corners, 48U * 3);
    ASSERT_TRUE(d.animation);
    EXPECT_EQ(d.animation->name, "Drehung");
    EXPECT_EQ(d.animation->times.size(), 5U); // 15 degrees: a part of a turn
}

// A face's picture lies on it as on the paper net: its corners' places in
// the picture, over the picture's size. An unused picture is left out.
TEST(RingGltf, PicturedFacesCarryTheirCornersInThePictureAsTexcoords) {
    ScenePictures pictures;
    pictures.images = {QImage(40, 20, QImage::Format_RGB32), QImage(30, 60, QImage::Format_RGB32)};
    const std::array<PicturePoint, 3> corners{{{3, 6}, {30, 12}, {15, 54}}};
    // Faces are numbered through the ring, four to a link: 1 is on link 0, and 6 is on link 1.
    // Both show the picture at index 1.
    pictures.faces.faces[1] = {1, corners};
    pictures.faces.faces[6] = {1, corners};
    const std::vector<std::string> textures{"first", "second"};
    const std::vector<std::int32_t> pose{0};
    const GltfDocument d =
        ringDocument(ringSettings(RingModel::Rigid, 6), pose, 1, &pictures, textures);
    ASSERT_EQ(d.textures.size(), 1U);
    EXPECT_EQ(d.textures[0].png, "second");
    ASSERT_EQ(d.materials.size(), 2U);
    // With the first picture left out, the second moves up to texture 0, while its material's name
    // still counts from the list as given.
    EXPECT_EQ(d.materials[1].texture, 0);
    EXPECT_EQ(d.materials[1].name, "Bild 2");
    EXPECT_FALSE(d.animation);
    for (const std::size_t link : {0U, 1U}) {
        SCOPED_TRACE(link);
        const std::vector<GltfPrimitive>& primitives = d.meshes[link].primitives;
        ASSERT_EQ(primitives.size(), 2U);
        EXPECT_EQ(primitives[0].material, 0);
        // The three faces without a picture share one primitive, 3 x 3 corners; the pictured face
        // needs a second for its own material.
        EXPECT_EQ(primitives[0].positions.size(), 9U);
        EXPECT_TRUE(primitives[0].texcoords.empty());
        EXPECT_EQ(primitives[1].material, 1);
        // The picture is 30 x 60: (3, 6) gives 3/30 and 6/60, (30, 12) gives 1 and 0.2, (15, 54)
        // gives 0.5 and 0.9.
        const std::vector<GltfVec2> expected{{0.1F, 0.1F}, {1.0F, 0.2F}, {0.5F, 0.9F}};
        EXPECT_EQ(primitives[1].texcoords, expected);
    }
}

// The stop is set before the call, and the document must come back empty, not partly filled.
TEST(RingGltf, AStopEndsWithNothing) {
    const std::atomic<bool> stop{true};
    const std::vector<std::int32_t> angles = turnAngles(0, 360, 1, false);
    const GltfDocument d =
        ringDocument(ringSettings(RingModel::Rigid, 22), angles, 1, nullptr, {}, {}, &stop);
    EXPECT_TRUE(d.nodes.empty());
    EXPECT_FALSE(d.animation);
}

} // namespace
} // namespace kaleido
