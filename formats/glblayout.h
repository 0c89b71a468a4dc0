#pragma once
// The binary chunk of a .glb laid out: its views and accessors as they come,
// little-endian and 4-byte aligned, and where each part of a document went.
// Plain C++.

#include "gltfdocument.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido::glb {

inline constexpr std::uint32_t GlbMagic = 0x46546C67; // "glTF"
inline constexpr std::uint32_t GlbVersion = 2;
inline constexpr std::uint32_t JsonChunkType = 0x4E4F534A; // "JSON"
inline constexpr std::uint32_t BinChunkType = 0x004E4942;  // "BIN\0"
inline constexpr std::size_t Alignment = 4;

inline constexpr std::int32_t UnsignedByte = 5121;
inline constexpr std::int32_t Float = 5126;
inline constexpr std::int32_t ArrayBuffer = 34962;
inline constexpr std::int32_t Linear = 9729;
inline constexpr std::int32_t LinearMipmapLinear = 9987;
inline constexpr std::int32_t ClampToEdge = 33071;

inline void appendWord(std::string& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((word >> shift) & 0xFFu);
    }
}

inline void padTo(std::string& out, char fill) {
    while (out.size() % Alignment != 0) {
        out += fill;
    }
}

struct BufferView {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool vertexData = false;
};

struct Accessor {
    std::int32_t view = 0;
    std::int32_t componentType = Float;
    std::int64_t count = 0;
    std::string_view type;
    std::vector<double> min; // only where the format asks for them
    std::vector<double> max;
};

// The binary chunk and the views and accessors into it, laid out as they come.
class BinaryLayout {
public:
    std::int32_t addView(std::string_view bytes, bool vertexData) {
        padTo(m_bytes, '\0');
        m_views.push_back({m_bytes.size(), bytes.size(), vertexData});
        m_bytes.append(bytes);
        return static_cast<std::int32_t>(m_views.size() - 1);
    }

    // Floats in groups of `width`; with bounds, the least and greatest of
    // each component, as the floats they are.
    std::int32_t addFloats(std::span<const float> values, std::size_t width, std::string_view type,
                           bool vertexData, bool bounds) {
        std::string bytes;
        bytes.reserve(values.size() * sizeof(float));
        for (const float v : values) {
            appendWord(bytes, std::bit_cast<std::uint32_t>(v));
        }
        Accessor accessor;
        accessor.view = addView(bytes, vertexData);
        accessor.count = static_cast<std::int64_t>(values.size() / width);
        accessor.type = type;
        if (bounds) {
            accessor.min.assign(width, 0.0);
            accessor.max.assign(width, 0.0);
            for (std::size_t c = 0; c < width; ++c) {
                float low = values[c];
                float high = values[c];
                for (std::size_t i = c; i < values.size(); i += width) {
                    low = std::min(low, values[i]);
                    high = std::max(high, values[i]);
                }
                accessor.min[c] = low;
                accessor.max[c] = high;
            }
        }
        return addAccessor(std::move(accessor));
    }

    // One joint a vertex, as the first of four (the others unused).
    std::int32_t addJoints(std::span<const std::uint8_t> joints) {
        std::string bytes(joints.size() * 4, '\0');
        for (std::size_t i = 0; i < joints.size(); ++i) {
            bytes[i * 4] = static_cast<char>(joints[i]);
        }
        Accessor accessor;
        accessor.view = addView(bytes, true);
        accessor.componentType = UnsignedByte;
        accessor.count = static_cast<std::int64_t>(joints.size());
        accessor.type = "VEC4";
        return addAccessor(std::move(accessor));
    }

    std::int32_t addAccessor(Accessor accessor) {
        m_accessors.push_back(std::move(accessor));
        return static_cast<std::int32_t>(m_accessors.size() - 1);
    }

    std::string& padded() {
        padTo(m_bytes, '\0');
        return m_bytes;
    }
    const std::vector<BufferView>& views() const { return m_views; }
    const std::vector<Accessor>& accessors() const { return m_accessors; }

private:
    std::string m_bytes;
    std::vector<BufferView> m_views;
    std::vector<Accessor> m_accessors;
};

struct PrimitiveAccessors {
    std::int32_t positions = -1;
    std::int32_t texcoords = -1;
    std::int32_t joints = -1;
    std::int32_t weights = -1;
};

struct Laid {
    std::vector<std::vector<PrimitiveAccessors>> meshes;
    std::vector<std::int32_t> inverseBind;
    std::vector<std::int32_t> images;
    std::int32_t times = -1;
    std::vector<std::int32_t> channels;
};

// Lays every buffer of the document into `bin`, in the order the JSON names them.
Laid layOut(const GltfDocument& d, BinaryLayout& bin);

} // namespace kaleido::glb
