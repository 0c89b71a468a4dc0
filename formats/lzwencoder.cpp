#include "lzwencoder.h"

#include <algorithm>
#include <mutex>

namespace kaleido {
namespace {

// The largest code; when the next new string would get it, the table
// starts again after a clear code, as giflib does.
constexpr int LastCode = 4095;
constexpr int CodesPerTable = LastCode + 1;
constexpr int Colours = 256;
constexpr int BlockBytes = 255;

} // namespace

// The tables an encoder works in, empty between encoders (no new string
// has code 0): clearing the rows a frame used costs less than fresh memory
// for every frame.
struct LzwEncoder::Tables {
    std::vector<std::uint16_t> next;                      // string << symbol bits | pixel
    std::array<std::vector<std::uint16_t>, Colours> runs; // [c][n - 1]: c n times over
};

namespace {

// Tables lent to the encoders alive at once and taken back when they end.
// Not one set per thread: MinGW runs a thread's destructors of
// thread_local objects after it has freed their storage.
class TablePool {
public:
    std::unique_ptr<LzwEncoder::Tables> take() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                std::unique_ptr<LzwEncoder::Tables> tables = std::move(m_free.back());
                m_free.pop_back();
                return tables;
            }
        }
        return std::make_unique<LzwEncoder::Tables>();
    }
    void give(std::unique_ptr<LzwEncoder::Tables> tables) {
        const std::lock_guard lock(m_mutex);
        if (m_free.size() < KeptTables) {
            m_free.push_back(std::move(tables));
        }
    }

private:
    // As many as a run's workers use at once; more are freed.
    static constexpr std::size_t KeptTables = 64;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<LzwEncoder::Tables>> m_free;
};

TablePool& tablePool() {
    static TablePool pool;
    return pool;
}

} // namespace

std::unique_ptr<LzwEncoder::Tables> LzwEncoder::takeTables(int symbolBits) {
    std::unique_ptr<Tables> tables = tablePool().take();
    const std::size_t size = std::size_t{CodesPerTable} << symbolBits;
    if (tables->next.size() < size) {
        tables->next.resize(size, 0);
    }
    return tables;
}

namespace {

int symbolBitsFor(int bitsPerPixel) {
    return std::clamp(bitsPerPixel, 2, 8);
}

} // namespace

LzwEncoder::LzwEncoder(int bitsPerPixel, QByteArray& blocks)
    : m_blocks(blocks), m_owned(takeTables(symbolBitsFor(bitsPerPixel))), m_tables(*m_owned),
      m_symbolBits(symbolBitsFor(bitsPerPixel)), m_clearCode(1 << m_symbolBits),
      m_endCode(m_clearCode + 1) {
    m_nextCode = m_endCode + 1;
    m_codeBits = m_symbolBits + 1;
    m_codeLimit = 1 << m_codeBits;
    for (int c = 0; c < m_clearCode; ++c) {
        m_tables.runs[static_cast<std::size_t>(c)].assign(1, static_cast<std::uint16_t>(c));
    }
    put(m_clearCode);
}

LzwEncoder::~LzwEncoder() {
    std::fill_n(m_tables.next.begin(), static_cast<std::size_t>(m_nextCode) << m_symbolBits, 0);
    tablePool().give(std::move(m_owned));
}

void LzwEncoder::restartCodes() {
    std::fill_n(m_tables.next.begin(), static_cast<std::size_t>(m_nextCode) << m_symbolBits, 0);
    for (int c = 0; c < m_clearCode; ++c) {
        m_tables.runs[static_cast<std::size_t>(c)].resize(1);
    }
    m_nextCode = m_endCode + 1;
    m_codeBits = m_symbolBits + 1;
    m_codeLimit = 1 << m_codeBits;
}

// After `put`: the string of the slot gets the next code, or the table
// starts again when no code is left.
void LzwEncoder::addString(std::size_t slot) {
    if (m_nextCode >= LastCode) {
        put(m_clearCode);
        restartCodes();
        return;
    }
    m_tables.next[slot] = static_cast<std::uint16_t>(m_nextCode++);
}

// The pixels from `i` on that repeat the colour of the run matched so far:
// takes the longest known run that fits, and where the run outgrows the
// table, writes it and adds one longer, as the lookups would.
void LzwEncoder::takeRun(const std::uint8_t* pixels, std::size_t& i, std::size_t count) {
    const unsigned mask = (1u << m_symbolBits) - 1;
    std::size_t end = i;
    while (end < count && (pixels[end] & mask) == m_runColour) {
        ++end;
    }
    std::vector<std::uint16_t>& runs = m_tables.runs[m_runColour];
    for (;;) {
        const std::size_t stride = std::min(end - i, runs.size() - m_runLength);
        m_runLength += stride;
        i += stride;
        if (i == end) {
            break;
        }
        const std::uint16_t code = runs[m_runLength - 1];
        put(code);
        const int added = m_nextCode;
        addString((static_cast<std::size_t>(code) << m_symbolBits) | m_runColour);
        if (m_nextCode == added + 1) {
            runs.push_back(static_cast<std::uint16_t>(added));
        }
        m_runLength = 1; // the pixel that did not fit starts the next string
        ++i;
    }
    m_current = runs[m_runLength - 1];
}

void LzwEncoder::add(const std::uint8_t* pixels, std::size_t count) {
    const unsigned mask = (1u << m_symbolBits) - 1;
    std::size_t i = 0;
    if (m_current < 0 && count > 0) {
        m_runColour = pixels[i++] & mask;
        m_runLength = 1;
        m_current = static_cast<int>(m_runColour);
    }
    const std::uint16_t* next = m_tables.next.data();
    while (i < count) {
        const unsigned pixel = pixels[i] & mask;
        if (m_runLength > 0 && pixel == m_runColour) {
            takeRun(pixels, i, count);
            next = m_tables.next.data();
            continue;
        }
        ++i;
        const std::size_t slot = (static_cast<std::size_t>(m_current) << m_symbolBits) | pixel;
        if (next[slot] != 0) {
            m_current = next[slot];
            m_runLength = 0;
            continue;
        }
        // The width test after each code sees the code count before the new
        // string is added, as giflib's does.
        put(m_current);
        addString(slot);
        m_current = static_cast<int>(pixel);
        m_runColour = pixel;
        m_runLength = 1;
    }
}

void LzwEncoder::finish() {
    if (m_current >= 0) {
        put(m_current);
    }
    put(m_endCode);
    for (; m_bitCount > 0; m_bitCount -= 8) {
        putByte(static_cast<std::uint8_t>(m_bits & 0xffu));
        m_bits >>= 8;
    }
    m_bitCount = 0;
    if (m_blockLength > 0) {
        m_block[0] = static_cast<char>(m_blockLength);
        m_blocks.append(m_block.data(), m_blockLength + 1);
        m_blockLength = 0;
    }
}

void LzwEncoder::put(int code) {
    m_bits |= static_cast<std::uint32_t>(code) << m_bitCount;
    m_bitCount += m_codeBits;
    while (m_bitCount >= 8) {
        putByte(static_cast<std::uint8_t>(m_bits & 0xffu));
        m_bits >>= 8;
        m_bitCount -= 8;
    }
    if (m_nextCode >= m_codeLimit) {
        m_codeLimit = 1 << ++m_codeBits;
    }
}

void LzwEncoder::putByte(std::uint8_t byte) {
    if (m_blockLength == BlockBytes) {
        m_block[0] = static_cast<char>(BlockBytes);
        m_blocks.append(m_block.data(), BlockBytes + 1);
        m_blockLength = 0;
    }
    m_block[static_cast<std::size_t>(++m_blockLength)] = static_cast<char>(byte);
}

} // namespace kaleido
