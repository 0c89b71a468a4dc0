#pragma once
// A glTF 2.0 scene as plain values, the few parts the exporter uses: meshes
// of loose triangles (flat, so no normals are shared across an edge), plain
// or textured materials, nodes moved by translation and rotation, joints of
// a skin that carry one vertex each, and one animation whose channels share
// their key times. Units and axes are glTF's (metres, +Y up); the encoder
// (glbwriter.h) only lays it out. Plain C++.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kaleido {

using GltfVec2 = std::array<float, 2>;
using GltfVec3 = std::array<float, 3>;
using GltfQuaternion = std::array<float, 4>; // x, y, z, w; of unit length
using GltfMatrix = std::array<float, 16>;    // column by column

struct GltfMaterial {
    std::string name;
    std::array<double, 4> baseColour{1.0, 1.0, 1.0, 1.0}; // linear RGBA
    std::int32_t texture = -1;                            // index into textures; -1: none
};

struct GltfTexture {
    std::string png; // the bytes of a PNG file
};

struct GltfPrimitive {
    std::int32_t material = 0;
    // Three a triangle, counter-clockwise seen from its front; never empty.
    std::vector<GltfVec3> positions;
    std::vector<GltfVec2> texcoords;  // none, or one a position (0, 0: the picture's top left)
    std::vector<std::uint8_t> joints; // none, or one a position, with a weight of 1
};

struct GltfMesh {
    std::string name;
    std::vector<GltfPrimitive> primitives; // never empty
};

struct GltfNode {
    std::string name;
    std::int32_t mesh = -1;
    std::int32_t skin = -1;
    std::optional<GltfVec3> translation;
    std::optional<GltfQuaternion> rotation;
    std::vector<std::int32_t> children;
};

struct GltfSkin {
    std::int32_t skeleton = -1;
    std::vector<std::int32_t> joints;
    std::vector<GltfMatrix> inverseBind; // one a joint
};

enum class GltfPath { Translation, Rotation };

struct GltfChannel {
    std::int32_t node = 0;
    GltfPath path = GltfPath::Translation;
    std::vector<float> values; // 3 (translation) or 4 (rotation) a key time
};

// Linear keys; the times strictly increasing from 0, in seconds.
struct GltfAnimation {
    std::string name;
    std::vector<float> times;
    std::vector<GltfChannel> channels;
};

struct GltfDocument {
    std::string generator;
    std::vector<GltfMaterial> materials;
    std::vector<GltfTexture> textures;
    std::vector<GltfMesh> meshes;
    std::vector<GltfNode> nodes;
    std::vector<GltfSkin> skins;
    std::vector<std::int32_t> sceneNodes; // the roots
    std::optional<GltfAnimation> animation;
};

} // namespace kaleido
