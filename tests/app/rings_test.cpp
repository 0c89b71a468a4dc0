// The surface menu's three rings: one checked at a time, the window's own
// ring at start, a ring too wide for the surface shown whole, and a line on
// the surface for a count without the ring.
#include "drawingpass.h"
#include "extended.h"
#include "framepainter.h"
#include "scene.h"
#include "windowfixture.h"
#include "zoom.h"

#include <QAction>
#include <QMenu>

#include <cmath>

namespace kaleido {
namespace {

class RingsWindowTest : public WindowTest {
protected:
    QImage ringPicture(RingModel ring) const {
        ExportSettings settings = window->shownSettings();
        settings.ring = ring;
        Scene scene;
        composeScene(settings, scene);
        return paintFrame(scene.frame);
    }

    std::vector<bool> checked() const {
        return {window->ClassicAction->isChecked(), window->RigidAction->isChecked(),
                window->MoebiusAction->isChecked()};
    }

    // Whether the ring shown stays inside the surface at `scale` over a
    // turn, a pixel clear of its sides.
    bool fitsWhole(double scale) const {
        const double halfWidth = window->Paintbox1->width() / 2 - 1;
        const double halfHeight = window->Paintbox1->height() / 2 - 1;
        KaleidoModel model;
        for (int turn = 0; turn < 360; ++turn) {
            buildRing(model, window->shownRing(), window->SpinEdit1->Value(), 120, turn);
            TiltModel(model, degreesToRadians(window->SpinEdit2->Value()));
            for (int i = 0; i < model.VertexCount; ++i) {
                if (std::abs(model.Vertices[i].y) / scale > halfWidth ||
                    std::abs(model.Vertices[i].z) / scale > halfHeight) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST_F(RingsWindowTest, ThreeEntriesOneCheckedTheWindowsOwnAtStart) {
    const std::vector<std::pair<QAction*, QString>> entries{
        {window->ClassicAction, QStringLiteral("Verformbare Tetraeder")},
        {window->RigidAction, QStringLiteral("Starre Tetraeder")},
        {window->MoebiusAction, QStringLiteral("Möbius-Ring")},
    };
    const QList<QAction*> menu = window->SurfaceMenu->actions();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(entries[k].first, nullptr);
        EXPECT_EQ(entries[k].first->text(), entries[k].second);
        EXPECT_TRUE(entries[k].first->isCheckable());
        // Together and in this order.
        EXPECT_EQ(menu.indexOf(entries[k].first), menu.indexOf(window->ClassicAction) + int(k));
    }
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(window->shownRing(), RingModel::Classic);

    const struct {
        QAction* Tfkaleido::*entry;
        std::vector<bool> checked;
        RingModel ring;
    } steps[] = {
        {&Tfkaleido::MoebiusAction, {false, false, true}, RingModel::Moebius},
        {&Tfkaleido::RigidAction, {false, true, false}, RingModel::Rigid},
        {&Tfkaleido::MoebiusAction, {false, false, true}, RingModel::Moebius},
        // Unchecking the one checked goes back to the first entry.
        {&Tfkaleido::MoebiusAction, {true, false, false}, RingModel::Classic},
        {&Tfkaleido::ClassicAction, {true, false, false}, RingModel::Classic},
        {&Tfkaleido::MoebiusAction, {false, false, true}, RingModel::Moebius},
        {&Tfkaleido::ClassicAction, {true, false, false}, RingModel::Classic},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE((window.get()->*step.entry)->text().toStdString());
        (window.get()->*step.entry)->trigger();
        EXPECT_EQ(checked(), step.checked);
        EXPECT_EQ(window->shownRing(), step.ring);
        EXPECT_EQ(window->Paintbox1->picture(), ringPicture(step.ring));
    }
}

TEST_F(RingsWindowTest, TheMoebiusRingTurnsAndSaysSoForACountWithoutOne) {
    window->MoebiusAction->trigger();
    EXPECT_EQ(window->Model.VertexCount, 24);
    window->Timer1Timer();
    window->turnBy(25);
    EXPECT_EQ(window->Paintbox1->picture(), ringPicture(RingModel::Moebius));
    EXPECT_TRUE(window->SaveImageAction->isEnabled());

    // Even and odd counts from 7 have a Moebius ring; 6 and what is typed on
    // the way ("1" of "12") have none.
    for (const char* typed : {"7", "9", "14", "22"}) {
        SCOPED_TRACE(typed);
        typeInto(window->SpinEdit1, QString::fromLatin1(typed));
        EXPECT_EQ(window->Model.VertexCount, 2 * window->SpinEdit1->Value());
        EXPECT_TRUE(window->SaveImageAction->isEnabled());
    }
    QImage line;
    for (const char* typed : {"1", "6", "0", "-7", "23"}) {
        SCOPED_TRACE(typed);
        typeInto(window->SpinEdit1, QString::fromLatin1(typed));
        EXPECT_EQ(window->Model.FaceCount, 0);
        EXPECT_FALSE(window->SaveImageAction->isEnabled());
        EXPECT_FALSE(window->SaveAnimationAction->isEnabled());
        // The same line whatever the count, not the rigid ring's line.
        if (line.isNull()) {
            line = window->Paintbox1->picture();
        }
        EXPECT_EQ(window->Paintbox1->picture(), line);
    }
    window->RigidAction->trigger();
    typeInto(window->SpinEdit1, QStringLiteral("7"));
    EXPECT_NE(window->Paintbox1->picture(), line);
    EXPECT_EQ(window->Model.FaceCount, 0);
}

// The rigid ring of 12 is wider than the surface at the start zoom: chosen,
// it shows whole after the fewest clicks of "Zoom out", and the window's own
// ring gets back its zoom.
TEST_F(RingsWindowTest, ARingTooWideIsShownWholeAndTheOwnRingKeepsItsZoom) {
    ASSERT_EQ(window->Scale, InitialScale);
    window->RigidAction->trigger();
    ASSERT_FALSE(fitsWhole(InitialScale));
    double clicked = InitialScale;
    while (!fitsWhole(clicked)) {
        clicked = zoomedOut(clicked);
    }
    EXPECT_EQ(window->Scale, clicked);
    EXPECT_EQ(window->Paintbox1->picture(), ringPicture(RingModel::Rigid));

    window->Button1Click();
    EXPECT_EQ(window->Scale, zoomedIn(clicked));
    // A switch to a ring that fits at this zoom keeps it.
    window->MoebiusAction->trigger();
    const double moebius = window->Scale;
    EXPECT_TRUE(fitsWhole(moebius));
    EXPECT_TRUE(moebius == zoomedIn(clicked) || !fitsWhole(zoomedIn(clicked)));

    window->ClassicAction->trigger();
    EXPECT_EQ(window->Scale, InitialScale);
    EXPECT_EQ(window->Paintbox1->picture(),
              expectedPicture(12, 60, 120, 0, InitialScale, window->Paintbox1->size()));
    // The window's own ring is never fitted.
    window->Button1Click();
    window->Button1Click();
    window->MoebiusAction->trigger();
    window->ClassicAction->trigger();
    EXPECT_EQ(window->Scale, zoomedIn(zoomedIn(InitialScale)));
}

} // namespace
} // namespace kaleido
