/*
 * Feeds libjpeg from the caller's read function and turns its errors into jumps and flags.
 * readHeader installs the callbacks, and libjpeg goes on calling them during the later decoding
 * steps. A fatal error ends in a longjmp to the Decoder's jump buffer, so whoever calls libjpeg
 * must have set that buffer in a frame still running. A warning only marks the data damaged and
 * lets decoding go on, which leaves the check to the caller.
 */
#include "jpegsource.h"

#include <jerror.h>

namespace kaleido::jpegsource {
namespace {

Decoder& decoderOf(j_common_ptr info) {
    return *static_cast<Decoder*>(info->client_data);
}

void noSourceStep(j_decompress_ptr) {}

// As libjpeg's own sources do: past the end, an end marker and a warning.
boolean fillInput(j_decompress_ptr info) {
    Decoder& d = decoderOf(reinterpret_cast<j_common_ptr>(info));
    long got = d.ended ? 0 : (*d.read)(d.bytes, sizeof d.bytes);
    if (got < 0) {
        // Set before ERREXIT, which does not come back.
        d.unread = true;
        ERREXIT(info, JERR_INPUT_EOF);
    }
    if (got == 0) {
        d.ended = true;
        WARNMS(info, JWRN_JPEG_EOF);
        d.bytes[0] = 0xFF;
        d.bytes[1] = JPEG_EOI;
        got = 2;
    }
    d.source.next_input_byte = d.bytes;
    d.source.bytes_in_buffer = static_cast<std::size_t>(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    // A refill replaces the whole buffer, so what was left in it counts as skipped. Past the end
    // each refill brings two bytes, so the loop still ends.
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

unsigned nextByte(j_decompress_ptr info) {
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0) {
        fillInput(info);
    }
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

// An APP1 segment looked at as it passes, kept nowhere: a file may hold
// any number of them. The first EXIF orientation other than upright counts.
boolean readApp1(j_decompress_ptr info) {
    Decoder& d = decoderOf(reinterpret_cast<j_common_ptr>(info));
    // Read in a statement of its own, since C++ does not fix which operand of | is evaluated
    // first.
    const unsigned high = nextByte(info);
    const unsigned length = (high << 8 | nextByte(info));
    // The length counts its own two bytes: 34 leaves 32 to read. The largest, 65535, leaves 65533,
    // which d.segment must have room for.
    const std::size_t size = length >= 2 ? length - 2 : 0;
    for (std::size_t i = 0; i < size; ++i) {
        d.segment[i] = static_cast<unsigned char>(nextByte(info));
    }
    // Only the parsing is skipped once a turn is known; the bytes above must be consumed anyway,
    // or libjpeg would look for the next marker inside the segment.
    if (d.orientation == Orientation::Upright) {
        d.orientation = exifSegmentOrientation(std::span<const unsigned char>(d.segment, size));
    }
    return TRUE;
}

// Between the rows and the scans: a stop request, or a file of endless scans.
void onProgress(j_common_ptr info) {
    Decoder& d = decoderOf(info);
    if (d.stop != nullptr && d.stop->load()) {
        d.stopped = true;
        ERREXIT(info, JERR_INPUT_EOF);
    }
    if (d.info.input_scan_number > MaxScans) {
        d.tooManyScans = true;
        ERREXIT(info, JERR_INPUT_EOF);
    }
}

} // namespace

void onError(j_common_ptr info) {
    // The cast holds only while the libjpeg error manager is the first member of ErrorState.
    auto* state = reinterpret_cast<ErrorState*>(info->err);
    state->code = info->err->msg_code;
    (*info->err->format_message)(info, state->message);
    std::longjmp(state->jump, 1);
}

// Level -1 is a warning about the data; higher levels only trace.
void onMessage(j_common_ptr info, int level) {
    auto* state = reinterpret_cast<ErrorState*>(info->err);
    // Only the first warning is kept, so later ones that follow from it do not replace its
    // message.
    if (level >= 0 || state->damaged || info->err->msg_code == JWRN_EXTRANEOUS_DATA) {
        return;
    }
    state->damaged = true;
    state->code = info->err->msg_code;
    (*info->err->format_message)(info, state->message);
}

bool readHeader(Decoder& d) {
    if (setjmp(d.error.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.info.client_data = &d;
    d.source.init_source = noSourceStep;
    d.source.fill_input_buffer = fillInput;
    d.source.skip_input_data = skipInput;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = noSourceStep;
    // An empty buffer makes libjpeg call fillInput for the very first byte.
    d.source.bytes_in_buffer = 0;
    d.source.next_input_byte = nullptr;
    d.info.src = &d.source;
    d.progress.progress_monitor = onProgress;
    d.info.progress = &d.progress;
    // Has to be in place before jpeg_read_header, which passes the APP1 segments.
    jpeg_set_marker_processor(&d.info, JPEG_APP0 + 1, readApp1);
    jpeg_read_header(&d.info, TRUE);
    // libjpeg turns YCCK into CMYK but neither into RGB, so for these files the last step is left
    // to the code that takes the rows.
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    return true;
}

} // namespace kaleido::jpegsource
