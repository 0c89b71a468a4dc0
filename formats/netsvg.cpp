/*
 * Builds one net page as a self-contained SVG text, with its pictures embedded as PNG data.
 * netPageToSvg crops the pictures, declares a clip path for each piece, then appends fills,
 * pictures, plates, strokes and texts; later elements cover earlier ones, so this order is the
 * stacking. The viewBox has the page's size in millimetres, so coordinates, line widths and font
 * sizes are all written in millimetres through mm.
 */
#include "netsvg.h"

#include "netfont.h"
#include "netpicturecrop.h"

#include <QBuffer>
#include <QByteArray>

#include <charconv>
#include <vector>

namespace kaleido {
namespace {

// A ten-thousandth of a millimetre, trailing zeros dropped.
std::string mm(double value) {
    // 12.5 is printed as "12.5000" and cut to "12.5"; 100 becomes "100.0000", then "100", as the
    // point stops the zeros from being stripped further. A tiny negative such as -0.00001 ends as
    // "-0" and is returned as "0".
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    std::string out(text, end.ptr);
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out == "-0" ? "0" : out;
}

// The lowest byte is red and comes out first: 0x0000ff gives "#ff0000".
std::string colour(std::uint32_t bgr) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "#";
    for (int shift : {0, 8, 16}) {
        const unsigned byte = (bgr >> shift) & 0xFFu;
        out += hex[byte >> 4];
        out += hex[byte & 0xFu];
    }
    return out;
}

// Quotes pass unchanged, which is enough for text between tags but not for an attribute value.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

template <typename Points> std::string points(const Points& list) {
    std::string out;
    for (const Point2& p : list) {
        out += out.empty() ? "" : " ";
        out += mm(p.x) + "," + mm(p.y);
    }
    return out;
}

std::string embedded(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64().toStdString();
}

std::string strokeGroup(const NetPage& page, NetLineKind kind) {
    const NetLineStyle& style = netLineStyle(kind);
    std::string out = "<g fill=\"none\" stroke=\"" + colour(style.colour) + "\" stroke-width=\"" +
                      mm(style.widthMm) + "\"";
    // Dash lengths go out in millimetres as they are, whereas the PDF's pen takes them in pen
    // widths.
    if (!style.dashesMm.empty()) {
        out += " stroke-dasharray=\"";
        for (std::size_t k = 0; k < style.dashesMm.size(); ++k) {
            out += (k ? " " : "") + mm(style.dashesMm[k]);
        }
        out += "\"";
    }
    out += ">\n";
    // Picks out one kind, so that the group states the style once; a kind without strokes leaves
    // an empty group.
    for (const NetStroke& s : page.strokes) {
        if (s.kind == kind) {
            out += "<line x1=\"" + mm(s.a.x) + "\" y1=\"" + mm(s.a.y) + "\" x2=\"" + mm(s.b.x) +
                   "\" y2=\"" + mm(s.b.y) + "\"/>\n";
        }
    }
    return out + "</g>\n";
}

} // namespace

// Returns an empty string for a page with a number that is not finite. Each piece.picture must be
// a valid index into `pictures`.
std::string netPageToSvg(const NetPage& page, std::span<const QImage> pictures) {
    if (!finiteNetPage(page)) {
        return {};
    }
    const std::string w = mm(page.width);
    const std::string h = mm(page.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                      w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    std::vector<NetPictureCrop> crops;
    for (const NetPicturePiece& piece : page.pictures) {
        // Null crops are kept too, so that crop k, piece k and the clip path "face" + k belong
        // together.
        crops.push_back(cropNetPicture(piece, pictures[static_cast<std::size_t>(piece.picture)]));
    }
    if (!page.pictures.empty()) {
        out += "<defs>\n";
        for (std::size_t k = 0; k < page.pictures.size(); ++k) {
            out += "<clipPath id=\"face" + std::to_string(k) + "\"><polygon points=\"" +
                   points(page.pictures[k].outline) + "\"/></clipPath>\n";
        }
        out += "</defs>\n";
    }
    for (const NetFill& fill : page.fills) {
        out += "<polygon points=\"" + points(fill.outline) + "\" fill=\"" + colour(fill.colour) +
               "\"/>\n";
    }
    for (std::size_t k = 0; k < crops.size(); ++k) {
        const NetPictureCrop& crop = crops[k];
        if (crop.image.isNull()) {
            continue;
        }
        // The clip path's points are page coordinates, like the image's box, and cut the
        // rectangular crop to the face. Without preserveAspectRatio="none" a viewer would fit the
        // image inside the box by its own proportions.
        out += "<image clip-path=\"url(#face" + std::to_string(k) + ")\" x=\"" +
               mm(crop.topLeft.x) + "\" y=\"" + mm(crop.topLeft.y) + "\" width=\"" +
               mm(crop.widthMm) + "\" height=\"" + mm(crop.heightMm) +
               "\" preserveAspectRatio=\"none\" xlink:href=\"" + embedded(crop.image) + "\"/>\n";
    }
    for (const NetFill& plate : page.plates) {
        out += "<polygon points=\"" + points(plate.outline) + "\" fill=\"" + colour(plate.colour) +
               "\"/>\n";
    }
    // Strokes are stacked by kind here, not in the page's order. A kind absent from this list is
    // not drawn.
    for (NetLineKind kind : {NetLineKind::Cut, NetLineKind::Fold, NetLineKind::Hinge}) {
        out += strokeGroup(page, kind);
    }
    out += "<g font-family=\"" + std::string(NetFontFamilies) + "\" fill=\"#000000\">\n";
    // textLength makes the viewer fit the words to widthMm even when it substitutes another font;
    // unlike the PDF, this can stretch them as well as squeeze them.
    for (const NetText& text : page.texts) {
        out += "<text x=\"" + mm(text.baseline.x) + "\" y=\"" + mm(text.baseline.y) +
               "\" font-size=\"" + mm(text.sizeMm) + "\"" +
               (text.bold ? " font-weight=\"bold\"" : "") + " textLength=\"" + mm(text.widthMm) +
               "\" lengthAdjust=\"spacingAndGlyphs\">" + escaped(text.text) + "</text>\n";
    }
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace kaleido
