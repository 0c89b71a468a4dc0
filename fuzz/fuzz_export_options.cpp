// Any argument vector ends in a request or one clear error, never a crash;
// a request that parses is composed and written as text.
#include "options.h"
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
    }
    return 0;
}
