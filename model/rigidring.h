#pragma once
// A ring of n rigid, congruent tetrahedra that turns through itself: the
// second model beside kaleidober, whose tetrahedra change shape instead.
//
// Tetrahedron k is spanned by hinge edges k and k + 1 (mod n), each 2L long.
// The midpoints m_k of the hinge edges are the feet of their common
// perpendiculars, so they form a closed polygon of n sides of length d whose
// side t_k = (m_{k+1} - m_k) / d is perpendicular to the hinge directions b_k
// and b_{k+1}, and consecutive hinges are perpendicular (b_k . b_{k+1} = 0).
// For n >= 8 the tetrahedra are regular (d = L sqrt 2). Six regular ones
// pass through each other, so n = 6 has isosceles tetrahedra (hinge edges 2L,
// the other four edges equal) with d = 1.74 L: a tetrahedron's dihedral
// angle at a hinge edge is 2 atan(L / d), and where a hinge lies straight the
// next one bends by 4 pi / n, leaving its two tetrahedra 180 - 120 degrees
// between them; so they clear each other only for d / L > tan(2 pi / n) =
// sqrt 3 = 1.7320..., and other pairs first touch at the same bound.
//
// The motion is the symmetric one: a rotation by 4 pi / n about the z axis
// takes hinge k to hinge k + 2. The ring stays centred on the origin, and
// hinge k's midpoint stays in the half-plane through the z axis at azimuth
// 2 pi k / n + pi / 32, where kaleidober keeps hinge k.
//
// The turning angle tau is the angle through which every tetrahedron has
// turned about its own axis t_k. At 0 degrees all midpoints lie in the plane
// z = 0, the even hinges horizontal and radial (vertex 2k inside), the odd
// ones vertical (vertex 2k + 1 above), as in kaleidober's ring at 0 degrees;
// at 90 degrees the ring is flat again with the even hinges vertical (vertex
// 2k above) and the odd ones radial (vertex 2k inside), again as there. Each
// quarter turn puts one hinge of every tetrahedron through a straight pose,
// and every face has turned to the viewer once the angle has run through
// 360. Angles are whole degrees mod 360. In numbers: with the vertical e_z
// written in tetrahedron 0's frame, e_z . b_0 = -c sin tau and
// e_z . b_1 = c cos tau, where e_z . t_0 = s, c = sqrt(1 - s^2) and
// s / c^2 = -tan(2 pi / n) sin tau cos tau. (b_k points from vertex 2k to
// vertex 2k + 1.)

#include "kaleidomodel.h"
#include "ringhinges.h"

#include <array>
#include <cstdint>

namespace kaleido {

// The counts this model builds: the even ones from 6 to 22.
inline constexpr std::int32_t FewestRigidTetrahedra = 6;
bool rigidRingSupports(std::int32_t count);

// d / L, the distance of a tetrahedron's two hinge edges over L; 0 for a
// count the model does not build.
double rigidRingSpacing(std::int32_t count);

// Fills the model as kaleidober does (vertices with their nine wrap-around
// copies, faces, probe points, TurnAngle in radians of the angle as given,
// EdgeLength as given), with the turning angle taken mod 360 and |L| as the
// size, so that a negative edge length builds the same ring as its absolute
// value and zero a ring shrunk to the origin. Each count's 360 poses are
// computed on its first use; after that a build allocates nothing.
// For an unsupported count it returns false, sets VertexCount and FaceCount
// to 0 and writes nothing else.
bool buildRigidRing(KaleidoModel& model, std::int32_t count, std::int32_t edgeLength,
                    std::int32_t turnDegrees);

// The hinges (ringhinges.h) at any turning angle (radians, not only whole
// degrees) and any spacing d / L. For studies of the motion, such as where
// a spacing makes the tetrahedra collide; it computes sines and cosines on
// every call. False, and nothing written, for an unsupported count.
bool rigidRingHinges(std::int32_t count, long double turn, long double spacing, RingHinges& hinges);

} // namespace kaleido
