/*
 * Measures how much a frame loses when it is reduced to a GIF palette, and makes the pictures to
 * measure it on. A frame is turned into palette indices, rebuilt from them and split into colour
 * planes, which are compared with the original's twice: pixel by pixel, and after a blur that
 * stands for the eye. The size of the encoded frame is taken from the same indices. The test
 * pictures use fixed seeds and no clock, so runs can be compared with each other.
 */
#include "ditherquality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr int Channels = 3;
// Binomial 1 4 6 4 1: about a Gaussian of one pixel, what the eye does at
// a short distance; its weights add up to 16 on each axis.
constexpr std::array<int, 5> BlurWeights{1, 4, 6, 4, 1};
// Tied to BlurWeights: 2 * 2 + 1 = 5 weights, the middle one at index 2.
constexpr int BlurReach = 2;
// The blur does not divide, so that nothing is rounded away; meanDifference() takes this factor
// out at the end.
constexpr int BlurScale = 16 * 16;

// One primary of a picture, a level a pixel, row by row.
using Plane = std::vector<int>;

// Reads each line as QRgb, so the image must have 32 bits a pixel. Alpha is left out.
std::array<Plane, Channels> planesOf(const QImage& image) {
    std::array<Plane, Channels> planes;
    for (Plane& p : planes) {
        p.reserve(static_cast<std::size_t>(image.width()) * image.height());
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            planes[0].push_back(qRed(line[x]));
            planes[1].push_back(qGreen(line[x]));
            planes[2].push_back(qBlue(line[x]));
        }
    }
    return planes;
}

// In 256ths of a level; the edges repeat their last pixel.
Plane blurred(const Plane& plane, int width, int height) {
    // Rows first, then columns over that result: 5 + 5 products a pixel instead of 25. One pixel
    // of 255 on black gives 6 * 255 = 1530 after the rows and 6 * 1530 = 9180 after the columns,
    // about 36 levels. The largest value, 255 * 256 = 65280, fits an int easily.
    Plane across(plane.size());
    Plane both(plane.size());
    const auto at = [width](int x, int y) { return static_cast<std::size_t>(y) * width + x; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int k = -BlurReach; k <= BlurReach; ++k) {
                // At x = 0 the first pixel counts with 1 + 4 + 6 = 11 of the 16. The weights still
                // add up to 16, so an even area stays even up to the border.
                sum += BlurWeights[k + BlurReach] * plane[at(std::clamp(x + k, 0, width - 1), y)];
            }
            across[at(x, y)] = sum;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int k = -BlurReach; k <= BlurReach; ++k) {
                sum += BlurWeights[k + BlurReach] * across[at(x, std::clamp(y + k, 0, height - 1))];
            }
            both[at(x, y)] = sum;
        }
    }
    return both;
}

// The mean over all pixels and primaries, in levels. Both sides must have the same size. A single
// difference of 3 in a picture of two pixels gives 3 / (3 * 2) = 0.5.
double meanDifference(const std::array<Plane, Channels>& a, const std::array<Plane, Channels>& b,
                      double scale) {
    // 64 bits, because blurred values can differ by 65280 each and some 33,000 of those would
    // overflow an int.
    std::int64_t sum = 0;
    for (int c = 0; c < Channels; ++c) {
        for (std::size_t i = 0; i < a[c].size(); ++i) {
            sum += std::abs(a[c][i] - b[c][i]);
        }
    }
    return static_cast<double>(sum) / (scale * Channels * static_cast<double>(a[0].size()));
}

// xorshift32: the same clouds on every run.
struct Random {
    // Must not be zero: the shifts would then give zero for ever.
    std::uint32_t state = 2463534242u;
    // From 0 to below - 1; `below` must be positive.
    int next(int below) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % static_cast<std::uint32_t>(below));
    }
};

// Diamond-square on a grid of 2^n + 1: each step halves the spread.
std::vector<int> cloud(int side, Random& random) {
    // The side must be a power of two plus one, or the halving below misses cells.
    std::vector<int> grid(static_cast<std::size_t>(side) * side);
    const auto cell = [&grid, side](int x, int y) -> int& {
        return grid[static_cast<std::size_t>(y) * side + x];
    };
    const int last = side - 1;
    // From -spread to spread, both included: a spread of 64 draws 0 to 128 and takes 64 off.
    const auto jitter = [&random](int spread) { return random.next(2 * spread + 1) - spread; };
    for (const auto& [x, y] : {std::array{0, 0}, {0, last}, {last, 0}, {last, last}}) {
        cell(x, y) = jitter(1 << 16);
    }
    for (int size = last; size > 1; size /= 2) {
        const int half = size / 2;
        const int spread = size * 64;
        // First the middle of each square, from its four corners.
        for (int y = half; y < last; y += size) {
            for (int x = half; x < last; x += size) {
                cell(x, y) = (cell(x - half, y - half) + cell(x + half, y - half) +
                              cell(x - half, y + half) + cell(x + half, y + half)) /
                                 4 +
                             jitter(spread);
            }
        }
        // Then the middles of the edges, which need the square middles just set. The start
        // alternates by row: with size 512, rows 0 and 512 begin at x = 256 and row 256 at x = 0,
        // so no corner or middle is overwritten.
        for (int y = 0; y <= last; y += half) {
            for (int x = (y + half) % size; x <= last; x += size) {
                int sum = 0;
                int count = 0;
                for (const auto& [dx, dy] :
                     {std::array{-half, 0}, {half, 0}, {0, -half}, {0, half}}) {
                    // A cell on the border has only three neighbours, hence the count.
                    if (x + dx >= 0 && x + dx <= last && y + dy >= 0 && y + dy <= last) {
                        sum += cell(x + dx, y + dy);
                        ++count;
                    }
                }
                cell(x, y) = sum / count + jitter(spread);
            }
        }
    }
    const auto [low, high] = std::minmax_element(grid.begin(), grid.end());
    // At least 1, so that an even grid does not divide by zero. The lowest cell becomes 0, the
    // highest 255.
    const int range = std::max(*high - *low, 1);
    for (int& v : grid) {
        v = static_cast<int>((static_cast<std::int64_t>(v - *low) * 255) / range);
    }
    return grid;
}

} // namespace

QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t grain = 1;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            grain = grain * 1664525u + 1013904223u;
            // The top three bits, 0 to 7, become -4 to 3; the low bits of such a generator repeat
            // too soon. All three primaries get the same noise, so the grain changes brightness
            // more than hue.
            const int noise = static_cast<int>(grain >> 29) - 4;
            const auto level = [noise](double v) {
                return std::clamp(static_cast<int>(v) + noise, 0, 255);
            };
            line[x] = qRgb(level(128 + 100 * std::sin(x / 97.0 + y / 151.0)),
                           level(120 + 90 * std::sin(y / 71.0) * std::cos(x / 211.0)),
                           level(255.0 * (x + y) / (width + height)));
        }
    }
    return image;
}

QImage smoothGradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Stays within 0 to 255 without a clamp: red 40 to 219, green 200 down to 51, blue 60
            // to 179. At a width of 360 red rises one level every two pixels, the kind of slow
            // ramp on which a small palette shows bands.
            line[x] = qRgb(40 + 180 * x / width, 200 - 150 * y / height,
                           60 + 120 * (x + y) / (width + height));
        }
    }
    return image;
}

QImage plasma(int width, int height) {
    // 2^9 + 1, as cloud() needs it.
    constexpr int Side = 513;
    // One generator for all three clouds: each goes on where the last stopped, so the primaries
    // differ. A generator each would give three equal clouds, a grey picture.
    Random random;
    const std::vector<int> red = cloud(Side, random);
    const std::vector<int> green = cloud(Side, random);
    const std::vector<int> blue = cloud(Side, random);
    QImage small(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * Side + x;
            line[x] = qRgb(red[i], green[i], blue[i]);
        }
    }
    // Converted back because planesOf() counts on 32-bit pixels, whatever format the scaling
    // returns.
    return small.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

FrameQuality qualityOf(const QImage& frame, const GifPalette& palette) {
    FrameQuality q;
    std::vector<std::uint8_t> indices;
    // On failure the result keeps its initial values.
    if (!indexImage(frame, palette, indices)) {
        return q;
    }
    QImage shown(frame.size(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // The indices lie row by row without padding, unlike an image's lines.
            line[x] = palette.colours[indices[static_cast<std::size_t>(y) * frame.width() + x]];
        }
    }
    const auto wanted = planesOf(frame);
    const auto got = planesOf(shown);
    q.pixelError = meanDifference(wanted, got, 1.0);
    // Columns of 100 and 110 in turn for a wanted 105 have a pixel error of 5. Blurred, the
    // weights split into 1 + 6 + 1 and 4 + 4, equal halves, so away from the edges the error is 0:
    // this is where dithering pays.
    std::array<Plane, Channels> wantedBlurred;
    std::array<Plane, Channels> gotBlurred;
    for (int c = 0; c < Channels; ++c) {
        wantedBlurred[c] = blurred(wanted[c], frame.width(), frame.height());
        gotBlurred[c] = blurred(got[c], frame.width(), frame.height());
    }
    q.blurredError = meanDifference(wantedBlurred, gotBlurred, BlurScale);
    if (const auto encoded =
            encodeGifFrame(indices, nullptr, frame.width(), frame.height(), palette)) {
        // Counts the frame's code blocks alone; if the encoding fails, the initial value stays.
        q.bytes = encoded->codeBlocks.size();
    }
    return q;
}

} // namespace kaleido
