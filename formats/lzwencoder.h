#pragma once
// The LZW compression of a GIF image's pixels, code for code as giflib's
// encoder makes it, so that a file's bytes are the same whichever wrote
// them. giflib looks every pixel's string up in a hash table, which took
// most of a frame's time. Here each string's continuations are a row of a
// table, and a run of one colour (most of a frame: its background, a face,
// what did not change) goes by in strides: the codes of that colour's runs
// are kept in order of length, so the longest known run that matches is
// found without a lookup for each pixel.

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kaleido {

// Compresses one image's pixels, given in order in one or more pieces (a
// row at a time, say), into GIF sub-blocks appended to `blocks`: a length
// byte, then up to 255 bytes. The code size byte before them and the empty
// block after them are the stream's. Each encoder has tables of its own,
// lent from a pool while it is alive.
class LzwEncoder {
public:
    // Pixels are taken below 2^bitsPerPixel (1 to 8); higher bits are
    // dropped, as giflib drops them.
    LzwEncoder(int bitsPerPixel, QByteArray& blocks);
    ~LzwEncoder();
    LzwEncoder(const LzwEncoder&) = delete;
    LzwEncoder& operator=(const LzwEncoder&) = delete;

    void add(const std::uint8_t* pixels, std::size_t count);
    // Writes the last code, the end code and what is left of the last block.
    void finish();

private:
    void put(int code);
    void putByte(std::uint8_t byte);
    void addString(std::size_t slot);
    void restartCodes();
    void takeRun(const std::uint8_t* pixels, std::size_t& i, std::size_t count);

public:
    struct Tables;

private:
    static std::unique_ptr<Tables> takeTables(int symbolBits);
    QByteArray& m_blocks;
    std::unique_ptr<Tables> m_owned;
    Tables& m_tables;
    int m_symbolBits;
    int m_clearCode;
    int m_endCode;
    int m_nextCode = 0;  // the code the next new string gets
    int m_codeBits = 0;  // bits of the codes now written
    int m_codeLimit = 0; // 2^m_codeBits
    int m_current = -1;  // the string matched so far; -1 before the first pixel
    // When the string matched so far is one colour m_runLength times over.
    std::size_t m_runLength = 0;
    unsigned m_runColour = 0;
    std::uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::array<char, 256> m_block{}; // the length byte, then the bytes
    int m_blockLength = 0;
};

} // namespace kaleido
