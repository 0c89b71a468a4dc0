#pragma once
// The paper net as things to draw, page by page, in millimetres from the
// page's top-left corner: the one description that the PDF and the SVG
// writers both draw, so that they cannot disagree. Drawn in this order:
// fills (faces in their quarter's blue, tabs, the scale bar), the pictures'
// pieces, the plates behind numbers, the lines, the texts. Plain C++: the caller, who knows the
// font, says how wide a text is.

#include "facepictures.h"
#include "netguide.h"
#include "papernet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kaleido {

struct NetFill {
    std::vector<Point2> outline;
    std::uint32_t colour; // 0x00BBGGRR, as frame.h
};

enum class NetLineKind { Cut, Fold, Hinge };

struct NetStroke {
    NetLineKind kind;
    Point2 a;
    Point2 b;
};

struct NetLineStyle {
    double widthMm;
    std::uint32_t colour;
    std::vector<double> dashesMm; // on, off, on, off ...; empty: solid
};

const NetLineStyle& netLineStyle(NetLineKind kind);

// A face's piece of a picture: picture pixels mapped onto the page by
// x' = t[0] x + t[2] y + t[4], y' = t[1] x + t[3] y + t[5], clipped to the
// face's triangle, or to a closing tab that covers part of that face.
struct NetPicturePiece {
    int picture;
    std::vector<Point2> outline;
    std::array<double, 6> transform;
};

struct NetText {
    std::string text; // UTF-8
    Point2 baseline;  // where the text starts
    double sizeMm;    // the font's pixel size
    double widthMm;   // as the TextWidth measured it, or narrower: then it is narrowed to fit
    bool bold;
};

struct NetPage {
    double width = 0.0;
    double height = 0.0;
    std::vector<NetFill> fills;
    std::vector<NetPicturePiece> pictures;
    std::vector<NetFill> plates; // behind the numbers that stand on pictures
    std::vector<NetStroke> strokes;
    std::vector<NetText> texts;
};

inline constexpr double NetFontSizeMm = 2.8; // the guide's and the foot line's text

// The width in mm of `text` set at `sizeMm`.
using TextWidth = std::function<double(const std::string& text, double sizeMm, bool bold)>;

// The room the pages keep free under the net: the foot line on every page,
// and above it on the first page the guide, wrapped to the paper's width.
// The same whatever fonts there are and in either language, so that the
// net's layout and its JSON are too.
NetReserve netPageReserve(const NetGuides& guides, Paper paper);
// The same with the ring's guides made here.
NetReserve netPageReserve(const RingSpec& ring, Paper paper);

struct NetLook {
    NetGuide guide;
    GuideLanguage language = GuideLanguage::German;
    std::vector<int> quarters;              // by face index (facequarters.h); missing: quarter 0
    const FacePictures* pictures = nullptr; // optional
    int pictureCount = 0;                   // pictures the writers hold; others stay plain
    NetReserve reserve;                     // the room the net was laid out with
};

// Whether every number on the page is finite, as every file must hold.
bool finiteNetPage(const NetPage& page);

// The pages of a net laid out with netPageReserve's room.
std::vector<NetPage> describeNet(const PaperNet& net, const NetLook& look, const TextWidth& width);

} // namespace kaleido
