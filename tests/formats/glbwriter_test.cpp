/*
 * Encodes a small glTF scene and takes the GLB bytes apart again, so the container and the data
 * inside are checked without the writer's own help. One fixture feeds all tests but the last: a
 * skinned triangle with a picture and an animation. The reader splits the bytes into parsed JSON
 * and the binary chunk. Tests then follow the indices in the JSON, from accessor to buffer view to
 * byte offset, and compare the words found there with the fixture's values.
 */
#include "glbwriter.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <cstring>
#include <string>

namespace kaleido {
namespace {

// Reads four bytes as a little-endian number on a host of either byte order, starting with the
// highest: 02 00 00 00 gives 2. The cast keeps a byte of 0x80 or more from being sign-extended
// over the others. Four bytes must exist from the given offset.
std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t w = 0;
    for (int i = 3; i >= 0; --i) {
        w = (w << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return w;
}

struct Glb {
    QJsonObject json;
    std::string jsonText;
    std::string bin;
};

// The chunks of a GLB, checked as every reader reads them.
Glb readGlb(const std::string& bytes) {
    Glb glb;
    EXPECT_GE(bytes.size(), 20U);
    EXPECT_EQ(bytes.substr(0, 4), "glTF");
    EXPECT_EQ(wordAt(bytes, 4), 2U);
    EXPECT_EQ(wordAt(bytes, 8), bytes.size());
    // The header takes 12 bytes; then comes the JSON chunk's length at 12, its type at 16 and its
    // text from 20.
    const std::uint32_t jsonLength = wordAt(bytes, 12);
    EXPECT_EQ(jsonLength % 4, 0U);
    EXPECT_EQ(bytes.substr(16, 4), "JSON");
    // Any padding stays in the text, so that a test can look at it; the parser skips it as white
    // space.
    glb.jsonText = bytes.substr(20, jsonLength);
    QJsonParseError error{};
    glb.json = QJsonDocument::fromJson(QByteArray::fromStdString(glb.jsonText), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    const std::size_t binAt = 20 + jsonLength;
    // The binary chunk is optional. Without one the JSON must end the file, and bin stays empty.
    if (binAt < bytes.size()) {
        const std::uint32_t binLength = wordAt(bytes, binAt);
        EXPECT_EQ(binLength % 4, 0U);
        // Compared with a length, since the chunk type ends in a zero byte that a C string
        // comparison would not look at.
        EXPECT_EQ(std::memcmp(bytes.data() + binAt + 4, "BIN\0", 4), 0);
        glb.bin = bytes.substr(binAt + 8, binLength);
        // Nothing may follow the binary chunk.
        EXPECT_EQ(binAt + 8 + binLength, bytes.size());
    }
    return glb;
}

// Builds the scene the tests know by number: node 0 carries the mesh and the skin, node 1 is the
// parent of nodes 2 and 3, and those two are the skin's joints. Changing the order of nodes or
// vertices shifts the indices and offsets that the tests expect.
GltfDocument oneTriangle() {
    GltfDocument d;
    d.generator = "test";
    d.materials.push_back({"plain", {0.5, 0.5, 1.0, 1.0}, -1});
    d.materials.push_back({"picture", {1.0, 1.0, 1.0, 1.0}, 0});
    d.textures.push_back({"abcde"}); // five bytes: what follows must be padded
    GltfPrimitive p;
    p.material = 1;
    p.positions = {{0.1F, -2.0F, 3.0F}, {1.0F, 0.25F, -0.5F}, {-7.0F, 0.0F, 1e-3F}};
    p.texcoords = {{0.0F, 0.0F}, {1.0F, 0.0F}, {0.0F, 1.0F}};
    // One joint for each vertex, counted within the skin's list and not among the nodes: 0 is node
    // 2, 1 is node 3.
    p.joints = {0, 1, 1};
    d.meshes.push_back({"m", {p}});
    d.nodes.push_back({"skinned", 0, 0, std::nullopt, std::nullopt, {}});
    d.nodes.push_back({"root", -1, -1, std::nullopt, std::nullopt, {2, 3}});
    d.nodes.push_back({"a", -1, -1, GltfVec3{0.1F, 0.2F, 0.3F}, std::nullopt, {}});
    d.nodes.push_back({"b", -1, -1, std::nullopt, GltfQuaternion{0.0F, 0.0F, 0.0F, 1.0F}, {}});
    GltfMatrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    d.skins.push_back({1, {2, 3}, {identity, identity}});
    d.sceneNodes = {0, 1};
    // Three key times need three values per channel: 9 floats for the translation, 12 for the
    // rotation's quaternions.
    d.animation = GltfAnimation{"turn",
                                {0.0F, 0.01F, 0.02F},
                                {{2, GltfPath::Translation, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
                                 {3, GltfPath::Rotation, {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}}}};
    return d;
}

TEST(GlbWriter, ChunksAndEveryViewAreFourByteAlignedAndTheJsonPaddedWithSpaces) {
    const std::string bytes = encodeGlb(oneTriangle());
    const Glb glb = readGlb(bytes);
    // The object, then at most three spaces.
    EXPECT_LT(glb.jsonText.size() - (glb.jsonText.rfind('}') + 1), 4U);
    EXPECT_EQ(glb.jsonText.find_first_not_of(' ', glb.jsonText.rfind('}') + 1), std::string::npos);
    const QJsonArray views = glb.json["bufferViews"].toArray();
    // With no views the loop below would pass without having checked anything.
    ASSERT_FALSE(views.isEmpty());
    for (const QJsonValue& v : views) {
        const auto offset = static_cast<std::size_t>(v.toObject()["byteOffset"].toInteger());
        EXPECT_EQ(offset % 4, 0U);
        EXPECT_LE(offset + static_cast<std::size_t>(v.toObject()["byteLength"].toInteger()),
                  glb.bin.size());
    }
    // The declared length must match the chunk to the byte, padding included.
    EXPECT_EQ(glb.json["buffers"].toArray()[0].toObject()["byteLength"].toInteger(),
              static_cast<qint64>(glb.bin.size()));
    // The five bytes of the picture are followed by zeros up to 4.
    const QJsonObject image =
        views[glb.json["images"].toArray()[0].toObject()["bufferView"].toInt()].toObject();
    const auto imageAt = static_cast<std::size_t>(image["byteOffset"].toInteger());
    EXPECT_EQ(glb.bin.substr(imageAt, 5), "abcde");
    // The view's length leaves the padding out, or the zeros would count as part of the picture.
    // The five bytes take up eight when another view follows.
    EXPECT_EQ(image["byteLength"].toInt(), 5);
}

// Follows the primitive's POSITION index to its accessor and on to the view. The bounds are taken
// per component over the three vertices: x runs from -7 to 1, y from -2 to 0.25, z from -0.5 to 3,
// so no single vertex supplies a whole bound.
TEST(GlbWriter, PositionsAreLittleEndianFloatsBoundedByThemselvesExactly) {
    const Glb glb = readGlb(encodeGlb(oneTriangle()));
    const QJsonObject primitive =
        glb.json["meshes"].toArray()[0].toObject()["primitives"].toArray()[0].toObject();
    const QJsonObject accessor =
        glb.json["accessors"]
            .toArray()[primitive["attributes"].toObject()["POSITION"].toInt()]
            .toObject();
    EXPECT_EQ(accessor["componentType"].toInt(), 5126);
    EXPECT_EQ(accessor["type"].toString(), QStringLiteral("VEC3"));
    EXPECT_EQ(accessor["count"].toInt(), 3);
    // Read back as doubles, the bounds are the very floats.
    const QJsonArray min = accessor["min"].toArray();
    const QJsonArray max = accessor["max"].toArray();
    EXPECT_EQ(min[0].toDouble(), static_cast<double>(-7.0F));
    EXPECT_EQ(min[1].toDouble(), static_cast<double>(-2.0F));
    EXPECT_EQ(min[2].toDouble(), static_cast<double>(-0.5F));
    EXPECT_EQ(max[0].toDouble(), static_cast<double>(1.0F));
    EXPECT_EQ(max[1].toDouble(), static_cast<double>(0.25F));
    EXPECT_EQ(max[2].toDouble(), static_cast<double>(3.0F));
    const QJsonObject view =
        glb.json["bufferViews"].toArray()[accessor["bufferView"].toInt()].toObject();
    const auto at = static_cast<std::size_t>(view["byteOffset"].toInteger());
    EXPECT_EQ(view["target"].toInt(), 34962);
    // Comparing bit patterns allows no rounding: x of the first vertex sits at the view's start, y
    // four bytes on.
    EXPECT_EQ(wordAt(glb.bin, at), std::bit_cast<std::uint32_t>(0.1F));
    EXPECT_EQ(wordAt(glb.bin, at + 4), std::bit_cast<std::uint32_t>(-2.0F));
}

TEST(GlbWriter, JointsAreTheFirstOfFourWithAWeightOfOne) {
    const Glb glb = readGlb(encodeGlb(oneTriangle()));
    const QJsonObject attributes = glb.json["meshes"]
                                       .toArray()[0]
                                       .toObject()["primitives"]
                                       .toArray()[0]
                                       .toObject()["attributes"]
                                       .toObject();
    const QJsonArray accessors = glb.json["accessors"].toArray();
    const QJsonObject joints = accessors[attributes["JOINTS_0"].toInt()].toObject();
    const QJsonObject weights = accessors[attributes["WEIGHTS_0"].toInt()].toObject();
    EXPECT_EQ(joints["componentType"].toInt(), 5121);
    EXPECT_EQ(joints["type"].toString(), QStringLiteral("VEC4"));
    // Goes from an accessor to the start of its view. An offset of the accessor's own is not
    // added, so the sums below need data that begins where the view does.
    const auto viewAt = [&](const QJsonObject& a) {
        return static_cast<std::size_t>(glb.json["bufferViews"]
                                            .toArray()[a["bufferView"].toInt()]
                                            .toObject()["byteOffset"]
                                            .toInteger());
    };
    // Each vertex has four joint indices of one byte, so the second vertex starts at byte 4. Read
    // as one word, 1 also proves the other three indices zero.
    EXPECT_EQ(wordAt(glb.bin, viewAt(joints) + 4), 1U); // the second vertex: joint 1, 0, 0, 0
    // Four float weights make 16 bytes per vertex: byte 16 is the second vertex's first weight,
    // byte 20 its second, which must be zero.
    EXPECT_EQ(wordAt(glb.bin, viewAt(weights) + 16), std::bit_cast<std::uint32_t>(1.0F));
    EXPECT_EQ(wordAt(glb.bin, viewAt(weights) + 20), 0U);
}

TEST(GlbWriter, TheAnimationSharesItsKeyTimesWithBoundsAcrossItsChannels) {
    const Glb glb = readGlb(encodeGlb(oneTriangle()));
    const QJsonObject animation = glb.json["animations"].toArray()[0].toObject();
    EXPECT_EQ(animation["name"].toString(), QStringLiteral("turn"));
    const QJsonArray samplers = animation["samplers"].toArray();
    ASSERT_EQ(samplers.size(), 2);
    // Equal accessor indices mean the times are stored once, not merely that two copies agree.
    EXPECT_EQ(samplers[0].toObject()["input"], samplers[1].toObject()["input"]);
    const QJsonObject times =
        glb.json["accessors"].toArray()[samplers[0].toObject()["input"].toInt()].toObject();
    EXPECT_EQ(times["min"].toArray()[0].toDouble(), 0.0);
    // The bound is the float nearest to 0.02 widened to a double, which differs from the double
    // 0.02.
    EXPECT_EQ(times["max"].toArray()[0].toDouble(), static_cast<double>(0.02F));
    const QJsonArray channels = animation["channels"].toArray();
    EXPECT_EQ(channels[1].toObject()["target"].toObject()["path"].toString(),
              QStringLiteral("rotation"));
    EXPECT_EQ(channels[1].toObject()["target"].toObject()["node"].toInt(), 3);
    // The output's type follows the channel's path: a rotation is read as four components per key.
    EXPECT_EQ(glb.json["accessors"]
                  .toArray()[samplers[1].toObject()["output"].toInt()]
                  .toObject()["type"]
                  .toString(),
              QStringLiteral("VEC4"));
}

// A glTF list may be left out but must not be empty, so the keys themselves have to be absent.
TEST(GlbWriter, AnEmptySceneHasNoBinaryChunkAndNoEmptyLists) {
    GltfDocument d;
    d.nodes.push_back({"nothing", -1, -1, std::nullopt, std::nullopt, {}});
    d.sceneNodes = {0};
    const std::string bytes = encodeGlb(d);
    const Glb glb = readGlb(bytes);
    EXPECT_TRUE(glb.bin.empty());
    // 12 bytes of header and 8 before the JSON are all that is added; even an empty binary chunk
    // would add 8 more.
    EXPECT_EQ(bytes.size(), 20 + glb.jsonText.size());
    for (const char* list : {"meshes", "materials", "accessors", "bufferViews", "buffers"}) {
        EXPECT_FALSE(glb.json.contains(QLatin1String(list))) << list;
    }
}

} // namespace
} // namespace kaleido
