#pragma once
// A point of the sheet, in millimetres.

namespace kaleido {

struct Point2 {
    double x;
    double y;
    friend bool operator==(const Point2&, const Point2&) = default;
};

} // namespace kaleido
