#include "exporter.h"

#ifdef _WIN32
#include "console_windows.h"
#endif

#include <QHashFunctions>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    // The same settings give the same bytes: no hash table's order (the PDF's
    // fonts) may change from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    // The exporter says why it fails; nothing may end it with an abort.
    try {
        // The arguments are ours alone; Qt is only used to paint and write images.
#ifdef _WIN32
        // Those in argv are in the local code page, which need not hold every name.
        static_cast<void>(argc);
        static_cast<void>(argv);
        kaleido::prepareStandardStreams();
        const std::vector<std::string> utf8 = kaleido::commandLineArguments();
        const std::vector<std::string_view> args(utf8.begin(), utf8.end());
#else
        const std::vector<std::string_view> args(argv + 1, argv + argc);
#endif
        return kaleido::runExporter(args, std::cout, std::cerr);
    } catch (...) {
        std::fputs("kaleidozyklus-export: out of memory\n", stderr);
        return kaleido::ExitWriteFailed;
    }
}
