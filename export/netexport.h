#pragma once
// The paper net of the ring that the settings describe, true to size:
// a PDF of as many pages as it takes, an SVG of one page, or the net's JSON,
// written whole or not at all. The exporter's --net asks here, and so can
// the window.

#include "exportfailure.h"
#include "facepictures.h"
#include "netguide.h"
#include "netpage.h"
#include "picturesettings.h"
#include "scenepictures.h"
#include "settings.h"

#include <QByteArray>
#include <QImage>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

struct NetRequest {
    // The ring, the count, the edge length and the elevation (for the faces'
    // blues); a ring whose links bend is folded as the rigid ring. The turn
    // plays no part: rigid tetrahedra are the same in every pose.
    ExportSettings settings;
    NetPaper paper = NetPaper::A4;
    std::optional<double> hingeMm;           // a hinge edge on paper; absent: the largest that fits
    OutputFormat format = OutputFormat::Pdf; // Pdf, Svg or Json
    std::string output;                      // for the failures' words
    GuideLanguage language = GuideLanguage::German;
    // Optional: the chosen pictures, and which face shows which piece.
    std::span<const QImage> pictures;
    const FacePictures* facePictures = nullptr;
    // The PDF's creation date, in seconds since 1970 UTC; absent: now.
    std::optional<std::int64_t> createdAt;
};

// The request for the net of `settings` in `format`, its ring folded
// (ringmodel.h) and its guide in the user's language: what the exporter,
// the window and the bench all ask with.
NetRequest netRequestFor(const ExportSettings& settings, OutputFormat format,
                         NetPaper paper = NetPaper::A4, std::optional<double> hingeMm = {},
                         std::string output = {});

// SOURCE_DATE_EPOCH's value as a creation date: whole seconds since 1970,
// none for a missing or malformed value.
std::optional<std::int64_t> sourceDateEpoch(const char* value);

// What was made.
struct NetMade {
    double hingeMm = 0.0;
    int pages = 0;
};

// "A4", "Letter".
std::string_view paperName(NetPaper paper);

// The bytes of the net's file. A hinge too large for the paper, or an SVG
// the net needs several pages for, fails as a usage failure with the
// largest hinge that fits.
std::optional<ExportFailure> encodeNet(const NetRequest& request, QByteArray& bytes,
                                       NetMade* made = nullptr);

// The pages the PDF draws, for a printer to draw the same: the net as a PDF
// of `request` would be, whatever its format.
std::optional<ExportFailure> netPages(const NetRequest& request, std::vector<NetPage>& pages,
                                      NetMade* made = nullptr);

// The hinge a net without one gets (in a PDF), the largest that fits the
// paper on any number of pages, and on one page (an SVG's); 0 for settings
// that make no ring to fold.
struct NetHinges {
    int fitting = 0;
    int largest = 0;
    int onePage = 0;
};
NetHinges netHinges(const ExportSettings& settings, NetPaper paper);

// Device pixels per model unit at which the net prints its pictures: 300
// dpi at the hinge the request gets; 0 when it makes no net.
double netPicturePixelsPerUnit(const NetRequest& request);

// The settings' pictures read no finer than the net prints them (above)
// and placed on the folded ring, into `pictures`, which the request then
// carries: what the exporter and the window both draw the net with. Fails
// as prepareScenePictures does (pictureexport.h).
std::optional<ExportFailure> prepareNetPictures(NetRequest& request, ScenePictures& pictures,
                                                const std::atomic<bool>* stop = nullptr);

// The same written as the file at `path`; any failure, and a stop raised
// before the file is in place, keeps the old file.
std::optional<ExportFailure> exportNet(const NetRequest& request, const std::string& path,
                                       NetMade* made = nullptr,
                                       const std::atomic<bool>* stop = nullptr);

} // namespace kaleido
