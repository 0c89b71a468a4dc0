#pragma once
// The JPEG file on its way to libjpeg, a piece at a time, and what
// libjpeg's callbacks share with the reader (jpegreader.h): its errors and
// warnings kept as words, its APP1 segments looked at for their EXIF
// orientation as they pass, and its progress checked for a stop request.

#include "exiforientation.h"
#include "picturesource.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <atomic>
#include <csetjmp>

namespace kaleido::jpegsource {

inline constexpr std::size_t PieceBytes = std::size_t{1} << 16;
inline constexpr std::size_t MaxSegmentBytes = 0xFFFF;
// Far more than any encoder writes; past it a file only costs time.
inline constexpr int MaxScans = 1000;

// What libjpeg's callbacks share with the reader. Plain data only: an error
// leaves libjpeg by longjmp, which runs no destructor.
struct ErrorState {
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int code;
    bool damaged;
};

// libjpeg's error and message callbacks.
void onError(j_common_ptr info);
void onMessage(j_common_ptr info, int level);

struct Decoder {
    jpeg_decompress_struct info;
    ErrorState error;
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    const ReadBytes* read = nullptr;
    const std::atomic<bool>* stop = nullptr;
    unsigned char bytes[PieceBytes];
    unsigned char segment[MaxSegmentBytes];
    bool ended = false;  // the file gave all it has
    bool unread = false; // the file could not be read on
    bool stopped = false;
    bool tooManyScans = false;
    Orientation orientation = Orientation::Upright;
};

// The header read through the file's source, with the output's colours
// chosen; false when libjpeg ended it with an error.
bool readHeader(Decoder& d);

} // namespace kaleido::jpegsource
