#pragma once
// What the exporter's JSON of a ring must be: the scene composed for the
// same settings, holding what the ring's build gives.

#include "options.h"
#include "ringmodel.h"
#include "scene.h"
#include "textformats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kaleido {

inline void expectJsonOfRing(const std::string& json, RingModel ring, std::int32_t count,
                             std::int32_t turn) {
    ExportSettings settings;
    settings.count = count;
    settings.turn = turn;
    settings.ring = ring;
    Scene scene;
    composeScene(settings, scene);
    EXPECT_EQ(json, sceneToJson(scene));
    KaleidoModel model;
    ASSERT_TRUE(buildRing(model, {ring, count, settings.edge, turn}));
    // The wrap-around copies included.
    for (int i = 0; i < model.VertexCount + 9; ++i) {
        EXPECT_EQ(scene.model.Vertices[i], model.Vertices[i]) << i;
    }
    EXPECT_EQ(scene.countUsed, count);
}

} // namespace kaleido
