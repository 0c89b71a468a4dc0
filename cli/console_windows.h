#pragma once
// The exporter's command line and standard streams on Windows: arguments as
// UTF-8 whatever the code page, standard output as bytes (a picture or JSON
// must not gain carriage returns), and text on a console in its own UTF-16,
// so that a name beyond ASCII reads as it was typed.

#include <string>
#include <vector>

namespace kaleido {

// The program's arguments after its name, as UTF-8.
std::vector<std::string> commandLineArguments();

// Standard output in binary mode; std::cout and std::cerr written to the
// console as UTF-16 where they go to one (--help holds umlauts), as the same
// bytes otherwise. Lasts until the program ends.
void prepareStandardStreams();

} // namespace kaleido
