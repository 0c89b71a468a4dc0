/*
 * Turns a document into the bytes of a .glb. encodeGlb first lets layOut fill the binary chunk,
 * because the JSON has to quote the indices, offsets and lengths that come out of it. documentJson
 * then runs one writer per top-level list, each adding its key to the same open JsonWriter object
 * or nothing at all when its list is empty. The header and chunks are put together last, once both
 * lengths are final.
 */
#include "glbwriter.h"

#include "glblayout.h"
#include "jsonwriter.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace kaleido {
namespace {

using namespace glb;

void floats(JsonWriter& j, std::span<const float> values) {
    j.beginArray();
    for (const float v : values) {
        j.value(static_cast<double>(v)); // exactly the float
    }
    j.endArray();
}

void doubles(JsonWriter& j, std::span<const double> values) {
    j.beginArray();
    for (const double v : values) {
        j.value(v);
    }
    j.endArray();
}

void indices(JsonWriter& j, std::span<const std::int32_t> values) {
    j.beginArray();
    for (const std::int32_t v : values) {
        j.value(v);
    }
    j.endArray();
}

// Nodes are written in document order, since skins, channels, children and the scene refer to them
// by position.
void writeNodes(JsonWriter& j, const GltfDocument& d) {
    if (d.nodes.empty()) {
        return; // glTF allows no empty lists
    }
    j.key("nodes");
    j.beginArray();
    for (const GltfNode& n : d.nodes) {
        // With the writer's default layout the first item stays on the line of its bracket, and
        // only the later ones start a new line.
        j.lineBreak();
        j.beginObject();
        j.key("name");
        j.string(n.name);
        // 0 is a real index, so only negative values mean that there is no mesh; the skin below
        // follows the same rule.
        if (n.mesh >= 0) {
            j.member("mesh", n.mesh);
        }
        if (n.skin >= 0) {
            j.member("skin", n.skin);
        }
        // A missing translation or rotation is left out, which glTF reads as none.
        if (n.translation) {
            j.key("translation");
            floats(j, *n.translation);
        }
        if (n.rotation) {
            j.key("rotation");
            floats(j, *n.rotation);
        }
        if (!n.children.empty()) {
            j.key("children");
            indices(j, n.children);
        }
        j.endObject();
    }
    j.endArray();
}

// Joins the document's names and materials with the accessor indices in `laid`. Both are walked by
// the same two positions, so `laid` must come from layOut on this same, unchanged document.
void writeMeshes(JsonWriter& j, const GltfDocument& d, const Laid& laid) {
    if (d.meshes.empty()) {
        return;
    }
    j.key("meshes");
    j.beginArray();
    for (std::size_t m = 0; m < d.meshes.size(); ++m) {
        j.lineBreak();
        j.beginObject();
        j.key("name");
        j.string(d.meshes[m].name);
        j.key("primitives");
        j.beginArray();
        for (std::size_t p = 0; p < d.meshes[m].primitives.size(); ++p) {
            const PrimitiveAccessors& a = laid.meshes[m][p];
            j.beginObject();
            j.key("attributes");
            j.beginObject();
            j.member("POSITION", a.positions);
            if (a.texcoords >= 0) {
                j.member("TEXCOORD_0", a.texcoords);
            }
            // layOut sets joints and weights together, so one test covers both; glTF wants the two
            // attributes as a pair.
            if (a.joints >= 0) {
                j.member("JOINTS_0", a.joints);
                j.member("WEIGHTS_0", a.weights);
            }
            j.endObject();
            // Written without a test, so it has to be an index into the document's materials, even
            // for a plain mesh.
            j.member("material", d.meshes[m].primitives[p].material);
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    j.endArray();
}

// Also writes the samplers, textures and images. Without materials these are left out too, as
// nothing else in the JSON refers to a texture.
void writeMaterials(JsonWriter& j, const GltfDocument& d, const Laid& laid) {
    if (d.materials.empty()) {
        return;
    }
    j.key("materials");
    j.beginArray();
    for (const GltfMaterial& m : d.materials) {
        j.lineBreak();
        j.beginObject();
        j.key("name");
        j.string(m.name);
        j.key("pbrMetallicRoughness");
        j.beginObject();
        j.key("baseColorFactor");
        doubles(j, m.baseColour);
        // The index is a position in the textures list below, which keeps the document's order.
        if (m.texture >= 0) {
            j.key("baseColorTexture");
            j.beginObject();
            j.member("index", m.texture);
            j.endObject();
        }
        // Paper and card, not metal.
        j.member("metallicFactor", 0.0);
        j.member("roughnessFactor", 1.0);
        j.endObject();
        j.endObject();
    }
    j.endArray();
    if (d.textures.empty()) {
        return;
    }
    // One sampler serves every texture, hence the fixed sampler 0 in each of them.
    j.key("samplers");
    j.beginArray();
    j.beginObject();
    j.member("magFilter", Linear);
    j.member("minFilter", LinearMipmapLinear);
    j.member("wrapS", ClampToEdge);
    j.member("wrapT", ClampToEdge);
    j.endObject();
    j.endArray();
    j.key("textures");
    j.beginArray();
    for (std::size_t t = 0; t < d.textures.size(); ++t) {
        j.beginObject();
        j.member("sampler", 0);
        // Texture t shows image t: layOut adds one image view per texture in the same order, so
        // texture 2 takes its picture from laid.images[2].
        j.member("source", static_cast<std::int32_t>(t));
        j.endObject();
    }
    j.endArray();
    j.key("images");
    j.beginArray();
    for (const std::int32_t view : laid.images) {
        j.beginObject();
        j.member("bufferView", view);
        j.key("mimeType");
        j.text("image/png");
        j.endObject();
    }
    j.endArray();
}

void writeSkins(JsonWriter& j, const GltfDocument& d, const Laid& laid) {
    if (d.skins.empty()) {
        return;
    }
    j.key("skins");
    j.beginArray();
    for (std::size_t s = 0; s < d.skins.size(); ++s) {
        j.beginObject();
        // One accessor holds all matrices of the skin, in the order of its joints, so the two
        // lists must match in length and order.
        j.member("inverseBindMatrices", laid.inverseBind[s]);
        // Written as it is, so the document must set it to a node; the default of -1 is no valid
        // index.
        j.member("skeleton", d.skins[s].skeleton);
        j.key("joints");
        indices(j, d.skins[s].joints);
        j.endObject();
    }
    j.endArray();
}

void writeAnimation(JsonWriter& j, const GltfDocument& d, const Laid& laid) {
    if (!d.animation) {
        return;
    }
    const GltfAnimation& a = *d.animation;
    j.key("animations");
    j.beginArray();
    j.beginObject();
    j.key("name");
    j.string(a.name);
    j.key("samplers");
    j.beginArray();
    // One sampler per channel, all reading the same key times; only the output differs.
    for (const std::int32_t output : laid.channels) {
        j.lineBreak();
        j.beginObject();
        j.member("input", laid.times);
        j.member("output", output);
        j.key("interpolation");
        j.text("LINEAR");
        j.endObject();
    }
    j.endArray();
    j.key("channels");
    j.beginArray();
    for (std::size_t c = 0; c < a.channels.size(); ++c) {
        j.lineBreak();
        j.beginObject();
        // Sampler and channel share their position, because layOut adds one output accessor per
        // channel in order: channel 3 uses sampler 3, whose output is laid.channels[3].
        j.member("sampler", static_cast<std::int32_t>(c));
        j.key("target");
        j.beginObject();
        j.member("node", a.channels[c].node);
        j.key("path");
        j.text(a.channels[c].path == GltfPath::Rotation ? "rotation" : "translation");
        j.endObject();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    j.endArray();
}

// Describes the chunk from the inside out: accessors point at views, views at the single buffer 0.
// The accessors made by layOut each have a view, so no views means no accessors either, and all
// three lists are left out.
void writeBuffers(JsonWriter& j, const BinaryLayout& bin, std::size_t binLength) {
    if (bin.views().empty()) {
        return;
    }
    j.key("accessors");
    j.beginArray();
    for (const Accessor& a : bin.accessors()) {
        j.lineBreak();
        j.beginObject();
        j.member("bufferView", a.view);
        j.member("componentType", a.componentType);
        j.member("count", a.count);
        j.key("type");
        j.text(a.type);
        // Both bounds are filled together or not at all, so testing the least values is enough.
        if (!a.min.empty()) {
            j.key("min");
            doubles(j, a.min);
            j.key("max");
            doubles(j, a.max);
        }
        j.endObject();
    }
    j.endArray();
    j.key("bufferViews");
    j.beginArray();
    for (const BufferView& v : bin.views()) {
        j.lineBreak();
        j.beginObject();
        j.member("buffer", 0);
        j.member("byteOffset", static_cast<std::int64_t>(v.offset));
        j.member("byteLength", static_cast<std::int64_t>(v.length));
        // Only vertex attributes name a target; matrices, key times and pictures go without one.
        if (v.vertexData) {
            j.member("target", ArrayBuffer);
        }
        j.endObject();
    }
    j.endArray();
    j.key("buffers");
    j.beginArray();
    j.beginObject();
    // The padded length, the same number the chunk header carries, though the last view may end up
    // to three bytes earlier.
    j.member("byteLength", static_cast<std::int64_t>(binLength));
    j.endObject();
    j.endArray();
}

// Builds the whole JSON text. `binLength` must be the final, padded size of the chunk, as it is
// written out as the buffer's length.
std::string documentJson(const GltfDocument& d, const Laid& laid, const BinaryLayout& bin,
                         std::size_t binLength) {
    JsonWriter j;
    j.beginObject();
    j.key("asset");
    j.beginObject();
    j.key("version");
    j.text("2.0");
    j.key("generator");
    j.string(d.generator);
    j.endObject();
    j.member("scene", 0);
    j.key("scenes");
    j.beginArray();
    j.beginObject();
    // A scene without roots stays an empty object, since an empty list is not allowed.
    if (!d.sceneNodes.empty()) {
        j.key("nodes");
        indices(j, d.sceneNodes);
    }
    j.endObject();
    j.endArray();
    // A line break is only a pending mark until the next item is written. A writer that adds
    // nothing leaves it pending, so skipped lists cause no blank lines.
    j.lineBreak();
    writeNodes(j, d);
    j.lineBreak();
    writeMeshes(j, d, laid);
    j.lineBreak();
    writeMaterials(j, d, laid);
    j.lineBreak();
    writeSkins(j, d, laid);
    j.lineBreak();
    writeAnimation(j, d, laid);
    j.lineBreak();
    writeBuffers(j, bin, binLength);
    j.endObject();
    return j.take();
}

} // namespace

std::string encodeGlb(const GltfDocument& document) {
    BinaryLayout bin;
    const Laid laid = layOut(document, bin);
    // Pads the chunk in place, so this has to come before its size is read; nothing may be added
    // to `bin` afterwards.
    const std::string& binary = bin.padded();
    std::string json = documentJson(document, laid, bin, binary.size());
    // Spaces are valid after the JSON text, and the length in the chunk header counts them.
    padTo(json, ' ');
    constexpr std::size_t HeaderBytes = 12;
    constexpr std::size_t ChunkHeaderBytes = 8;
    // Both parts are padded by now. JSON of 98 bytes becomes 100, and with 40 binary bytes the
    // total is 12 + 8 + 100 + 8 + 40 = 168; without a binary chunk it is 120.
    const std::size_t total = HeaderBytes + ChunkHeaderBytes + json.size() +
                              (binary.empty() ? 0 : ChunkHeaderBytes + binary.size());
    std::string out;
    out.reserve(total);
    appendWord(out, GlbMagic);
    appendWord(out, GlbVersion);
    // The format stores lengths in 32 bits, so the whole file has to stay below 4 GiB.
    appendWord(out, static_cast<std::uint32_t>(total));
    appendWord(out, static_cast<std::uint32_t>(json.size()));
    appendWord(out, JsonChunkType);
    out += json;
    // The binary chunk comes second, after the JSON, and is dropped with its header when there is
    // nothing in it.
    if (!binary.empty()) {
        appendWord(out, static_cast<std::uint32_t>(binary.size()));
        appendWord(out, BinChunkType);
        out += binary;
    }
    return out;
}

} // namespace kaleido
