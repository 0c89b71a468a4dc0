#include "exporter.h"
#include "options.h"

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    // The exporter says why it fails; nothing may end it with an abort.
    try {
        // The arguments are ours alone; Qt is only used to paint and write images.
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        return kaleido::runExporter(args, std::cout, std::cerr);
    } catch (...) {
        std::fputs("kaleidozyklus-export: out of memory\n", stderr);
        return kaleido::ExitWriteFailed;
    }
}
