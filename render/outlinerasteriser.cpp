/*
 * Draws the closed outline of a face side by side, stepping in fixed point along the axis on which
 * the side is longer. Each side covers a half-open run of rows or columns, and Stroker carries the
 * last pixel, direction and slope flag over to the next side, which then drops a shared pixel or
 * fills a gap at the corner. As the first side has no predecessor, drawClosed must have
 * calculateLastPoint work out the end of the closing side before anything is drawn. Sides are
 * clipped in floating point before they are converted.
 */
#include "outlinerasteriser.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace kaleido {
namespace {

enum Caps : int { NoCaps = 0, CapBegin = 1, CapEnd = 2 };

// Flipping a direction with its axis's mask gives the opposite one: 1 ^ 3 is 2 and 4 ^ 12 is 8.
// NoDirection or a direction on the other axis gives no match; 4 ^ 3 is 7.
enum Direction : int {
    NoDirection = 0,
    TopToBottom = 1,
    BottomToTop = 2,
    LeftToRight = 4,
    RightToLeft = 8,
    VerticalMask = 3,
    HorizontalMask = 12
};

struct Pixel {
    std::int32_t x;
    std::int32_t y;
};

// 16.16 fixed point in 64 bits, so that long steps cannot overflow.
using Fixed16 = std::int64_t;

// Takes two 26.6 lengths and returns their ratio in 16.16: 32 over 64 gives 32768, half a pixel
// per pixel. y must not be 0; the callers divide by the longer extent.
Fixed16 fixedDivide(std::int32_t x, std::int32_t y) {
    return Fixed16{x} * (Fixed16{1} << 16) / y;
}

int toFixed6(double v) {
    return static_cast<int>(v * 64.);
}

// A side whose ends are swapped must swap its caps too. The shifts rely on the values 1 and 2.
int swapCaps(int caps) {
    return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1);
}

// Half a pixel more at a capped end.
void capAdjust(int caps, int& from, int& to, Fixed16& across, Fixed16 step) {
    if ((caps & CapBegin) != 0) {
        from -= 32;
        across -= step >> 1;
    }
    // At whole-pixel corners only this cap adds a pixel, because runs are half-open. An end at 320
    // (pixel 5) moves to 352, and rounding then gives 6 instead of 5; a beginning at 320 moves to
    // 288 and still rounds to 5.
    if ((caps & CapEnd) != 0) {
        to += 32;
    }
}

class Stroker {
public:
    Stroker(const PixelBuffer& target, std::uint32_t colour)
        : target_(target), colour_(colour), xmin_(-1.0), xmax_(target.width + 1.0), ymin_(-1.0),
          ymax_(target.height + 1.0) {}

    void drawClosed(const PixelPoint* corners, int count);

private:
    bool clipLine(double& x1, double& y1, double& x2, double& y2);
    void calculateLastPoint(double rx1, double ry1, double rx2, double ry2);
    bool drawLine(double rx1, double ry1, double rx2, double ry2, int caps);
    // Still needed after clipLine, which lets lines run up to a pixel outside the surface.
    void plot(std::int32_t x, std::int32_t y) {
        if (x < 0 || x >= target_.width || y < 0 || y >= target_.height) {
            return;
        }
        target_.pixels[y * target_.pixelsPerLine + x] = colour_;
    }

    PixelBuffer target_;
    std::uint32_t colour_;
    double xmin_;
    double xmax_;
    double ymin_;
    double ymax_;
    // Where the previous side ended; a negative x means no such pixel, and drawLine then skips the
    // corner matching.
    Pixel lastPixel_{-1, -1};
    int lastDir_ = NoDirection;
    bool lastAxisAligned_ = false;
};

// True when the whole line lies outside; otherwise clips it roughly, in
// floating point, to one pixel around the surface.
bool Stroker::clipLine(double& x1, double& y1, double& x2, double& y2) {
    const auto clipped = [this] {
        lastPixel_.x = -1;
        return true;
    };
    // x is clipped before y, and the y tests use the moved ends, so a line passing outside a
    // corner is still dropped. On a 10 by 10 surface, (-5, 2) to (2, -5) becomes (-1, -2) to (2,
    // -5), which lies wholly above.
    if (x1 < xmin_) {
        if (x2 <= xmin_) {
            return clipped();
        }
        y1 += (y2 - y1) / (x2 - x1) * (xmin_ - x1);
        x1 = xmin_;
    } else if (x1 > xmax_) {
        if (x2 >= xmax_) {
            return clipped();
        }
        y1 += (y2 - y1) / (x2 - x1) * (xmax_ - x1);
        x1 = xmax_;
    }
    if (x2 < xmin_) {
        lastPixel_.x = -1;
        y2 += (y2 - y1) / (x2 - x1) * (xmin_ - x2);
        x2 = xmin_;
    } else if (x2 > xmax_) {
        lastPixel_.x = -1;
        y2 += (y2 - y1) / (x2 - x1) * (xmax_ - x2);
        x2 = xmax_;
    }
    if (y1 < ymin_) {
        if (y2 <= ymin_) {
            return clipped();
        }
        x1 += (x2 - x1) / (y2 - y1) * (ymin_ - y1);
        y1 = ymin_;
    } else if (y1 > ymax_) {
        if (y2 >= ymax_) {
            return clipped();
        }
        x1 += (x2 - x1) / (y2 - y1) * (ymax_ - y1);
        y1 = ymax_;
    }
    if (y2 < ymin_) {
        lastPixel_.x = -1;
        x2 += (x2 - x1) / (y2 - y1) * (ymin_ - y2);
        y2 = ymin_;
    } else if (y2 > ymax_) {
        lastPixel_.x = -1;
        x2 += (x2 - x1) / (y2 - y1) * (ymax_ - y2);
        y2 = ymax_;
    }
    return false;
}

// The direction and last pixel of the closing side, so that the first side
// neither repeats nor misses the corner pixel they share.
void Stroker::calculateLastPoint(double rx1, double ry1, double rx2, double ry2) {
    lastPixel_ = {-1, -1};
    if (clipLine(rx1, ry1, rx2, ry2)) {
        return;
    }
    int x1 = toFixed6(rx1);
    int y1 = toFixed6(ry1);
    int x2 = toFixed6(rx2);
    int y2 = toFixed6(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy) {
        bool swapped = false;
        if (y1 > y2) {
            swapped = true;
            std::swap(y1, y2);
            std::swap(x1, x2);
        }
        const Fixed16 xinc = fixedDivide(x2 - x1, y2 - y1);
        Fixed16 x = Fixed16{x1} * (1 << 10);
        const int y = (y1 + 32) >> 6;
        const int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        if (y != ys) {
            x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
            // A swapped side really runs upwards, so it ends at the top row y. Otherwise it ends
            // at ys - 1, the row before the far corner, ys - y - 1 steps further on.
            if (swapped) {
                lastPixel_ = {static_cast<std::int32_t>(x >> 16), y};
                lastDir_ = BottomToTop;
            } else {
                lastPixel_ = {static_cast<std::int32_t>((x + (ys - y - 1) * xinc) >> 16), ys - 1};
                lastDir_ = TopToBottom;
            }
            lastAxisAligned_ = std::abs(xinc) < (1 << 14);
        }
    } else {
        // dx is at least dy here, so 0 means that both ends coincide and there is no slope to
        // divide out.
        if (dx == 0) {
            return;
        }
        bool swapped = false;
        if (x1 > x2) {
            swapped = true;
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const Fixed16 yinc = fixedDivide(y2 - y1, x2 - x1);
        Fixed16 y = Fixed16{y1} * (1 << 10);
        const int x = (x1 + 32) >> 6;
        const int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if (x != xs) {
            y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
            if (swapped) {
                lastPixel_ = {x, static_cast<std::int32_t>(y >> 16)};
                lastDir_ = RightToLeft;
            } else {
                lastPixel_ = {xs - 1, static_cast<std::int32_t>((y + (xs - x - 1) * yinc) >> 16)};
                lastDir_ = LeftToRight;
            }
            lastAxisAligned_ = std::abs(yinc) < (1 << 14);
        }
    }
}

// One side. The hard part is the corners: no pixel twice where a side
// meets the one before, none missing where the drawing turns.
bool Stroker::drawLine(double rx1, double ry1, double rx2, double ry2, int caps) {
    bool didDraw = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
    if (clipLine(rx1, ry1, rx2, ry2)) {
        // Counts as drawn, so that drawClosed moves on to the next corner instead of holding this
        // start.
        return true;
    }
    int x1 = toFixed6(rx1);
    int y1 = toFixed6(ry1);
    int x2 = toFixed6(rx2);
    int y2 = toFixed6(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    // Read after clipLine, which may have cleared it; a side that rounds to no pixels writes it
    // back unchanged.
    Pixel last = lastPixel_;

    if (dx < dy) {
        int dir = TopToBottom;
        bool swapped = false;
        if (y1 > y2) {
            swapped = true;
            std::swap(y1, y2);
            std::swap(x1, x2);
            caps = swapCaps(caps);
            dir = BottomToTop;
        }
        const Fixed16 xinc = fixedDivide(x2 - x1, y2 - y1);
        Fixed16 x = Fixed16{x1} * (1 << 10);
        // The side doubles back on the previous one, so its starting corner gets a cap; after a
        // swap that corner is the y2 end.
        if ((lastDir_ ^ VerticalMask) == dir) {
            caps |= swapped ? CapEnd : CapBegin;
        }
        capAdjust(caps, y1, y2, x, xinc);
        int y = (y1 + 32) >> 6;
        int ys = (y2 + 32) >> 6;
        const int round = xinc > 0 ? 32 : 0;
        if (y != ys) {
            // Moves x from y1 to the first row, plus half a step when the slope is positive. From
            // (0, 0) to (2, 4), xinc is 32768 and x starts at 16384, so rows 0 to 3 get columns 0,
            // 0, 1, 1, and the corner in row 4 is left to the next side.
            x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
            Pixel first{static_cast<std::int32_t>(x >> 16), y};
            last = {static_cast<std::int32_t>((x + (ys - y - 1) * xinc) >> 16), ys - 1};
            if (swapped) {
                std::swap(first, last);
            }
            const bool axisAligned = std::abs(xinc) < (1 << 14);
            if (lastPixel_.x >= 0) {
                // The previous side already drew this pixel, so the run gives up one at its start:
                // the bottom row if swapped, otherwise the top row, where x must step along too.
                if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                    if (swapped) {
                        --ys;
                    } else {
                        ++y;
                        x += xinc;
                    }
                } else if (lastDir_ != dir &&
                           (((axisAligned && lastAxisAligned_) && lastPixel_.x != first.x &&
                             lastPixel_.y != first.y) ||
                            (std::abs(lastPixel_.x - first.x) > 1 ||
                             std::abs(lastPixel_.y - first.y) > 1))) {
                    if (swapped) {
                        ++ys;
                    } else {
                        --y;
                        x -= xinc;
                    }
                }
            }
            lastDir_ = dir;
            lastAxisAligned_ = axisAligned;
            do {
                plot(static_cast<std::int32_t>(x >> 16), y);
                x += xinc;
            } while (++y < ys);
            didDraw = true;
        }
    } else {
        if (dx == 0) {
            return true;
        }
        int dir = LeftToRight;
        bool swapped = false;
        if (x1 > x2) {
            swapped = true;
            std::swap(x1, x2);
            std::swap(y1, y2);
            caps = swapCaps(caps);
            dir = RightToLeft;
        }
        const Fixed16 yinc = fixedDivide(y2 - y1, x2 - x1);
        Fixed16 y = Fixed16{y1} * (1 << 10);
        if ((lastDir_ ^ HorizontalMask) == dir) {
            caps |= swapped ? CapEnd : CapBegin;
        }
        capAdjust(caps, x1, x2, y, yinc);
        int x = (x1 + 32) >> 6;
        int xs = (x2 + 32) >> 6;
        const int round = yinc > 0 ? 32 : 0;
        if (x != xs) {
            y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
            Pixel first{x, static_cast<std::int32_t>(y >> 16)};
            last = {xs - 1, static_cast<std::int32_t>((y + (xs - x - 1) * yinc) >> 16)};
            if (swapped) {
                std::swap(first, last);
            }
            const bool axisAligned = std::abs(yinc) < (1 << 14);
            if (lastPixel_.x >= 0) {
                if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                    if (swapped) {
                        --xs;
                    } else {
                        ++x;
                        y += yinc;
                    }
                } else if (lastDir_ != dir &&
                           (((axisAligned && lastAxisAligned_) && lastPixel_.x != first.x &&
                             lastPixel_.y != first.y) ||
                            (std::abs(lastPixel_.x - first.x) > 1 ||
                             std::abs(lastPixel_.y - first.y) > 1))) {
                    // Lengthens the run by one at its start. In a square through (0, 0), (5, 0),
                    // (5, 5) and (0, 5), the right side ends at (5, 4) and the bottom side would
                    // begin at (4, 5), touching only diagonally. Both are axis-aligned, so xs
                    // grows from 5 to 6 and (5, 5) is drawn.
                    if (swapped) {
                        ++xs;
                    } else {
                        --x;
                        y -= yinc;
                    }
                }
            }
            lastDir_ = dir;
            lastAxisAligned_ = axisAligned;
            do {
                plot(x, static_cast<std::int32_t>(y >> 16));
                y += yinc;
            } while (++x < xs);
            didDraw = true;
        }
    }
    lastPixel_ = last;
    return didDraw;
}

void Stroker::drawClosed(const PixelPoint* corners, int count) {
    if (count < 2) {
        return;
    }
    const auto px = [&](int i) { return static_cast<double>(corners[i].x); };
    const auto py = [&](int i) { return static_cast<double>(corners[i].y); };
    lastPixel_ = {INT_MIN, INT_MIN};
    calculateLastPoint(px(count - 1), py(count - 1), px(0), py(0));
    double x = px(0);
    double y = py(0);
    for (int i = 1; i < count; ++i) {
        const bool moved = drawLine(x, y, px(i), py(i), NoCaps);
        // A side too short to draw keeps its start for the next one, except
        // at the first and the last corner.
        if (moved || i == 1 || i == count - 1) {
            x = px(i);
            y = py(i);
        }
    }
    // The loop leaves x and y on the last corner, so this is the side calculateLastPoint worked
    // out in advance.
    drawLine(x, y, px(0), py(0), NoCaps);
}

} // namespace

bool outlineIsInProvenDomain(const DrawnFace& face, std::int32_t width, std::int32_t height) {
    if (face.clipped || face.cornerCount != 3) {
        return false;
    }
    const PixelPoint* c = face.corners.data();
    for (int k = 0; k < 3; ++k) {
        // Corners that pass lie well within clipLine's band of -1 to width + 1 and -1 to height +
        // 1, so no side of such a face is shortened.
        if (c[k].x < 0 || c[k].y < 0 || c[k].x >= width || c[k].y >= height) {
            return false;
        }
    }
    return !(c[0] == c[1] || c[1] == c[2] || c[2] == c[0]);
}

// Each call makes its own Stroker, so no corner state passes from one face to the next. The domain
// above is not checked here; that is up to the caller.
void drawClosedOutline(const PixelBuffer& target, const PixelPoint* corners, int count,
                       std::uint32_t colour) {
    Stroker(target, colour).drawClosed(corners, count);
}

} // namespace kaleido
