#include "areashrink.h"

#include <algorithm>
#include <new>

namespace kaleido {
namespace {

constexpr std::size_t Channels = 3;

} // namespace

// Source pixel i spans [i * to, (i + 1) * to) and result pixel x spans
// [x * from, (x + 1) * from) on a common integer scale, so every share is
// a whole number and a result pixel's shares add up to `from` on each axis.
AreaShrink::AreaShrink(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : m_fromWidth(fromWidth), m_fromHeight(fromHeight), m_toWidth(toWidth), m_toHeight(toHeight) {
    if (toWidth < 1 || toHeight < 1 || toWidth > fromWidth || toHeight > fromHeight) {
        return;
    }
    m_out = QImage(toWidth, toHeight, QImage::Format_RGB32);
    if (m_out.isNull()) {
        return;
    }
    const std::size_t rowLength = static_cast<std::size_t>(toWidth) * Channels;
    try {
        m_column.resize(static_cast<std::size_t>(fromWidth));
        m_columnShare.resize(static_cast<std::size_t>(fromWidth));
        m_across.assign(rowLength + Channels, 0);
        m_sums.assign(2 * rowLength, 0);
    } catch (const std::bad_alloc&) {
        m_out = QImage();
        return;
    }
    for (int i = 0; i < fromWidth; ++i) {
        const std::int64_t start = std::int64_t{i} * toWidth;
        const auto x = static_cast<std::int32_t>(start / fromWidth);
        m_column[static_cast<std::size_t>(i)] = x;
        m_columnShare[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(
            std::min(start + toWidth, std::int64_t{x + 1} * fromWidth) - start);
    }
}

// The row is summed across once, then added down into the result row it
// starts in and, for the rest of it, the next. A channel's sum stays below
// 255 * fromWidth * fromHeight.
void AreaShrink::addRow(const QRgb* row) {
    if (!ready() || m_row >= m_fromHeight) {
        return;
    }
    std::fill(m_across.begin(), m_across.end(), 0);
    const auto toWidth = static_cast<std::uint64_t>(m_toWidth);
    for (int i = 0; i < m_fromWidth; ++i) {
        const QRgb c = row[i];
        std::uint64_t* at =
            &m_across[Channels * static_cast<std::size_t>(m_column[static_cast<std::size_t>(i)])];
        const std::uint64_t first = m_columnShare[static_cast<std::size_t>(i)];
        const std::uint64_t rest = toWidth - first;
        const std::uint64_t channels[Channels] = {static_cast<std::uint64_t>(qRed(c)),
                                                  static_cast<std::uint64_t>(qGreen(c)),
                                                  static_cast<std::uint64_t>(qBlue(c))};
        for (std::size_t k = 0; k < Channels; ++k) {
            at[k] += channels[k] * first;
            at[Channels + k] += channels[k] * rest;
        }
    }
    const std::int64_t start = std::int64_t{m_row} * m_toHeight;
    const std::int64_t end = start + m_toHeight;
    const std::int64_t boundary = std::int64_t{m_outRow + 1} * m_fromHeight;
    const auto first = static_cast<std::uint64_t>(std::min(end, boundary) - start);
    const std::uint64_t rest = static_cast<std::uint64_t>(m_toHeight) - first;
    const std::size_t rowLength = static_cast<std::size_t>(m_toWidth) * Channels;
    for (std::size_t j = 0; j < rowLength; ++j) {
        m_sums[j] += m_across[j] * first;
        m_sums[rowLength + j] += m_across[j] * rest;
    }
    ++m_row;
    // A source row is no taller than a result row: it ends at most one.
    if (end >= boundary) {
        finishRow();
    }
}

void AreaShrink::finishRow() {
    const std::uint64_t whole =
        static_cast<std::uint64_t>(m_fromWidth) * static_cast<std::uint64_t>(m_fromHeight);
    auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_outRow));
    for (std::size_t x = 0; x < static_cast<std::size_t>(m_toWidth); ++x) {
        const std::uint64_t* s = &m_sums[Channels * x];
        const auto mean = [&](std::size_t k) {
            return static_cast<int>((s[k] + whole / 2) / whole);
        };
        line[x] = qRgb(mean(0), mean(1), mean(2));
    }
    const auto next = m_sums.begin() + static_cast<std::ptrdiff_t>(m_sums.size() / 2);
    std::copy(next, m_sums.end(), m_sums.begin());
    std::fill(next, m_sums.end(), 0);
    ++m_outRow;
}

QImage shrinkImage(const QImage& image, int width, int height) {
    AreaShrink shrink(image.width(), image.height(), width, height);
    if (!shrink.ready()) {
        return {};
    }
    const QImage in = image.convertToFormat(QImage::Format_RGB32);
    if (in.isNull()) {
        return {};
    }
    for (int y = 0; y < in.height(); ++y) {
        shrink.addRow(reinterpret_cast<const QRgb*>(in.constScanLine(y)));
    }
    return shrink.result();
}

} // namespace kaleido
