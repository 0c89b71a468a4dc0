/*
 * Checks the two printable exports, 3MF and binary STL, on a fixture small enough to count by
 * hand. twoLinks() builds the meshes, linksTo3mf() and linksToStl() turn them into bytes, and the
 * tests look into those bytes. The 3MF is unzipped in memory by entries() and its XML searched as
 * text, while the STL is read at fixed offsets. The last test gives both writers a coordinate that
 * is not finite and expects no result.
 */
#include "printmesh.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace kaleido {
namespace {

// Two links: a tetrahedron each, the second further along x.
std::vector<Mesh> twoLinks() {
    Mesh m;
    m.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    // Corners run counterclockwise seen from outside, so (b - a) x (c - a) points outwards; the
    // STL test relies on this for its normal.
    m.triangles = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    Mesh n = m;
    for (Vec3& p : n.vertices) {
        p.x += 20.5;
    }
    return {m, n};
}

// The entries of a zip held in memory, by name.
std::map<std::string, std::string> entries(const std::string& bytes) {
    std::map<std::string, std::string> out;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller, so bytes must outlive the archive, as it does here.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        // A failed open does not take over the source; after a successful one zip_close() releases
        // it.
        zip_source_free(source);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        out[st.name] = data;
    }
    zip_close(archive);
    return out;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST(Print3mf, IsAPackageOfOneModelObjectPerLinkInMillimetres) {
    std::string error;
    const auto bytes = linksTo3mf(twoLinks(), error);
    ASSERT_TRUE(bytes) << error;
    const auto files = entries(*bytes);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_NE(files.at("[Content_Types].xml")
                  .find("application/vnd.ms-package.3dmanufacturing-3dmodel+xml"),
              std::string::npos);
    EXPECT_NE(files.at("_rels/.rels").find("Target=\"/3D/3dmodel.model\""), std::string::npos);
    const std::string& model = files.at("3D/3dmodel.model");
    EXPECT_EQ(model, modelXml(twoLinks()));
    EXPECT_NE(model.find("unit=\"millimeter\""), std::string::npos);
    EXPECT_NE(model.find("xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\""),
              std::string::npos);
    EXPECT_NE(model.find("<object id=\"1\" name=\"Glied 1\" type=\"model\">"), std::string::npos);
    EXPECT_NE(model.find("<object id=\"2\" name=\"Glied 2\" type=\"model\">"), std::string::npos);
    EXPECT_EQ(occurrences(model, "<vertex "), 8u);
    // The trailing space keeps the enclosing triangles element out of the count.
    EXPECT_EQ(occurrences(model, "<triangle "), 8u);
    // Corner (0, 0, 10) of the first link, moved by 20.5 in x and written with four decimals.
    EXPECT_NE(model.find("<vertex x=\"20.5000\" y=\"0.0000\" z=\"10.0000\"/>"), std::string::npos);
    EXPECT_NE(model.find("<item objectid=\"2\"/>"), std::string::npos);
    // The same bytes every time: no clock, no time zone in the zip.
    EXPECT_EQ(*linksTo3mf(twoLinks(), error), *bytes);
}

TEST(PrintStl, HoldsEveryTriangleWithItsOutwardNormal) {
    std::string error;
    const auto bytes = linksToStl(twoLinks(), error);
    ASSERT_TRUE(bytes) << error;
    // An 80-byte header and a 4-byte count, then twelve floats and a 2-byte attribute per
    // triangle: 84 + 8 x 50 = 484.
    ASSERT_EQ(bytes->size(), 84u + 50u * 8u);
    EXPECT_NE(bytes->compare(0, 5, "solid"), 0); // else readers take it for text
    std::uint32_t count = 0;
    std::memcpy(&count, bytes->data() + 80, 4);
    EXPECT_EQ(count, 8u);
    // The first triangle (0 2 1) faces -z.
    float normal[3];
    // The edges give (0, 10, 0) x (10, 0, 0) = (0, 0, -100), so the unit normal is (0, 0, -1).
    std::memcpy(normal, bytes->data() + 84, sizeof normal);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], -1.0f);
}

TEST(PrintFormats, RefuseMeasuresThatAreNotNumbers) {
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        auto links = twoLinks();
        // Spoils the second link, so a check that looked at the first one alone would fail here.
        links[1].vertices[2].y = bad;
        std::string error;
        EXPECT_FALSE(linksTo3mf(links, error));
        EXPECT_EQ(error, "the ring's measures are not finite numbers");
        EXPECT_FALSE(linksToStl(links, error));
    }
}

} // namespace
} // namespace kaleido
