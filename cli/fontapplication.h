#pragma once
// The application object that Qt's fonts need, for the paper net's texts:
// the exporter owns it, no library makes one.

namespace kaleido {

// Without any application this makes one that needs no display and lives as
// long as the program, keeping the program's C locale; false when there is
// an application of another kind.
bool startFontApplication();

} // namespace kaleido
