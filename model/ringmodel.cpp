/*
 * Routes each call to the classic, rigid or Moebius ring by a switch on the enumerator. The
 * switches have no default case, so a compiler can warn when a new enumerator is left out.
 */
#include "ringmodel.h"

#include "moebiusring.h"
#include "rigidring.h"

namespace kaleido {

std::string_view ringName(RingModel ring) {
    switch (ring) {
    case RingModel::Classic:
        return {};
    case RingModel::Rigid:
        return "rigid";
    case RingModel::Moebius:
        return "moebius";
    }
    return {};
}

bool ringSupports(RingModel ring, std::int32_t count) {
    switch (ring) {
    case RingModel::Classic:
        return true;
    case RingModel::Rigid:
        return rigidRingSupports(count);
    case RingModel::Moebius:
        return moebiusRingSupports(count);
    }
    return false;
}

std::int32_t ringTetrahedra(RingModel ring, std::int32_t count) {
    // The classic ring answers with its clamped count, the others with the count itself or 0:
    // Rigid gives 8 for 8 but 0 for 7.
    if (ring == RingModel::Classic) {
        return usableTetrahedronCount(count);
    }
    return ringSupports(ring, count) ? count : 0;
}

bool buildRing(KaleidoModel& model, RingModel ring, std::int32_t count, std::int32_t edgeLength,
               std::int32_t turnDegrees) {
    switch (ring) {
    case RingModel::Classic:
        kaleidober(model, count, edgeLength, turnDegrees);
        return true;
    case RingModel::Rigid:
        return buildRigidRing(model, count, edgeLength, turnDegrees);
    case RingModel::Moebius:
        return buildMoebiusRing(model, count, edgeLength, turnDegrees);
    }
    // Reached only by a value outside the enumerators; the model is emptied as for an unsupported
    // count.
    model.VertexCount = 0;
    model.FaceCount = 0;
    return false;
}

} // namespace kaleido
