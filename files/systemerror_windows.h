#pragma once
// The error number the file writer knows for a Windows error code.

#include "widetext_windows.h"

namespace kaleido {

// ENOENT, EACCES and the like where one means the same; otherwise the code
// carried in a number of its own, which systemErrorText tells in the
// system's words.
int errorNumberOf(DWORD code);

// errorNumberOf(GetLastError()).
int lastError();

} // namespace kaleido
