#pragma once
// What a slicer asks of a mesh: every edge in exactly two triangles, once
// each way round (closed, manifold, consistently wound), and every shell
// enclosing a positive volume (wound outwards).

#include "solid.h"

#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace kaleido::test {

// Empty when the mesh passes, else what is wrong first.
inline std::string meshProblem(const Mesh& mesh) {
    std::map<std::pair<std::int32_t, std::int32_t>, int> edges;
    const auto n = static_cast<std::int32_t>(mesh.vertices.size());
    for (const auto& t : mesh.triangles) {
        for (int i = 0; i < 3; ++i) {
            const std::int32_t a = t[static_cast<std::size_t>(i)];
            const std::int32_t b = t[static_cast<std::size_t>((i + 1) % 3)];
            if (a < 0 || a >= n || a == b) {
                return "a triangle with a bad or repeated vertex";
            }
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, uses] : edges) {
        if (uses != 1) {
            return "an edge used twice the same way round";
        }
        if (!edges.contains({edge.second, edge.first})) {
            return "an open edge";
        }
    }
    // Shells: vertices joined by triangles.
    std::vector<std::int32_t> root(static_cast<std::size_t>(n));
    std::iota(root.begin(), root.end(), 0);
    const auto find = [&](std::int32_t v) {
        while (root[static_cast<std::size_t>(v)] != v) {
            v = root[static_cast<std::size_t>(v)] =
                root[static_cast<std::size_t>(root[static_cast<std::size_t>(v)])];
        }
        return v;
    };
    for (const auto& t : mesh.triangles) {
        root[static_cast<std::size_t>(find(t[1]))] = find(t[0]);
        root[static_cast<std::size_t>(find(t[2]))] = find(t[0]);
    }
    std::map<std::int32_t, double> volume;
    for (const auto& t : mesh.triangles) {
        const Vec3 a = mesh.vertices[static_cast<std::size_t>(t[0])];
        const Vec3 b = mesh.vertices[static_cast<std::size_t>(t[1])];
        const Vec3 c = mesh.vertices[static_cast<std::size_t>(t[2])];
        volume[find(t[0])] += dot(a, cross(b, c)) / 6;
    }
    for (const auto& [shell, v] : volume) {
        if (!(v > 1e-3)) {
            return "a shell of volume " + std::to_string(v) + " mm³";
        }
    }
    return {};
}

} // namespace kaleido::test
