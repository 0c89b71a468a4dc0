#pragma once
// Runs the real exporter, or poppler's tools, through the shell and keeps
// what they printed on both streams. Nothing runs on Windows.

#include <cstdio>
#include <regex>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace kaleido {

struct Shell {
    int status;
    std::string output;
};

inline Shell shell(const std::string& command) {
#ifdef _WIN32
    static_cast<void>(command);
    return {-1, {}};
#else
    Shell result{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
#endif
}

inline std::string quoted(const std::string& text) {
    return "'" + std::regex_replace(text, std::regex("'"), "'\\''") + "'";
}

inline bool popplerThere() {
    return shell("pdfinfo -v").status == 0 && shell("pdftoppm -v").status == 0 &&
           shell("pdftotext -v").status == 0;
}

} // namespace kaleido
