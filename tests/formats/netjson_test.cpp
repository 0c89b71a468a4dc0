// The net's JSON: its shape on a small fixture, and every piece of a ring.
#include "netjson.h"
#include "papernet.h"
#include "rigidring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace kaleido {
namespace {

// One piece of each kind, with numbers that are awkward to print: 20.5 and 0.1 need their decimals
// and nothing more, and the tab's -0.0 has to come out as 0.
PaperNet sample() {
    PaperNet net;
    net.width = 210;
    net.height = 297;
    net.scale = 0.125;
    net.hingeMm = 30;
    net.pages = 1;
    net.triangles.push_back({3, {1, 2, 3}, 0, {Point2{10, 10}, Point2{20.5, 10}, Point2{10, 0.1}}});
    net.tabs.push_back(
        {0, 3, {1, 2}, 5, 1, true, {{10, 10}, {20.5, 10}, {18, 7}, {12, -0.0}}, {15, 9}});
    net.folds.push_back({0, {10, 10}, {20.5, 10}, true, false});
    net.cuts.push_back({0, {20.5, 10}, {10, 0.1}});
    return net;
}

// Compares the whole text, so the order of keys, the spaces and the line breaks are fixed too, not
// only the values.
TEST(NetJson, Shape) {
    EXPECT_EQ(netToJson(sample()),
              "{\"unit\": \"mm\", \"paper\": {\"width\": 210, \"height\": 297}, \"scale\": 0.125, "
              "\"hinge\": 30, \"pages\": 1,\n"
              "\"triangles\": [\n"
              "{\"face\": 3, \"vertices\": [1, 2, 3], \"page\": 0, \"corners\": [[10, 10], "
              "[20.5, 10], [10, 0.1]]}],\n"
              "\"tabs\": [\n"
              "{\"page\": 0, \"face\": 3, \"edge\": [1, 2], \"glue_to\": 5, \"number\": 1, "
              "\"outside\": true, \"outline\": [[10, 10], [20.5, 10], [18, 7], [12, 0]], "
              "\"mark\": [15, 9]}],\n"
              "\"folds\": [\n"
              "{\"page\": 0, \"from\": [10, 10], \"to\": [20.5, 10], \"hinge\": true, \"tab\": "
              "false}],\n"
              "\"cuts\": [\n"
              "{\"page\": 0, \"from\": [20.5, 10], \"to\": [10, 0.1]}]}\n");
}

// JSON has no way to write NaN or infinity. A single such number anywhere empties the whole
// result, so a caller never gets half a net.
TEST(NetJson, NothingWhenANumberIsNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        // Puts the bad value into one place of the net; the cases cover the numbers of the head
        // and of each kind of piece.
        void (*spoil)(PaperNet&, double);
    } cases[] = {
        {"scale", [](PaperNet& n, double v) { n.scale = v; }},
        {"hinge", [](PaperNet& n, double v) { n.hingeMm = v; }},
        {"corner", [](PaperNet& n, double v) { n.triangles[0].corners[2].y = v; }},
        {"tab", [](PaperNet& n, double v) { n.tabs[0].outline[3].x = v; }},
        {"mark", [](PaperNet& n, double v) { n.tabs[0].mark.y = v; }},
        {"fold", [](PaperNet& n, double v) { n.folds[0].b.x = v; }},
        {"cut", [](PaperNet& n, double v) { n.cuts[0].a.y = v; }},
    };
    for (const auto& c : cases) {
        for (const double bad : {nan, inf, -inf}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            // A fresh net each time, so that the number under test is the only bad one.
            PaperNet net = sample();
            c.spoil(net, bad);
            EXPECT_EQ(netToJson(net), "");
        }
    }
}

TEST(NetJson, HoldsEveryPieceOfARing) {
    KaleidoModel model;
    ASSERT_TRUE(buildRigidRing(model, 12, 120, 0));
    const auto net = layoutPaperNet(model, PaperA4, 30);
    // Stops here when no layout came back, since the lines below dereference it.
    ASSERT_TRUE(net);
    const std::string json = netToJson(*net);
    // Counts by plain text search, without parsing, so each pattern must belong to one kind of
    // piece.
    auto occurrences = [&](const std::string& what) {
        std::size_t count = 0;
        for (std::size_t at = json.find(what); at != std::string::npos;
             at = json.find(what, at + 1)) {
            ++count;
        }
        return count;
    };
    // Only a triangle opens with its face; a tab opens with its page and is counted by its
    // glue_to.
    EXPECT_EQ(occurrences("{\"face\": "), net->triangles.size());
    EXPECT_EQ(occurrences("\"glue_to\": "), net->tabs.size());
    // Folds and cuts both have a start point under the same key, so only their sum can be checked.
    EXPECT_EQ(occurrences("\"from\": "), net->folds.size() + net->cuts.size());
    // Equal counts show that the lists and objects are closed, however many pieces there are.
    EXPECT_EQ(std::count(json.begin(), json.end(), '['), std::count(json.begin(), json.end(), ']'));
    EXPECT_EQ(std::count(json.begin(), json.end(), '{'), std::count(json.begin(), json.end(), '}'));
}

} // namespace
} // namespace kaleido
