/*
 * Builds both print formats wholly in memory from the same meshes, after one shared check that all
 * coordinates are finite. The 3MF path renders the model XML, adds it with two fixed parts to a
 * zip held in a libzip buffer source, closes the archive and reads the buffer back. The STL path
 * appends fixed-size binary records to a string. Failures return nullopt with `error` set; the zip
 * path depends on libzip's ownership rules and on the order in which its locals are destroyed.
 */
#include "printmesh.h"

#include <zip.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kaleido {
namespace {

// Types are declared by file extension, so each part added to the package must end in one of the
// two listed here.
constexpr std::string_view ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/></Types>\n";

// The target is the model part's entry name with a leading slash; renaming the entry in linksTo3mf
// means changing it here as well.
constexpr std::string_view Relationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>\n";

// Leaves the model and resources elements open; modelXml closes both.
constexpr std::string_view ModelHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<model unit=\"millimeter\" xml:lang=\"de-DE\" "
    "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
    " <metadata name=\"Application\">Kaleidozyklus</metadata>\n <resources>\n";

// 1980-01-01 00:00, the zip's earliest date, for every entry: the same
// bytes on every system and in every time zone.
constexpr zip_uint16_t ZipDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t ZipTime = 0;

// Millimetres to a ten-thousandth, the same digits on every system.
void appendNumber(std::string& out, double value) {
    std::array<char, 40> text{};
    const double v = value == 0.0 ? 0.0 : value; // no "-0"
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, 4);
    std::string_view digits(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
    // A tiny negative value passes the zero test above but rounds to nothing: -0.00001 comes out
    // as "-0.0000", and its sign is dropped here.
    if (digits == "-0.0000") {
        digits = "0.0000";
    }
    out += digits;
}

void appendInteger(std::string& out, std::int64_t value) {
    std::array<char, 24> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

bool finite(const std::vector<Mesh>& links) {
    for (const Mesh& m : links) {
        for (const Vec3 p : m.vertices) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                return false;
            }
        }
    }
    return true;
}

// Used when an export gives up before the archive is closed: discarding frees the archive without
// writing its changes.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Gives back one reference; the source itself goes when the last one is returned.
struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// The bytes are not copied (the final 0 leaves them with the caller), and libzip reads them only
// in zip_close, so they must live until then.
bool addEntry(zip_t* archive, const char* name, std::string_view bytes) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) {
        return false;
    }
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
    // The archive owns the source only once the add has succeeded; after a failure it is still
    // ours to free.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 6) == 0 &&
           zip_file_set_dostime(archive, entry, ZipTime, ZipDate, 0) == 0;
}

// Shifting makes the byte order independent of the machine: 0x12345678 becomes 78 56 34 12.
void appendLittleEndian(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

// STL holds 32-bit floats, so the double is narrowed before its bits are taken.
void appendFloat(std::string& out, double value) {
    appendLittleEndian(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)));
}

} // namespace

// Object ids count from 1 in ring order, and the build section below repeats the same ids; the two
// loops must number alike.
std::string modelXml(const std::vector<Mesh>& links) {
    std::string xml(ModelHead);
    for (std::size_t i = 0; i < links.size(); ++i) {
        xml += "  <object id=\"";
        appendInteger(xml, static_cast<std::int64_t>(i + 1));
        xml += "\" name=\"Glied ";
        appendInteger(xml, static_cast<std::int64_t>(i + 1));
        xml += "\" type=\"model\">\n   <mesh>\n    <vertices>\n";
        for (const Vec3 p : links[i].vertices) {
            xml += "     <vertex x=\"";
            appendNumber(xml, p.x);
            xml += "\" y=\"";
            appendNumber(xml, p.y);
            xml += "\" z=\"";
            appendNumber(xml, p.z);
            xml += "\"/>\n";
        }
        xml += "    </vertices>\n    <triangles>\n";
        // Indices count from 0 within this link's own vertex list, so they go out unchanged and
        // need no offset from link to link.
        for (const auto& t : links[i].triangles) {
            xml += "     <triangle v1=\"";
            appendInteger(xml, t[0]);
            xml += "\" v2=\"";
            appendInteger(xml, t[1]);
            xml += "\" v3=\"";
            appendInteger(xml, t[2]);
            xml += "\"/>\n";
        }
        xml += "    </triangles>\n   </mesh>\n  </object>\n";
    }
    xml += " </resources>\n <build>\n";
    // Objects under resources are only definitions; an item here is what puts each one into the
    // print.
    for (std::size_t i = 0; i < links.size(); ++i) {
        xml += "  <item objectid=\"";
        appendInteger(xml, static_cast<std::int64_t>(i + 1));
        xml += "\"/>\n";
    }
    xml += " </build>\n</model>\n";
    return xml;
}

std::optional<std::string> linksTo3mf(const std::vector<Mesh>& links, std::string& error) {
    if (!finite(links)) {
        error = "the ring's measures are not finite numbers";
        return std::nullopt;
    }
    // Declared before the archive, so the text is still there when zip_close reads it, and also
    // when an early return discards the archive.
    const std::string model = modelXml(links);
    zip_error_t zipError;
    zip_error_init(&zipError);
    const std::unique_ptr<zip_source_t, SourceFreer> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &zipError));
    if (!buffer) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    // The archive writes into the buffer, which outlives it.
    zip_source_keep(buffer.get());
    // Declared after the buffer, so it is destroyed first. On success it takes over the reference
    // added above, while `buffer` keeps its own for reading the result.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError));
    if (!archive) {
        // A failed open takes no reference, so the extra one is returned here and the unique_ptr
        // returns the other.
        zip_source_free(buffer.get());
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    // The content types come first, as readers that stream the package expect.
    if (!addEntry(archive.get(), "[Content_Types].xml", ContentTypes) ||
        !addEntry(archive.get(), "_rels/.rels", Relationships) ||
        !addEntry(archive.get(), "3D/3dmodel.model", model)) {
        error = zip_strerror(archive.get());
        return std::nullopt;
    }
    // Compression and writing happen here, so errors in the entries' data show up only now. After
    // a failure the archive still exists, and its deleter discards it.
    if (zip_close(archive.get()) != 0) {
        error = zip_strerror(archive.get());
        return std::nullopt;
    }
    archive.release(); // zip_close freed it
    std::string bytes;
    // The finished zip's size is found by seeking to its end; the source is then rewound for a
    // single read.
    if (zip_source_open(buffer.get()) != 0 || zip_source_seek(buffer.get(), 0, SEEK_END) != 0) {
        error = "cannot read the zip back";
        return std::nullopt;
    }
    const zip_int64_t size = zip_source_tell(buffer.get());
    if (size < 0 || zip_source_seek(buffer.get(), 0, SEEK_SET) != 0) {
        zip_source_close(buffer.get());
        error = "cannot read the zip back";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    // Catches a short read as well as the -1 that libzip returns for an error.
    if (read != size) {
        error = "cannot read the zip back";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> linksToStl(const std::vector<Mesh>& links, std::string& error) {
    if (!finite(links)) {
        error = "the ring's measures are not finite numbers";
        return std::nullopt;
    }
    // The total stands ahead of the records in the file, so it has to be known before the first
    // one is written.
    std::size_t triangles = 0;
    for (const Mesh& m : links) {
        triangles += m.triangles.size();
    }
    // A binary STL's header must not begin with "solid".
    std::string header = "Kaleidozyklus, " + std::to_string(links.size()) + " links, mm";
    // Pads or cuts to exactly 80 bytes, as readers find the count by its offset.
    header.resize(80, ' ');
    std::string bytes = header;
    // 80 bytes of header and 4 of count, then 50 for each triangle: twelve floats make 48, and two
    // bytes follow. Twelve triangles give 84 + 600 = 684 bytes.
    bytes.reserve(84 + 50 * triangles);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(triangles));
    for (const Mesh& m : links) {
        for (const auto& t : m.triangles) {
            const Vec3 a = m.vertices[static_cast<std::size_t>(t[0])];
            const Vec3 b = m.vertices[static_cast<std::size_t>(t[1])];
            const Vec3 c = m.vertices[static_cast<std::size_t>(t[2])];
            // The normal follows the corner order by the right-hand rule, so the mesh's winding
            // decides which side is outside. A triangle without area gets a zero normal instead of
            // a division by zero.
            const Vec3 n = cross(b - a, c - a);
            const double size = length(n);
            const Vec3 unit = size > 0 ? (1.0 / size) * n : Vec3{};
            for (const Vec3 p : {unit, a, b, c}) {
                appendFloat(bytes, p.x);
                appendFloat(bytes, p.y);
                appendFloat(bytes, p.z);
            }
            // The two-byte attribute field that ends each record, left at zero.
            bytes.push_back('\0');
            bytes.push_back('\0');
        }
    }
    return bytes;
}

} // namespace kaleido
