/*
 * Lays the ring out as a paper net and turns it into file bytes, page descriptions or a written
 * file. Each request is first worked out into a NetPlan, which holds the folded model, the paper
 * and the room kept free; the hinge is then chosen, the net laid out and, for formats that draw
 * pages, the pages described. encodeNet, netPages and exportNet share that path, so they refuse
 * the same settings in the same words. Pictures are optional and must be prepared on the request
 * before it is encoded.
 */
#include "netexport.h"

#include "encodescene.h"
#include "facequarters.h"
#include "netfont.h"
#include "netpage.h"
#include "papernet.h"
#include "pictureexport.h"
#include "ringmodel.h"
#include "uilanguage.h"
#include "writewhole.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace kaleido {
namespace {

using Kind = ExportFailure::Kind;

Paper paperSize(NetPaper paper) {
    return paper == NetPaper::Letter ? PaperLetter : PaperA4;
}

// Every net failure names its paper as well as the output, so both helpers here add it to the
// general failure.
ExportFailure netFailure(Kind kind, const NetRequest& request) {
    ExportFailure failure = exportFailure(kind, request.output);
    failure.paper = std::string(paperName(request.paper));
    return failure;
}

ExportFailure netEncodingFailure(const NetRequest& request, std::string detail) {
    ExportFailure failure = encodingFailure(request.output, std::move(detail));
    failure.paper = std::string(paperName(request.paper));
    return failure;
}

} // namespace

std::optional<std::int64_t> sourceDateEpoch(const char* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::string_view text(value);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be one number: "12x" stops early, "-5" is negative, and an empty or
    // overflowing value reports an error, so none of them gives a date. "0" is valid.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || seconds < 0) {
        return std::nullopt;
    }
    return seconds;
}

NetRequest netRequestFor(const ExportSettings& settings, OutputFormat format, NetPaper paper,
                         std::optional<double> hingeMm, std::string output) {
    NetRequest request;
    request.settings = settings;
    // Folded here already, so that whoever reads the request's settings sees the ring the net is
    // made of.
    request.settings.ring = foldedRing(settings.ring);
    request.format = format;
    request.paper = paper;
    request.hingeMm = hingeMm;
    request.output = std::move(output);
    request.language = prefersEnglish(QLocale::system().uiLanguages()) ? GuideLanguage::English
                                                                       : GuideLanguage::German;
    return request;
}

std::string_view paperName(NetPaper paper) {
    return paper == NetPaper::Letter ? "Letter" : "A4";
}

namespace {

// The net worked out once for its settings: the ring folded, built in its
// first pose (rigid tetrahedra unfold alike in every pose, so the net is
// the same whatever the turn), the paper, the guide in both languages and
// the room they keep free.
struct NetPlan {
    RingModel ring = PaperRing;
    KaleidoModel model;
    Paper paper{};
    NetGuides guides;
    NetReserve reserve;
    // Set by planRequest only; a plan made by planNet alone leaves it null, so plannedHinge,
    // layoutNet and describePages need the former.
    const FormatFacts* format = nullptr; // a request's: the sheets it allows, what it draws
};

// False when the settings make no ring to fold.
bool planNet(const ExportSettings& s, NetPaper paper, NetPlan& plan) {
    plan.ring = foldedRing(s.ring);
    // A zero edge length is refused here because netPicturePixelsPerUnit divides by it.
    if (!buildRing(plan.model, {plan.ring, s.count, s.edge, 0}) || plan.model.EdgeLength == 0) {
        return false;
    }
    plan.paper = paperSize(paper);
    plan.guides = netGuides({plan.ring, s.count});
    // The order matters: the reserve is worked out from the guides and the paper set just above.
    plan.reserve = netPageReserve(plan.guides, plan.paper);
    return true;
}

// The plan of a request, in its format.
bool planRequest(const NetRequest& request, NetPlan& plan) {
    plan.format = &formatFacts(request.format);
    return planNet(request.settings, request.paper, plan);
}

// The hinge the request gets: its own, or the largest that fits its sheets.
double plannedHinge(const NetPlan& plan, const NetRequest& request) {
    // A hinge given in the request wins unchecked; layoutNet does the checking. Without one, a
    // format limited to a single sheet gets the largest hinge that fits one page, and other
    // formats get largestHingeMm's choice.
    const int sheets = plan.format->netSheets;
    return request.hingeMm ? *request.hingeMm
           : sheets == 1   ? largestFittingHingeMm(plan.model, plan.paper, 1, plan.reserve)
                           : largestHingeMm(plan.model, plan.paper, plan.reserve);
}

// The net laid out for the request, or why it cannot be.
std::optional<ExportFailure> layoutNet(const NetRequest& request, const NetPlan& plan,
                                       std::optional<PaperNet>& net) {
    // Written as a negated comparison so that NaN is refused too.
    if (request.hingeMm && !(*request.hingeMm >= MinHingeMm)) {
        ExportFailure failure = netFailure(Kind::NetHingeTooSmall, request);
        failure.hingeMm = *request.hingeMm;
        return failure;
    }
    const int maxPages = plan.format->netSheets;
    const double hinge = plannedHinge(plan, request);
    // A hinge of 0 means that nothing fits, so no layout is tried and the missing net is reported
    // below.
    net = hinge > 0.0 ? layoutPaperNet(plan.model, plan.paper, hinge, plan.reserve) : std::nullopt;
    // Two cases meet here: a net that exists but needs several pages where one is allowed, and no
    // net at all, which reports 0 pages. Both name the largest hinge under the same page limit, so
    // the user can ask again with a value that fits.
    if (!net || (maxPages == 1 && net->pages > 1)) {
        ExportFailure failure = netFailure(net ? Kind::NetPages : Kind::NetTooLarge, request);
        failure.hingeMm = hinge;
        failure.pages = net ? net->pages : 0;
        failure.largestHingeMm =
            largestFittingHingeMm(plan.model, plan.paper, maxPages, plan.reserve);
        return failure;
    }
    return std::nullopt;
}

std::optional<ExportFailure> describePages(const NetRequest& request, const NetPlan& plan,
                                           const PaperNet& net, std::vector<NetPage>& pages) {
    // Checked before netTextWidth is asked for, since the layout of the pages depends on measured
    // text.
    if (!fontsReady()) {
        return netEncodingFailure(request, "no fonts to print the net's numbers with");
    }
    NetLook look;
    // The guides are indexed by language: 0 is German, 1 is English.
    look.guide = plan.guides[request.language == GuideLanguage::English ? 1 : 0];
    look.language = request.language;
    look.reserve = plan.reserve;
    look.quarters = faceQuarters({plan.ring, request.settings.count}, request.settings.elevation);
    // Only the pointer is passed on, so the face pictures must live until the pages are described.
    look.pictures = request.facePictures;
    look.pictureCount = static_cast<int>(request.pictures.size());
    pages = describeNet(net, look, netTextWidth());
    return std::nullopt;
}

// The net of the request laid out and, for a format that draws them, its
// pages described.
std::optional<ExportFailure> workOut(const NetRequest& request, NetPlan& plan,
                                     std::optional<PaperNet>& net, std::vector<NetPage>& pages,
                                     NetMade* made) {
    if (!planRequest(request, plan)) {
        return netEncodingFailure(request, "these settings make no rigid ring to fold");
    }
    if (auto failure = layoutNet(request, plan, net)) {
        return failure;
    }
    // Filled as soon as the layout stands, so it is set even if describing or encoding fails
    // later, and left alone if the layout fails.
    if (made != nullptr) {
        *made = {net->hingeMm, net->pages};
    }
    // Formats without pages leave `pages` empty and need no fonts.
    if (!plan.format->netPages) {
        return std::nullopt;
    }
    return describePages(request, plan, *net, pages);
}

} // namespace

NetHinges netHinges(const ExportSettings& settings, NetPaper paper) {
    NetPlan plan;
    if (!planNet(settings, paper, plan)) {
        return {};
    }
    // In the order of NetHinges' fields. The page limit 0 stands for any number of pages, 1 for a
    // single one.
    return {largestHingeMm(plan.model, plan.paper, plan.reserve),
            largestFittingHingeMm(plan.model, plan.paper, 0, plan.reserve),
            largestFittingHingeMm(plan.model, plan.paper, 1, plan.reserve)};
}

std::optional<ExportFailure> encodeNet(const NetRequest& request, QByteArray& bytes,
                                       NetMade* made) {
    NetPlan plan;
    std::optional<PaperNet> net;
    std::vector<NetPage> pages;
    if (auto failure = workOut(request, plan, net, pages, made)) {
        return failure;
    }
    // The format's own function does the encoding and signals failure by an empty array, which
    // becomes a failure with that format's text.
    bytes = plan.format->net({*net, pages, request.pictures, request.createdAt});
    if (bytes.isEmpty()) {
        return netEncodingFailure(request, std::string(plan.format->netFailure));
    }
    return std::nullopt;
}

std::optional<ExportFailure> netPages(const NetRequest& request, std::vector<NetPage>& pages,
                                      NetMade* made) {
    // A copy takes the PDF format, so its sheet limit and hinge apply while the caller's request
    // stays as it was. The pictures are only viewed, not copied.
    NetRequest asPdf = request;
    asPdf.format = OutputFormat::Pdf;
    NetPlan plan;
    std::optional<PaperNet> net;
    return workOut(asPdf, plan, net, pages, made);
}

std::optional<ExportFailure> exportNet(const NetRequest& request, const std::string& path,
                                       NetMade* made, const std::atomic<bool>* stop) {
    QByteArray bytes;
    // The net is encoded in full before `path` is touched, so a net that cannot be made never
    // reaches the writing. The stop flag is looked at only by writeWhole.
    if (auto failure = encodeNet(request, bytes, made)) {
        return failure;
    }
    return writeWhole(path, bytes, stop);
}

// With a hinge of 50.8 mm and an edge length of 100, the hinge prints as 600 dots over 200 units,
// which gives 3 pixels per unit. The edge's sign is dropped, so the result is not negative.
double netPicturePixelsPerUnit(const NetRequest& request) {
    constexpr double PrintDotsPerMm = 300.0 / 25.4;
    NetPlan plan;
    if (!planRequest(request, plan)) {
        return 0.0;
    }
    // A hinge is two edge lengths long (papernet.h).
    return plannedHinge(plan, request) * PrintDotsPerMm /
           (2.0 * std::abs(static_cast<double>(plan.model.EdgeLength)));
}

std::optional<ExportFailure> prepareNetPictures(NetRequest& request, ScenePictures& pictures,
                                                const std::atomic<bool>* stop) {
    // Read as finely as the net prints them, placed on the ring it folds.
    const double pixelsPerUnit = netPicturePixelsPerUnit(request);
    // The folding is done on a copy, so the request keeps its own settings.
    ExportSettings folded = request.settings;
    folded.ring = foldedRing(folded.ring);
    if (auto failure = prepareScenePictures(folded, pictures, stop, pixelsPerUnit)) {
        return failure;
    }
    // The request now only points into `pictures`, which must outlive it and stay unchanged until
    // the net is encoded. This comes last, so a failure above leaves the request as it was.
    request.pictures = pictures.images;
    request.facePictures = &pictures.faces;
    return std::nullopt;
}

} // namespace kaleido
