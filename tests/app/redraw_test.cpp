// What the window draws and when: the picture itself, the redraws while a
// user types and steps, and the zoom.
#include "windowfixture.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#ifdef KALEIDO_HAVE_EXPORTER
#include "exporter.h"

#include <QDir>
#include <QTemporaryDir>
#include <sstream>
#endif

namespace kaleido {
namespace {

// Holds the window's picture against pictures made apart from it, and the redraws recorded in
// `redraws` against the exact list expected. The picture tests go through a table of settings, put
// into the edits by apply, and compare with expectedPicture or with the exporter's PNG. The typing
// and stepping tests clear `redraws` just before the keys they study, since setting up an edit
// redraws too. A Redraw holds count, edge length and turn but no elevation, so elevation is
// checked by picture. FormShow serves as the way back to the starting zoom.
const QSize DesignSurface{793, 669};

struct Settings {
    const char* name;
    std::int32_t count, elevation, edge, turn;
    int zoomClicks; // positive: "Zoom in", negative: "Zoom out"
};

// Includes ends of the ranges: 6 and 20 tetrahedra, elevation 0 and 90, edge length 50 and turn
// 359.
const Settings Pictures[] = {
    {"Default", 12, 60, 120, 0, 0},           {"SixTurned", 6, 30, 80, 45, 0},
    {"TwentyFromAbove", 20, 90, 200, 359, 0}, {"EdgeOn", 8, 0, 50, 90, 0},
    {"ZoomedIn", 12, 60, 120, 10, 5},         {"ZoomedOut", 14, 45, 150, 200, -3},
};

// At most one of the two loops runs, depending on the sign. The clicks start from the window's
// present Scale, which is not reset here, so settings applied one after the other add up their
// zoom.
void apply(Tfkaleido& window, const Settings& s) {
    window.SpinEdit1->setValue(s.count);
    window.SpinEdit2->setValue(s.elevation);
    window.SpinEdit3->setValue(s.edge);
    window.SpinEdit4->setValue(s.turn);
    for (int i = 0; i < s.zoomClicks; ++i) {
        window.Button1Click();
    }
    for (int i = 0; i < -s.zoomClicks; ++i) {
        window.Button3Click();
    }
}

TEST_F(WindowTest, TheSurfaceShowsExactlyTheDrawingPassPicture) {
    for (const Settings& s : Pictures) {
        SCOPED_TRACE(s.name);
        apply(*window, s);
        // Uses the Scale the window has now, as the zoom of earlier settings is still in it:
        // "ZoomedOut" clicks out three times after five clicks in.
        const QImage expected =
            expectedPicture(s.count, s.elevation, s.edge, s.turn, window->Scale, DesignSurface);
        // On screen at once, before any further event runs.
        EXPECT_EQ(shownSurface(), expected);
        // And again when the window system asks for a paint.
        EXPECT_EQ(window->Paintbox1->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  expected);
    }
}

#ifdef KALEIDO_HAVE_EXPORTER
TEST_F(WindowTest, TheSurfaceEqualsTheExportedPng) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Settings& s : Pictures) {
        SCOPED_TRACE(s.name);
        // Puts the zoom back to the start, because the exporter counts --zoom from there and not
        // from the settings before.
        window->FormShow();
        apply(*window, s);
        const std::string path =
            QDir(folder.path()).filePath(QStringLiteral("p.png")).toStdString();
        const std::string args[] = {
            "--count", std::to_string(s.count),      "--elevation", std::to_string(s.elevation),
            "--edge",  std::to_string(s.edge),       "--turn",      std::to_string(s.turn),
            "--zoom",  std::to_string(s.zoomClicks), "-o",          path};
        // The views point into `args`, which has to live until the exporter has returned.
        std::vector<std::string_view> views(std::begin(args), std::end(args));
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runExporter(views, out, err), 0) << err.str();
        const QImage exported =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shownSurface(), exported);
    }
}
#endif

TEST_F(WindowTest, TwoRedrawsOfTheSameSettingsGiveTheSamePicture) {
    window->Paintbox1Paint();
    // A copy, so the second redraw cannot change what it is compared with.
    const QImage first = window->Paintbox1->picture();
    window->Paintbox1Paint();
    EXPECT_EQ(window->Paintbox1->picture(), first);
    EXPECT_EQ(first.size(), DesignSurface);
}

TEST_F(WindowTest, AZeroSizedSurfaceDrawsNothing) {
    for (const QSize size : {QSize(0, 669), QSize(793, 0)}) {
        window->Paintbox1->setFixedSize(size);
        // Lets the resize be handled first; otherwise its effects could fall between taking
        // `before` and the comparison.
        QApplication::processEvents();
        const QImage before = window->Paintbox1->picture();
        redraws.clear();
        window->Paintbox1Paint();
        EXPECT_EQ(window->Paintbox1->picture(), before); // nothing handed over
        EXPECT_EQ(redraws.size(), 1u);                   // but the model was built
        EXPECT_EQ(window->Guard.openBox(), nullptr);
    }
}

TEST_F(WindowTest, EveryIntermediateTextIsDrawnWhileTyping) {
    struct Typing {
        SpinEdit* Tfkaleido::*edit;
        const char* keys;
        // One entry for each key, even if the number stays the same: "007" redraws with 0, 0 and
        // 7. A "-" alone is not a number yet and counts as the edit's minimum, so "-3" draws 6 and
        // then 0.
        std::vector<Redraw> whileTyping;
        // Leaving redraws only if it corrects the text. "99" is built with 22 while typing, the
        // model's limit, but becomes 20 on leaving, the edit's limit; "14" stays and adds no
        // redraw.
        std::vector<Redraw> onLeaving;
        const char* leftText;
    };
    const Typing cases[] = {
        {&Tfkaleido::SpinEdit1, "21", {{2, 120, 0}, {21, 120, 0}}, {{20, 120, 0}}, "20"},
        {&Tfkaleido::SpinEdit1, "14", {{1, 120, 0}, {14, 120, 0}}, {}, "14"},
        {&Tfkaleido::SpinEdit1, "4", {{4, 120, 0}}, {{6, 120, 0}}, "6"},
        // Counts the model cannot hold are built with the nearest it can.
        {&Tfkaleido::SpinEdit1, "99", {{9, 120, 0}, {22, 120, 0}}, {{20, 120, 0}}, "20"},
        {&Tfkaleido::SpinEdit1, "-3", {{6, 120, 0}, {0, 120, 0}}, {{6, 120, 0}}, "6"},
        {&Tfkaleido::SpinEdit3,
         "-40",
         {{12, 50, 0}, {12, -4, 0}, {12, -40, 0}},
         {{12, 50, 0}},
         "50"},
        {&Tfkaleido::SpinEdit4,
         "1000",
         {{12, 120, 1}, {12, 120, 10}, {12, 120, 100}, {12, 120, 1000}},
         {{12, 120, 360}},
         "360"},
        {&Tfkaleido::SpinEdit4, "007", {{12, 120, 0}, {12, 120, 0}, {12, 120, 7}}, {}, "007"},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.keys);
        // All three edits are reset, since each case changes one of them and the expected redraws
        // name the values of all three.
        window->SpinEdit1->setValue(12);
        window->SpinEdit3->setValue(120);
        window->SpinEdit4->setValue(0);
        SpinEdit* edit = (*window).*(c.edit);
        edit->setFocus(Qt::TabFocusReason);
        // Comes after the focus change, because resetting the values and leaving another edit may
        // redraw as well.
        redraws.clear();
        typeInto(edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(redraws, c.whileTyping);
        redraws.clear();
        // Tab moves the focus on, which is what makes the edit correct its text.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(redraws, c.onLeaving);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.leftText));
        redraws.clear();
    }
}

TEST_F(WindowTest, DeletingTheCountDrawsTheMinimum) {
    typeInto(window->SpinEdit1, QString());
    QTest::keyClick(window->SpinEdit1, Qt::Key_Delete);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{6, 120, 0}}));
}

TEST_F(WindowTest, ElevationOutOfRangeIsDrawnUntilLeaving) {
    typeInto(window->SpinEdit2, QStringLiteral("500"));
    // Elevation 500 is drawn as typed; it is not brought into range before the edit is left.
    EXPECT_EQ(shownSurface(), expectedPicture(12, 500, 120, 0, 1.0, DesignSurface));
    typeInto(window->SpinEdit2, QStringLiteral("-10"));
    EXPECT_EQ(shownSurface(), expectedPicture(12, -10, 120, 0, 1.0, DesignSurface));
    QTest::keyClick(window->SpinEdit2, Qt::Key_Tab);
    EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("0"));
    EXPECT_EQ(shownSurface(), expectedPicture(12, 0, 120, 0, 1.0, DesignSurface));
}

TEST_F(WindowTest, StepsOfTheCountRedrawOnlyWhenTheTextChanges) {
    struct Step {
        const char* before;
        bool up;
        const char* after;
        std::vector<Redraw> redrawn;
    };
    // A step of the count is 2 and stops at the limits: 19 goes to 21 and is cut to 20, 7 goes
    // down to 5 and is raised to 6. "abc" counts as the minimum 6 and so steps to 8. At 20 up and
    // 6 down the text stays the same and nothing is redrawn.
    const Step steps[] = {
        {"12", true, "14", {{14, 120, 0}}},
        {"20", true, "20", {}},
        {"6", false, "6", {}},
        {"19", true, "20", {{20, 120, 0}}},
        {"7", true, "9", {{9, 120, 0}}},
        {"7", false, "6", {{6, 120, 0}}},
        {"abc", true, "8", {{8, 120, 0}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.before << (s.up ? " up" : " down"));
        window->SpinEdit1->setText(QString::fromUtf8(s.before));
        window->SpinEdit1->setFocus(Qt::TabFocusReason);
        redraws.clear();
        QTest::keyClick(window->SpinEdit1, s.up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(window->SpinEdit1->text(), QString::fromUtf8(s.after));
        EXPECT_EQ(redraws, s.redrawn);
    }
}

TEST_F(WindowTest, AnEmptyEdgeLengthStaysOnLeavingAndStepsFromTheMinimum) {
    typeInto(window->SpinEdit3, QString());
    QTest::keyClick(window->SpinEdit3, Qt::Key_Backspace);
    // The value reads as the minimum while the text is empty. Leaving does not write it into the
    // edit, yet the step below counts from it: 50 + 1 gives 51.
    EXPECT_EQ(window->SpinEdit3->Value(), 50);
    QTest::keyClick(window->SpinEdit3, Qt::Key_Tab);
    EXPECT_EQ(window->SpinEdit3->text(), QString());
    redraws.clear();
    QTest::mouseClick(window->SpinEdit3->upButton(), Qt::LeftButton);
    EXPECT_EQ(window->SpinEdit3->text(), QStringLiteral("51"));
    EXPECT_EQ(redraws, (std::vector<Redraw>{{12, 51, 0}}));
}

TEST_F(WindowTest, AnArrowOfAnotherEditLeavesTheFirstOneFirst) {
    typeInto(window->SpinEdit1, QStringLiteral("25"));
    redraws.clear();
    QTest::mouseClick(window->SpinEdit4->upButton(), Qt::LeftButton);
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("20"));
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("1"));
    // The order matters: the count is corrected from 25 to 20 with the turn still 0, and only then
    // does the arrow step the turn to 1.
    EXPECT_EQ(redraws, (std::vector<Redraw>{{20, 120, 0}, {20, 120, 1}}));
    EXPECT_EQ(QApplication::focusWidget(), window->SpinEdit4);
}

TEST_F(WindowTest, ZoomDividesAndMultipliesScaleExactly) {
    EXPECT_EQ(window->Scale, 1.0);
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    // Zooming in makes Scale smaller: 1 / 1.1, then once more / 1.1. The comparisons are exact, so
    // replacing the division by a multiplication with a rounded factor could break them.
    EXPECT_EQ(window->Scale, 0.9090909090909091);
    QTest::mouseClick(window->Button1, Qt::LeftButton);
    EXPECT_EQ(window->Scale, 0.8264462809917356);
    EXPECT_EQ(redraws.size(), 2u);

    window->FormShow();
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    EXPECT_EQ(window->Scale, 1.1);

    window->FormShow();
    for (int i = 0; i < 10; ++i) {
        window->Button1Click();
    }
    for (int i = 0; i < 10; ++i) {
        window->Button3Click();
    }
    // Ten divisions and ten multiplications have to round back to exactly 1.0.
    EXPECT_EQ(window->Scale, 1.0);
}

TEST_F(WindowTest, ASettingChangedAfterZoomingKeepsTheZoom) {
    window->Button1Click();
    const double zoomed = window->Scale;
    window->SpinEdit1->setValue(8);
    EXPECT_EQ(window->Scale, zoomed);
    EXPECT_EQ(shownSurface(), expectedPicture(8, 60, 120, 0, zoomed, DesignSurface));
}

TEST_F(WindowTest, ExtremeZoomAndExtremeValuesNeverShowAnError) {
    for (int i = 0; i < 400; ++i) {
        window->Button1Click();
    }
    // 400 clicks bring Scale to about 10^-17, still well above the smallest double. The 1200
    // clicks the other way end near 10^33, far from overflow.
    EXPECT_GT(window->Scale, 0.0);
    for (int i = 0; i < 1200; ++i) {
        window->Button3Click();
    }
    EXPECT_TRUE(std::isfinite(window->Scale));
    window->FormShow();
    // The ends of the 32-bit range in decimal and with a "$" prefix, and the values around zero.
    const char* const texts[] = {"2147483647", "-2147483648", "$7FFFFFFF", "$80000000", "0", "-1"};
    for (SpinEdit* edit :
         {window->SpinEdit1, window->SpinEdit2, window->SpinEdit3, window->SpinEdit4}) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << edit->objectName().toStdString() << " " << text);
            edit->setFocus(Qt::TabFocusReason);
            edit->setText(QString::fromUtf8(text));
            EXPECT_EQ(window->Guard.openBox(), nullptr);
        }
        // Takes the last extreme out again, so the next edit is tried with a small value in this
        // one.
        edit->setText(QStringLiteral("1"));
    }
}

} // namespace
} // namespace kaleido
