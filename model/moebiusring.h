#pragma once
// The Moebius ring: n >= 7 identical links, every two consecutive hinges
// twisted by the same critical angle alpha_n, with one motion, a periodic
// eversion, and the topology of a threefold-twisted Moebius band. The third
// model beside kaleidober and the rigid ring.
//
// moebiuscurve.h builds the ring from Jacobi's elliptic functions as a
// discrete curve whose hinge directions are its binormals: hinge j is the
// segment X_j -+ L b_j (vertex 2j at the minus end), 2L long, consecutive
// midpoints d = L sqrt 2 apart, link j spanned by hinges j and j + 1. The
// curve closes with its binormals reversed, so the closing link n - 1 meets
// hinge 0 reversed: the wrap-around copies after the 2n vertices say so,
// copy 2n + i holding vertex i with the two ends of its hinge swapped
// (2n is vertex 1, 2n + 1 is vertex 0). Every link has the same handedness.
//
// The turning angle in whole degrees maps linearly onto omega, 0..360 onto
// one period 4K, so that 360 degrees gives the start pose again. The
// curve's construction moves the ring as a whole (link 0 stays fixed), and
// that motion is removed by placing every pose rigidly where it best fits
// one reference: the pose at 0 degrees, centred on the origin, its best-fit
// plane z = 0, its hinge midpoints running counter-clockwise about z and
// hinge 0's midpoint at the azimuth where the other rings keep hinge 0.
// Each later pose is centred and then turned by the rotation that
// minimises the squared distances of its vertices to the reference's
// corresponding vertices. A fit to one fixed pose is periodic by
// construction (a fit to the previous pose would drift over a period).
//
// Sines and cosines are computed only on a count's first use, when the
// modulus is solved for and the 360 poses are cached; a build after that
// scales a cached pose and allocates nothing.

#include "kaleidomodel.h"
#include "ringhinges.h"

#include <array>
#include <cstdint>

namespace kaleido {

// The counts this model builds: 7 to 22.
inline constexpr std::int32_t FewestMoebiusLinks = 7;
bool moebiusRingSupports(std::int32_t count);

// alpha_n in radians and the modulus k_n; 0 for a count it does not build.
double moebiusRingTwist(std::int32_t count);
double moebiusRingModulus(std::int32_t count);

// As buildRigidRing: vertices with their nine wrap-around copies, faces
// wound outwards, probe points, TurnAngle in radians of the angle as given,
// EdgeLength as given; the turning angle taken mod 360 and |L| as the size.
// For an unsupported count it returns false, sets VertexCount and FaceCount
// to 0 and writes nothing else.
bool buildMoebiusRing(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                      std::int32_t turnDegrees);

// The placed hinges (ringhinges.h) at any turning angle (radians; 2 pi is
// one period). For studies between the whole degrees; it evaluates
// elliptic functions on every call. False, and nothing written, for an
// unsupported count.
bool moebiusRingHinges(std::int32_t count, long double turn, RingHinges& hinges);

} // namespace kaleido
