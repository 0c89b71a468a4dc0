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
#include <QPainter>

#include <array>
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
            buildRing(model, {window->shownRing(), window->SpinEdit1->Value(),
                              window->SpinEdit3->Value(), turn});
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

// The count field with each ring's numbers: the rigid ring 6 to 22 in
// steps of 2, the Moebius ring 7 to 22 in steps of 1, and back on the
// window's own ring 6 to 20 in steps of 2 again, each by the same rules of
// stepping, leaving and clamping.
TEST_F(RingsWindowTest, TheCountFieldStepsAndClampsWithTheRingsNumbers) {
    enum class Act { Up, Down, Leave };
    struct Case {
        QAction* Tfkaleido::*ring;
        const char* typed;
        Act act;
        const char* shown; // the text afterwards
    };
    const Case cases[] = {
        {&Tfkaleido::RigidAction, "20", Act::Up, "22"},
        {&Tfkaleido::RigidAction, "22", Act::Up, "22"},
        {&Tfkaleido::RigidAction, "21", Act::Up, "22"}, // 23 clamped
        {&Tfkaleido::RigidAction, "6", Act::Down, "6"},
        {&Tfkaleido::RigidAction, "", Act::Up, "8"},
        {&Tfkaleido::RigidAction, "22", Act::Leave, "22"},
        {&Tfkaleido::RigidAction, "23", Act::Leave, "22"},
        {&Tfkaleido::RigidAction, "4", Act::Leave, "6"},
        {&Tfkaleido::RigidAction, "", Act::Leave, ""},
        {&Tfkaleido::MoebiusAction, "7", Act::Up, "8"},
        {&Tfkaleido::MoebiusAction, "8", Act::Up, "9"},
        {&Tfkaleido::MoebiusAction, "21", Act::Up, "22"},
        {&Tfkaleido::MoebiusAction, "22", Act::Up, "22"},
        {&Tfkaleido::MoebiusAction, "8", Act::Down, "7"},
        {&Tfkaleido::MoebiusAction, "7", Act::Down, "7"},
        {&Tfkaleido::MoebiusAction, "", Act::Up, "8"},
        {&Tfkaleido::MoebiusAction, "21", Act::Leave, "21"},
        {&Tfkaleido::MoebiusAction, "23", Act::Leave, "22"},
        {&Tfkaleido::MoebiusAction, "6", Act::Leave, "7"},
        {&Tfkaleido::MoebiusAction, "007", Act::Leave, "007"},
        {&Tfkaleido::ClassicAction, "19", Act::Up, "20"},
        {&Tfkaleido::ClassicAction, "20", Act::Up, "20"},
        {&Tfkaleido::ClassicAction, "7", Act::Down, "6"},
        {&Tfkaleido::ClassicAction, "21", Act::Leave, "20"},
        {&Tfkaleido::ClassicAction, "4", Act::Leave, "6"},
    };
    const auto fieldOf = [](QAction* Tfkaleido::*ring) -> std::array<std::int32_t, 3> {
        if (ring == &Tfkaleido::RigidAction) {
            return {6, 22, 2};
        }
        return ring == &Tfkaleido::MoebiusAction ? std::array{7, 22, 1} : std::array{6, 20, 2};
    };
    SpinEdit* count = window->SpinEdit1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (window.get()->*c.ring)->text().toStdString() << ", '" << c.typed << "'");
        QAction* entry = window.get()->*c.ring;
        if (!entry->isChecked()) {
            entry->trigger();
        }
        const auto [minimum, maximum, step] = fieldOf(c.ring);
        EXPECT_EQ(count->MinValue(), minimum);
        EXPECT_EQ(count->MaxValue(), maximum);
        EXPECT_EQ(count->Increment(), step);
        typeInto(count, QString::fromLatin1(c.typed));
        if (*c.typed == '\0') {
            QTest::keyClick(count, Qt::Key_Backspace);
        }
        const std::size_t before = redraws.size();
        switch (c.act) {
        case Act::Up:
            QTest::keyClick(count, Qt::Key_Up);
            break;
        case Act::Down:
            QTest::keyClick(count, Qt::Key_Down);
            break;
        case Act::Leave:
            QTest::keyClick(count, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), window->SpinEdit2);
            break;
        }
        EXPECT_EQ(count->text(), QString::fromLatin1(c.shown));
        // A write that changes the text redraws once; one that does not, never.
        const bool changed = count->text() != QString::fromLatin1(c.typed);
        EXPECT_EQ(redraws.size() - before, changed ? 1u : 0u);
    }
}

// Each ring's line for a count without a ring says the range its field allows.
TEST_F(RingsWindowTest, TheLineForACountWithoutARingSaysTheFieldsRange) {
    const struct {
        QAction* Tfkaleido::*ring;
        const char* typed;
        QString line;
    } cases[] = {
        {&Tfkaleido::MoebiusAction, "6",
         QStringLiteral("Möbius-Ringe gibt es für Tetraederzahlen von 7 bis 22.")},
        {&Tfkaleido::RigidAction, "7",
         QStringLiteral("Starre Tetraeder gibt es für gerade Tetraederzahlen von 6 bis 22.")},
    };
    for (const auto& c : cases) {
        (window.get()->*c.ring)->trigger();
        typeInto(window->SpinEdit1, QString::fromLatin1(c.typed));
        ASSERT_EQ(window->Model.FaceCount, 0);
        // The line as the window draws it, on white.
        QImage said(window->Paintbox1->picture().size(), QImage::Format_RGB32);
        said.fill(Qt::white);
        {
            QPainter painter(&said);
            QFont font(QStringLiteral("Verdana"));
            font.setPixelSize(12);
            painter.setFont(font);
            painter.setPen(QColor(0, 0, 128));
            painter.drawText(said.rect(), Qt::AlignCenter, c.line);
        }
        EXPECT_EQ(window->Paintbox1->picture().convertToFormat(QImage::Format_RGB32), said)
            << c.line.toStdString();
    }
}

// Whenever the ring, its count, its edge or the surface changes and the ring
// would no longer fit over its whole turn, it is fitted again with the
// fewest clicks of "Zoom out"; a zoom the user chose stays until then, and
// the window's own ring keeps the zoom of its design.
TEST_F(RingsWindowTest, TheRingIsFittedAgainWhenItWouldNoLongerFit) {
    const auto fewestClicks = [&](double from) {
        double scale = from;
        while (!fitsWhole(scale)) {
            scale = zoomedOut(scale);
        }
        return scale;
    };
    const struct {
        QAction* Tfkaleido::*ring;
        const char* count;
    } counts[] = {
        {&Tfkaleido::RigidAction, "20"},  {&Tfkaleido::RigidAction, "22"},
        {&Tfkaleido::RigidAction, "6"},   {&Tfkaleido::RigidAction, "22"},
        {&Tfkaleido::MoebiusAction, "7"}, {&Tfkaleido::MoebiusAction, "22"},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        QAction* entry = window.get()->*c.ring;
        if (!entry->isChecked()) {
            entry->trigger();
        }
        const double before = window->Scale;
        // Typed digit by digit: "2" of "22" has no ring and keeps the zoom.
        typeInto(window->SpinEdit1, QString::fromLatin1(c.count));
        EXPECT_TRUE(fitsWhole(window->Scale));
        EXPECT_EQ(window->Scale, fewestClicks(before));
        EXPECT_EQ(window->Paintbox1->picture(), ringPicture(window->shownRing()));
    }

    // "Zoom in" past the surface's edge stays: the user's choice.
    window->Button1Click();
    window->Button1Click();
    const double zoomed = window->Scale;
    ASSERT_FALSE(fitsWhole(zoomed));
    window->Timer1Timer();
    window->tiltBy(-5);
    EXPECT_EQ(window->Scale, zoomed);

    // A longer edge, then a smaller window.
    typeInto(window->SpinEdit3, QStringLiteral("200"));
    EXPECT_EQ(window->Scale, fewestClicks(zoomed));
    const double edged = window->Scale;
    window->resize(window->width() - 300, window->height() - 200);
    QApplication::processEvents();
    EXPECT_TRUE(fitsWhole(window->Scale));
    EXPECT_EQ(window->Scale, fewestClicks(edged));
    EXPECT_EQ(window->Paintbox1->picture(), ringPicture(RingModel::Moebius));

    // The window's own ring is never fitted.
    window->ClassicAction->trigger();
    EXPECT_EQ(window->Scale, InitialScale);
    typeInto(window->SpinEdit1, QStringLiteral("20"));
    typeInto(window->SpinEdit3, QStringLiteral("200"));
    window->resize(window->width() - 100, window->height());
    QApplication::processEvents();
    EXPECT_EQ(window->Scale, InitialScale);
}

} // namespace
} // namespace kaleido
