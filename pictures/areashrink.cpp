#include "areashrink.h"

#include <algorithm>

namespace kaleido {

// Source pixel i spans [i * to, (i + 1) * to) and result pixel x spans
// [x * from, (x + 1) * from) on a common integer scale, so every share is
// a whole number and a result pixel's shares add up to `from` on each axis.
AreaShrink::AreaShrink(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : m_fromWidth(fromWidth), m_fromHeight(fromHeight), m_toWidth(toWidth), m_toHeight(toHeight),
      m_out(toWidth, toHeight, QImage::Format_RGB32) {
    if (m_out.isNull()) {
        return;
    }
    try {
        m_column.resize(static_cast<std::size_t>(fromWidth));
        m_columnShare.resize(static_cast<std::size_t>(fromWidth));
        m_sums.assign(static_cast<std::size_t>(toWidth) * 3, 0);
    } catch (const std::bad_alloc&) {
        m_out = QImage();
        return;
    }
    for (int i = 0; i < fromWidth; ++i) {
        const std::int64_t start = std::int64_t{i} * toWidth;
        const std::int64_t end = start + toWidth;
        const auto x = static_cast<std::int32_t>(start / fromWidth);
        const std::int64_t boundary = std::int64_t{x + 1} * fromWidth;
        m_column[static_cast<std::size_t>(i)] = x;
        m_columnShare[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(std::min(end, boundary) - start);
    }
}

void AreaShrink::addRow(const QRgb* row) {
    if (!ready() || m_row >= m_fromHeight) {
        return;
    }
    const std::int64_t start = std::int64_t{m_row} * m_toHeight;
    const std::int64_t end = start + m_toHeight;
    ++m_row;
    // The row falls into result row m_outRow and perhaps, for the rest, the next.
    std::int64_t from = start;
    while (from < end) {
        const std::int64_t boundary = std::int64_t{m_outRow + 1} * m_fromHeight;
        const auto share = static_cast<std::uint64_t>(std::min(end, boundary) - from);
        for (int i = 0; i < m_fromWidth; ++i) {
            const QRgb c = row[i];
            const auto x = static_cast<std::size_t>(m_column[static_cast<std::size_t>(i)]);
            const auto first =
                static_cast<std::uint64_t>(m_columnShare[static_cast<std::size_t>(i)]);
            const std::uint64_t rest = static_cast<std::uint64_t>(m_toWidth) - first;
            const std::uint64_t channels[3] = {qRed(c) * share, qGreen(c) * share,
                                               qBlue(c) * share};
            for (std::size_t k = 0; k < 3; ++k) {
                m_sums[3 * x + k] += channels[k] * first;
                if (rest > 0) {
                    m_sums[3 * (x + 1) + k] += channels[k] * rest;
                }
            }
        }
        from += static_cast<std::int64_t>(share);
        if (from == boundary) {
            finishRow();
        }
    }
}

void AreaShrink::finishRow() {
    if (m_outRow >= m_toHeight) {
        return;
    }
    const std::uint64_t whole =
        static_cast<std::uint64_t>(m_fromWidth) * static_cast<std::uint64_t>(m_fromHeight);
    auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_outRow));
    for (int x = 0; x < m_toWidth; ++x) {
        std::uint64_t* s = &m_sums[3 * static_cast<std::size_t>(x)];
        const auto mean = [&](std::size_t k) {
            return static_cast<int>((s[k] + whole / 2) / whole);
        };
        line[x] = qRgb(mean(0), mean(1), mean(2));
        s[0] = s[1] = s[2] = 0;
    }
    ++m_outRow;
}

QImage shrinkImage(const QImage& image, int width, int height) {
    const QImage in = image.convertToFormat(QImage::Format_RGB32);
    AreaShrink shrink(in.width(), in.height(), width, height);
    if (in.isNull() || !shrink.ready()) {
        return {};
    }
    for (int y = 0; y < in.height(); ++y) {
        shrink.addRow(reinterpret_cast<const QRgb*>(in.constScanLine(y)));
    }
    return shrink.result();
}

} // namespace kaleido
