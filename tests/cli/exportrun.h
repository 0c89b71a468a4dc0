#pragma once
// Runs the exporter in-process and keeps what it printed.

#include "exporter.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

struct ExportRun {
    int status;
    std::string out;
    std::string err;
};

inline ExportRun runExport(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = runExporter(views, out, err);
    return {status, out.str(), err.str()};
}

} // namespace kaleido
