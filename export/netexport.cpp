#include "netexport.h"

#include "encodescene.h"
#include "facequarters.h"
#include "netfont.h"
#include "netpage.h"
#include "papernet.h"
#include "pictureexport.h"
#include "ringmodel.h"
#include "writewhole.h"

#include <charconv>
#include <cmath>

namespace kaleido {
namespace {

using Kind = ExportFailure::Kind;

Paper paperSize(NetPaper paper) {
    return paper == NetPaper::Letter ? PaperLetter : PaperA4;
}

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
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || seconds < 0) {
        return std::nullopt;
    }
    return seconds;
}

std::string_view paperName(NetPaper paper) {
    return paper == NetPaper::Letter ? "Letter" : "A4";
}

namespace {

RingModel netRing(const ExportSettings& s) {
    return foldedRing(s.ring);
}

bool buildNetModel(const ExportSettings& s, KaleidoModel& model) {
    // Rigid tetrahedra unfold alike in every pose: the first one, so that the
    // net is the same whatever the turn.
    return buildRing(model, {netRing(s), s.count, s.edge, 0}) && model.EdgeLength != 0;
}

// The net laid out for the request, or why it cannot be.
std::optional<ExportFailure> layoutNet(const NetRequest& request, std::optional<PaperNet>& net) {
    KaleidoModel model;
    if (!buildNetModel(request.settings, model)) {
        return netEncodingFailure(request, "these settings make no rigid ring to fold");
    }
    if (request.hingeMm && !(*request.hingeMm >= MinHingeMm)) {
        ExportFailure failure = netFailure(Kind::NetHingeTooSmall, request);
        failure.hingeMm = *request.hingeMm;
        return failure;
    }
    const Paper paper = paperSize(request.paper);
    const NetReserve reserve =
        netPageReserve(request.settings.count, paper, netRing(request.settings));
    const int maxPages = formatFacts(request.format).netSheets;
    const double hinge = request.hingeMm ? *request.hingeMm
                         : maxPages == 1 ? largestFittingHingeMm(model, paper, 1, reserve)
                                         : largestHingeMm(model, paper, reserve);
    net = hinge > 0.0 ? layoutPaperNet(model, paper, hinge, reserve) : std::nullopt;
    if (!net || (maxPages == 1 && net->pages > 1)) {
        ExportFailure failure = netFailure(net ? Kind::NetPages : Kind::NetTooLarge, request);
        failure.hingeMm = hinge;
        failure.pages = net ? net->pages : 0;
        failure.largestHingeMm = largestFittingHingeMm(model, paper, maxPages, reserve);
        return failure;
    }
    return std::nullopt;
}

std::optional<ExportFailure> describePages(const NetRequest& request, const PaperNet& net,
                                           std::vector<NetPage>& pages) {
    if (!fontsReady()) {
        return netEncodingFailure(request, "no fonts to print the net's numbers with");
    }
    NetLook look;
    const RingModel ring = netRing(request.settings);
    look.guide = netGuide(request.language, request.settings.count, ring);
    look.language = request.language;
    look.ring = ring;
    look.quarters = faceQuarters(request.settings.count, request.settings.elevation, ring);
    look.pictures = request.facePictures;
    look.pictureCount = static_cast<int>(request.pictures.size());
    pages = describeNet(net, look, netTextWidth());
    return std::nullopt;
}

} // namespace

NetHinges netHinges(const ExportSettings& settings, NetPaper paper) {
    KaleidoModel model;
    if (!buildNetModel(settings, model)) {
        return {};
    }
    const Paper size = paperSize(paper);
    const NetReserve reserve = netPageReserve(settings.count, size, netRing(settings));
    return {largestHingeMm(model, size, reserve), largestFittingHingeMm(model, size, 0, reserve),
            largestFittingHingeMm(model, size, 1, reserve)};
}

std::optional<ExportFailure> encodeNet(const NetRequest& request, QByteArray& bytes,
                                       NetMade* made) {
    std::optional<PaperNet> net;
    if (auto failure = layoutNet(request, net)) {
        return failure;
    }
    if (made != nullptr) {
        *made = {net->hingeMm, net->pages};
    }
    const FormatFacts& format = formatFacts(request.format);
    std::vector<NetPage> pages;
    if (format.netPages) {
        if (auto failure = describePages(request, *net, pages)) {
            return failure;
        }
    }
    bytes = format.net({*net, pages, request.pictures, request.createdAt});
    if (bytes.isEmpty()) {
        return netEncodingFailure(request, std::string(format.netFailure));
    }
    return std::nullopt;
}

std::optional<ExportFailure> netPages(const NetRequest& request, std::vector<NetPage>& pages,
                                      NetMade* made) {
    NetRequest asPdf = request;
    asPdf.format = OutputFormat::Pdf;
    std::optional<PaperNet> net;
    if (auto failure = layoutNet(asPdf, net)) {
        return failure;
    }
    if (made != nullptr) {
        *made = {net->hingeMm, net->pages};
    }
    return describePages(asPdf, *net, pages);
}

std::optional<ExportFailure> exportNet(const NetRequest& request, const std::string& path,
                                       NetMade* made, const std::atomic<bool>* stop) {
    QByteArray bytes;
    if (auto failure = encodeNet(request, bytes, made)) {
        return failure;
    }
    return writeWhole(path, bytes, stop);
}

double netPicturePixelsPerUnit(const NetRequest& request) {
    constexpr double PrintDotsPerMm = 300.0 / 25.4;
    const ExportSettings& s = request.settings;
    KaleidoModel model;
    if (!buildNetModel(s, model)) {
        return 0.0;
    }
    const Paper paper = paperSize(request.paper);
    const NetReserve reserve = netPageReserve(s.count, paper, netRing(s));
    // As the net chooses its hinge (layoutNet).
    const double hingeMm = request.hingeMm ? *request.hingeMm
                           : formatFacts(request.format).netSheets == 1
                               ? largestFittingHingeMm(model, paper, 1, reserve)
                               : largestHingeMm(model, paper, reserve);
    // A hinge is two edge lengths long (papernet.h).
    return hingeMm * PrintDotsPerMm / (2.0 * std::abs(static_cast<double>(model.EdgeLength)));
}

std::optional<ExportFailure> prepareNetPictures(NetRequest& request, ScenePictures& pictures,
                                                const std::atomic<bool>* stop) {
    ExportSettings folded = request.settings;
    folded.ring = netRing(folded);
    if (auto failure =
            prepareScenePictures(folded, pictures, stop, netPicturePixelsPerUnit(request))) {
        return failure;
    }
    request.pictures = pictures.images;
    request.facePictures = &pictures.faces;
    return std::nullopt;
}

} // namespace kaleido
