#pragma once
// The exporter's option table, one row per option in the order --help lists
// them: the parser looks names up in it, the help text and the manual page
// are written from it.

#include "options.h"
#include "settings.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {

// Applies an option's value to the request; the message on failure.
using OptionHandler =
    std::function<std::optional<std::string>(ExportOptions&, std::string_view value)>;

struct OptionSpec {
    std::string_view longName;
    std::string_view shortName; // empty when there is none
    bool takesValue;
    OptionHandler apply;
    std::string_view valueName; // for --help and the manual page
    std::string help;
};

const std::vector<OptionSpec>& optionTable();

// The row of "--name" or "-n"; null when there is none.
const OptionSpec* findOption(std::string_view name);

} // namespace kaleido
