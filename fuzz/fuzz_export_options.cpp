// Any argument vector ends in a request or one clear error, never a crash;
// a request that parses is composed and written as text and as a glTF
// pose, and its pictures are placed on its ring.
#include "faceplacement.h"
#include "glbwriter.h"
#include "options.h"
#include "ringgltf.h"
#include "scene.h"
#include "textformats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments are separated by NUL bytes.
    std::vector<std::string_view> args;
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\0') {
            args.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    const kaleido::ParseOutcome outcome = kaleido::parseExportArguments(args);
    if (outcome.request.has_value() == !outcome.error.empty()) {
        std::abort(); // exactly one of the two
    }
    if (outcome.error.find('\n') != std::string::npos) {
        std::abort();
    }
    if (outcome.request && !outcome.request->help && !outcome.request->version) {
        auto scene = std::make_unique<kaleido::Scene>();
        kaleido::composeScene(outcome.request->settings, *scene);
        (void)kaleido::sceneToJson(*scene);
        (void)kaleido::sceneToObj(*scene);
        (void)kaleido::frameToSvg(scene->frame);
        const kaleido::ExportSettings& s = outcome.request->settings;
        const std::vector<std::int32_t> pose{s.turn};
        (void)kaleido::encodeGlb(kaleido::ringDocument(s, pose, 1, nullptr, {}));
        std::vector<kaleido::PictureFrame> pictures;
        for (const kaleido::PictureChoice& picture : s.pictures) {
            pictures.push_back({640, 480, picture.turn});
        }
        const kaleido::FacePictures placed =
            kaleido::mapFacePictures({s.ring, s.count, s.edge}, s.elevation, pictures);
        for (const double share : placed.shownShare) {
            if (!(share >= 0.0 && share <= 1.0)) {
                std::abort();
            }
        }
    }
    return 0;
}
