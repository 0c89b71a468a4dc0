/*
 * Finds centroids, principal axes and best-fitting rotations of point sets, the last two as
 * eigenproblems of small symmetric matrices. One Jacobi solver serves both: principalAxes gives it
 * a 3 x 3 spread matrix, bestRotation a 4 x 4 matrix whose eigenvectors are quaternions. Both sum
 * products of raw coordinates, so callers subtract the centroid first. The solver leaves its
 * eigenvalues unsorted, and its callers pick by size.
 */
#include "pointfit.h"

#include <cmath>
#include <limits>
#include <utility>

namespace kaleido {
namespace {

constexpr std::int32_t MaxSweeps = 60;

template <std::size_t N> using Square = std::array<std::array<Extended, N>, N>;

// Jacobi's method: plane rotations until the off-diagonal part vanishes.
// On return a holds the eigenvalues on its diagonal and column j of
// vectors the eigenvector of a[j][j].
template <std::size_t N> void symmetricEigen(Square<N>& a, Square<N>& vectors) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j) {
            vectors[i][j] = i == j ? 1 : 0;
        }
    }
    for (std::int32_t sweep = 0; sweep < MaxSweeps; ++sweep) {
        // The upper triangle is enough, as the matrix is symmetric. Measuring it against the
        // diagonal makes the test independent of the points' scale.
        Extended off = 0;
        Extended scale = 0;
        for (std::size_t p = 0; p < N; ++p) {
            scale += std::fabs(a[p][p]);
            for (std::size_t q = p + 1; q < N; ++q) {
                off += std::fabs(a[p][q]);
            }
        }
        if (off == 0 || off <= scale * std::numeric_limits<Extended>::epsilon() * 1e-3L) {
            return;
        }
        for (std::size_t p = 0; p < N; ++p) {
            for (std::size_t q = p + 1; q < N; ++q) {
                if (a[p][q] == 0) {
                    continue;
                }
                // The smaller root of t^2 + 2 theta t - 1 = 0.
                const Extended theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                // This root has |t| <= 1, a turn of at most 45 degrees, and adding magnitudes
                // avoids cancellation: theta = 0.75 gives t = 1 / (0.75 + 1.25) = 0.5.
                const Extended t =
                    (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const Extended c = 1 / std::sqrt(t * t + 1);
                const Extended s = t * c;
                // Columns first, then rows: together they keep the eigenvalues and clear a[p][q].
                // A block with 2 on the diagonal and 1 off it ends with 1 and 3 on the diagonal. A
                // later rotation may refill the cleared entry, hence the repeated sweeps.
                for (std::size_t r = 0; r < N; ++r) {
                    const Extended arp = a[r][p];
                    const Extended arq = a[r][q];
                    a[r][p] = c * arp - s * arq;
                    a[r][q] = s * arp + c * arq;
                }
                for (std::size_t r = 0; r < N; ++r) {
                    const Extended apr = a[p][r];
                    const Extended aqr = a[q][r];
                    a[p][r] = c * apr - s * aqr;
                    a[q][r] = s * apr + c * aqr;
                }
                // Columns alone are turned here, so that vectors gathers the product of the
                // rotations.
                for (std::size_t r = 0; r < N; ++r) {
                    const Extended vrp = vectors[r][p];
                    const Extended vrq = vectors[r][q];
                    vectors[r][p] = c * vrp - s * vrq;
                    vectors[r][q] = s * vrp + c * vrq;
                }
            }
        }
    }
}

ExtendedPoint unitColumn(const Square<3>& v, std::size_t j) {
    const ExtendedPoint p{v[0][j], v[1][j], v[2][j]};
    return (1 / std::sqrt(dot(p, p))) * p;
}

} // namespace

// count must be at least 1, as the sum is divided by it.
ExtendedPoint centroid(const ExtendedPoint* points, std::int32_t count) {
    ExtendedPoint sum{0, 0, 0};
    for (std::int32_t i = 0; i < count; ++i) {
        sum = sum + points[i];
    }
    return (static_cast<Extended>(1) / count) * sum;
}

std::array<ExtendedPoint, 3> principalAxes(const ExtendedPoint* points, std::int32_t count) {
    Square<3> spread{};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::array<Extended, 3> p{points[i].x, points[i].y, points[i].z};
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t c = 0; c < 3; ++c) {
                spread[r][c] += p[r] * p[c];
            }
        }
    }
    Square<3> vectors{};
    symmetricEigen(spread, vectors);
    std::array<std::size_t, 3> order{0, 1, 2};
    // Sorts indices and leaves the matrix alone: eigenvalues 2, 9, 5 give the order 1, 2, 0.
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = i + 1; j < 3; ++j) {
            if (spread[order[j]][order[j]] > spread[order[i]][order[i]]) {
                std::swap(order[i], order[j]);
            }
        }
    }
    return {unitColumn(vectors, order[0]), unitColumn(vectors, order[1]),
            unitColumn(vectors, order[2])};
}

Rotation bestRotation(const ExtendedPoint* moving, const ExtendedPoint* fixed, std::int32_t count) {
    Square<3> s{};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::array<Extended, 3> p{moving[i].x, moving[i].y, moving[i].z};
        const std::array<Extended, 3> q{fixed[i].x, fixed[i].y, fixed[i].z};
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t c = 0; c < 3; ++c) {
                // Rows belong to moving and columns to fixed; exchanging them would give the
                // inverse rotation.
                s[r][c] += p[r] * q[c];
            }
        }
    }
    const Extended xx = s[0][0], xy = s[0][1], xz = s[0][2];
    const Extended yx = s[1][0], yy = s[1][1], yz = s[1][2];
    const Extended zx = s[2][0], zy = s[2][1], zz = s[2][2];
    // For a unit quaternion q, q^T n q is the sum of fixed_i . (R moving_i). Rotation keeps
    // lengths, so the largest sum gives the smallest squared distances.
    Square<4> n{{{xx + yy + zz, yz - zy, zx - xz, xy - yx},
                 {yz - zy, xx - yy - zz, xy + yx, zx + xz},
                 {zx - xz, xy + yx, yy - xx - zz, yz + zy},
                 {xy - yx, zx + xz, yz + zy, zz - xx - yy}}};
    Square<4> vectors{};
    symmetricEigen(n, vectors);
    std::size_t top = 0;
    for (std::size_t j = 1; j < 4; ++j) {
        // Compared with their signs: a large negative eigenvalue marks a poor fit.
        if (n[j][j] > n[top][top]) {
            top = j;
        }
    }
    Extended w = vectors[0][top], x = vectors[1][top], y = vectors[2][top], z = vectors[3][top];
    const Extended norm = std::sqrt(w * w + x * x + y * y + z * z);
    w /= norm;
    x /= norm;
    y /= norm;
    z /= norm;
    Rotation r;
    // The entries are quadratic, so q and -q give the same matrix and the eigenvector's sign does
    // not matter. With w = z = sqrt(1/2) and x = y = 0 the rows are a quarter turn about z, taking
    // (1, 0, 0) to (0, 1, 0).
    r.rows[0] = {w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y)};
    r.rows[1] = {2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x)};
    r.rows[2] = {2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z};
    return r;
}

} // namespace kaleido
