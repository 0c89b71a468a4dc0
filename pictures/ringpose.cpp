/*
 * Builds, tilts and projects a ring, then measures the box its points fill. A ring that gives no
 * vertices still yields a pose, with projected left false, so callers test that flag before using
 * the outline.
 */
#include "ringpose.h"

#include "extended.h"

#include <algorithm>

namespace kaleido {

std::unique_ptr<RingPose> poseRing(const RingSpec& ring, std::int32_t elevationDegrees) {
    auto pose = std::make_unique<RingPose>();
    KaleidoModel& m = pose->model;
    if (!buildRing(m, ring) || m.VertexCount <= 0) {
        return pose;
    }
    TiltModel(m, degreesToRadians(elevationDegrees));
    projectVertices(m, {elevationDegrees, 1.0, 0, 0}, pose->points);
    // The outline starts from a real point, not from zero: points between x = 3 and x = 5 would
    // otherwise get a left edge of 0.
    pose->left = pose->right = pose->points[0].x;
    pose->top = pose->bottom = pose->points[0].y;
    for (std::int32_t i = 1; i < m.VertexCount; ++i) {
        pose->left = std::min(pose->left, pose->points[i].x);
        pose->right = std::max(pose->right, pose->points[i].x);
        pose->top = std::min(pose->top, pose->points[i].y);
        pose->bottom = std::max(pose->bottom, pose->points[i].y);
    }
    pose->projected = true;
    return pose;
}

// The ring is taken by value because its turn is overwritten for each pose. Poses keep the order
// of `turns`, repeats and unprojected ones included, so an index fits both lists.
RingPoses poseRingAt(RingSpec ring, std::int32_t elevationDegrees,
                     const std::vector<std::int32_t>& turns) {
    RingPoses poses;
    for (const std::int32_t turn : turns) {
        ring.turn = turn;
        poses.push_back(poseRing(ring, elevationDegrees));
    }
    return poses;
}

} // namespace kaleido
