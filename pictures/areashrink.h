#pragma once
// A picture made smaller once, as it is read: every pixel of the smaller
// picture is the average of the part of the larger one it covers, each
// pixel weighted by how much of it lies inside, so a fine pattern comes out
// as its mean colour instead of aliasing. The rows come in one at a time,
// so the larger picture never has to be held whole. In whole numbers, so
// that every system gets the same pixels.

#include <QImage>

#include <cstdint>
#include <vector>

namespace kaleido {

class AreaShrink {
public:
    // From `fromWidth` x `fromHeight` to `toWidth` x `toHeight`, neither
    // larger than its source side nor below 1 (else never ready).
    AreaShrink(int fromWidth, int fromHeight, int toWidth, int toHeight);

    // False when there was no memory for the result, or the sizes are wrong.
    bool ready() const { return !m_out.isNull(); }

    // The next row of the source, `fromWidth` opaque pixels (0xffRRGGBB).
    void addRow(const QRgb* row);

    // Once every row is in: the smaller picture, Format_RGB32.
    QImage result() const { return m_out; }

private:
    void finishRow();

    int m_fromWidth;
    int m_fromHeight;
    int m_toWidth;
    int m_toHeight;
    int m_row = 0;    // source rows taken
    int m_outRow = 0; // result rows written
    // For source column i: the first result column it falls in, and how
    // much of it (in 1/toWidth of a source pixel) lies there; the rest
    // falls into the next column.
    std::vector<std::int32_t> m_column;
    std::vector<std::uint32_t> m_columnShare;
    // One source row summed across, 3 channels a result column (and room
    // for a last share of nothing past the end).
    std::vector<std::uint64_t> m_across;
    // The result row being made and the next, 3 channels a pixel.
    std::vector<std::uint64_t> m_sums;
    QImage m_out;
};

// `image` shrunk to `width` x `height` in one go; null for a size the
// shrink does not take, or without the memory for it.
QImage shrinkImage(const QImage& image, int width, int height);

} // namespace kaleido
