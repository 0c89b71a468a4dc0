/*
 * Walks a document once, appending its numbers and pictures to the binary chunk, and returns the
 * index each part got, in document order, so the JSON can refer to them.
 */
#include "glblayout.h"

namespace kaleido::glb {
namespace {

// Views the arrays as one run of floats without copying, so the vector must outlive the span: two
// positions give six floats.
template <std::size_t N> std::span<const float> flat(const std::vector<std::array<float, N>>& v) {
    return {v.empty() ? nullptr : v.front().data(), v.size() * N};
}

} // namespace

Laid layOut(const GltfDocument& d, BinaryLayout& bin) {
    Laid laid;
    for (const GltfMesh& mesh : d.meshes) {
        std::vector<PrimitiveAccessors>& out = laid.meshes.emplace_back();
        for (const GltfPrimitive& p : mesh.primitives) {
            PrimitiveAccessors a;
            // glTF requires bounds for positions, and they start from the first one, so the list
            // must not be empty.
            a.positions = bin.addFloats(flat(p.positions), 3, "VEC3", true, true);
            if (!p.texcoords.empty()) {
                a.texcoords = bin.addFloats(flat(p.texcoords), 2, "VEC2", true, false);
            }
            if (!p.joints.empty()) {
                a.joints = bin.addJoints(p.joints);
                // Each vertex weighs 1, 0, 0, 0, as addJoints puts its one joint first of four.
                std::vector<float> weights(p.joints.size() * 4, 0.0F);
                for (std::size_t i = 0; i < p.joints.size(); ++i) {
                    weights[i * 4] = 1.0F;
                }
                a.weights = bin.addFloats(weights, 4, "VEC4", true, false);
            }
            out.push_back(a);
        }
    }
    for (const GltfSkin& skin : d.skins) {
        laid.inverseBind.push_back(bin.addFloats(flat(skin.inverseBind), 16, "MAT4", false, false));
    }
    for (const GltfTexture& texture : d.textures) {
        // Pictures get a bare view, so these are view indices, not accessor indices.
        laid.images.push_back(bin.addView(texture.png, false));
    }
    if (d.animation) {
        laid.times = bin.addFloats(d.animation->times, 1, "SCALAR", false, true);
        for (const GltfChannel& c : d.animation->channels) {
            const bool rotation = c.path == GltfPath::Rotation;
            laid.channels.push_back(bin.addFloats(c.values, rotation ? 4 : 3,
                                                  rotation ? "VEC4" : "VEC3", false, false));
        }
    }
    return laid;
}

} // namespace kaleido::glb
