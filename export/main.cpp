#include "exporter.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    // The arguments are ours alone; Qt is only used to paint and write images.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return kaleido::runExporter(args, std::cout, std::cerr);
}
