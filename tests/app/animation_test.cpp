// The window's animation, its ticks and direction, and the error guard when
// a redraw cannot make its picture.
#include "windowfixture.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace kaleido {
namespace {

// The surface size handed to expectedPicture; the comparison needs the window's picture to have
// the same size.
const QSize DesignSurface{793, 669};

// One start text, the direction (ticked counts up, clear counts down) and the angle expected after
// each tick.
struct AnimationCase {
    const char* name;
    bool ticked;
    const char* start;
    std::vector<std::int32_t> angles;
    friend void PrintTo(const AnimationCase& c, std::ostream* out) { *out << c.name; }
};

class AnimationTest : public WindowTest, public ::testing::WithParamInterface<AnimationCase> {};

// Calls the timer's handler directly, so the number of ticks is exact and no real time passes.
TEST_P(AnimationTest, EachTickStepsAndWrapsTheTurningAngle) {
    const AnimationCase& c = GetParam();
    window->Checkbox1->setChecked(c.ticked);
    window->SpinEdit4->setText(QString::fromUtf8(c.start));
    // Drops whatever the setup above drew, so that only redraws from the ticks are counted.
    redraws.clear();
    std::vector<std::int32_t> shown;
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
        window->Timer1Timer();
        shown.push_back(window->SpinEdit4->text().toInt());
    }
    EXPECT_EQ(shown, c.angles);
    // An assertion, not an expectation, because the loop below indexes redraws by the same count.
    ASSERT_EQ(redraws.size(), c.angles.size()); // every tick redraws once
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
        EXPECT_EQ(redraws[i].turnDegrees, c.angles[i]);
    }
}

// Counting up goes from 360 to 1, counting down from 0 to 359, so 360 and 0 can both appear.
// Unreadable text counts as 0. A start outside the range lands on a limit or wraps: 500 gives 1
// upwards and 360 downwards, -5 gives 0 upwards and 359 downwards. The two 32-bit limits check
// that the step does not overflow.
INSTANTIATE_TEST_SUITE_P(
    Ticks, AnimationTest,
    ::testing::Values(AnimationCase{"ClearFromZero", false, "0", {359, 358, 357}},
                      AnimationCase{"TickedFrom359", true, "359", {360, 1, 2}},
                      AnimationCase{"ClearFromOne", false, "1", {0, 359}},
                      AnimationCase{"TickedUnreadable", true, "abc", {1}},
                      AnimationCase{"ClearUnreadable", false, "abc", {359}},
                      AnimationCase{"TickedFrom500", true, "500", {1}},
                      AnimationCase{"ClearFrom500", false, "500", {360}},
                      AnimationCase{"TickedFromMinus5", true, "-5", {0}},
                      AnimationCase{"ClearFromMinus5", false, "-5", {359}},
                      AnimationCase{"TickedFromLargest", true, "2147483647", {1}},
                      AnimationCase{"ClearFromSmallest", false, "-2147483648", {359}}),
    [](const auto& param) { return std::string(param.param.name); });

// The steps are 10 to 9 with the box clear, then 10 and 11 with it ticked. Ticking the box must
// not step the angle itself.
TEST_F(WindowTest, TheCheckBoxTurnsTheDirectionFromTheNextTick) {
    window->SpinEdit4->setValue(10);
    window->Timer1Timer();
    window->Checkbox1->setChecked(true);
    window->Timer1Timer();
    window->Timer1Timer();
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("11"));
}

TEST_F(WindowTest, TheAnimationSwitchTogglesTimerAndCaptionWithoutRedrawing) {
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Button2->text(), QStringLiteral("Abbruch"));
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_EQ(window->Button2->text(), QStringLiteral("Animation"));
    EXPECT_TRUE(redraws.empty());
}

TEST_F(WindowTest, ARunningAnimationTurnsTheRing) {
    window->D29C();
    QSignalSpy changes(window->SpinEdit4, &SpinEdit::OnChange);
    // Runs the event loop until the real timer has changed the angle, for at most five seconds.
    // How many ticks fit in is not fixed, so the angle is only required to have left 0.
    ASSERT_TRUE(changes.wait(5000));
    window->D29C();
    EXPECT_NE(window->SpinEdit4->text(), QStringLiteral("0"));
    EXPECT_FALSE(redraws.empty());
    EXPECT_EQ(window->Button2->text(), QStringLiteral("Animation"));
}

// A painter that cannot make the image, as when the system runs out of it.
class FailingWindowTest : public WindowTest {
protected:
    // A null image is how this painter reports failure; otherwise the ordinary paintFrame makes
    // the picture.
    FailingWindowTest()
        : WindowTest([this](const Frame& frame, const FaceImages&) {
              return failing ? QImage() : paintFrame(frame);
          }) {}

    // Looks through the application's windows instead of asking Guard, which names only one box,
    // so a second box on top would be noticed. Hidden boxes do not count.
    std::vector<QMessageBox*> boxes() const {
        std::vector<QMessageBox*> open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                open.push_back(box);
            }
        }
        return open;
    }

    void closeBox() {
        // A failed assertion leaves only this helper, not the calling test, but it keeps front()
        // from being used on an empty list.
        ASSERT_EQ(boxes().size(), 1u);
        boxes().front()->button(QMessageBox::Ok)->click();
        QApplication::processEvents();
    }

    // Read anew at each redraw, so a test can switch it in the middle of a run.
    bool failing = false;
};

TEST_F(FailingWindowTest, AFailedRedrawShowsOneStopBoxAndTheProgramGoesOn) {
    failing = true;
    window->Paintbox1Paint();
    const auto open = boxes();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front()->icon(), QMessageBox::Critical);
    EXPECT_EQ(open.front()->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(open.front()->text(), QStringLiteral("Systemressourcen erschöpft."));
    EXPECT_EQ(window->Guard.openBox(), open.front());
    closeBox();
    EXPECT_TRUE(boxes().empty());
    failing = false;
    // After the failure the same window must draw the start values correctly, which shows that the
    // error left its settings intact.
    window->Paintbox1Paint();
    EXPECT_EQ(window->Paintbox1->picture(), expectedPicture(12, 60, 120, 0, 1.0, DesignSurface));
}

TEST_F(FailingWindowTest, ARunningAnimationThatFailsDoesNotStackBoxes) {
    window->D29C();
    failing = true;
    for (int tick = 0; tick < 50; ++tick) {
        window->Timer1Timer();
    }
    EXPECT_EQ(boxes().size(), 1u);
    // Counting down from 0, the first tick gives 359 and the fiftieth 360 - 50 = 310, so no tick
    // was lost to the failing redraw.
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("310")); // the ticks went on

    // Closed, the same failure stays quiet while it goes on ...
    closeBox();
    for (int tick = 0; tick < 50; ++tick) {
        window->Timer1Timer();
    }
    EXPECT_TRUE(boxes().empty());

    // ... so the animation can be stopped, and after that success a new
    // failure is reported again.
    window->D29C();
    EXPECT_EQ(window->Button2->text(), QStringLiteral("Animation"));
    window->Timer1Timer();
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(FailingWindowTest, ADifferentErrorAfterTheBoxWasClosedIsShown) {
    failing = true;
    window->Paintbox1Paint();
    closeBox();
    // Goes through the guard without any painting. The silence after a closed box covers only the
    // same error, and the new box takes its text from the exception.
    window->Guard.run([] { throw std::runtime_error("anders"); });
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front()->text(), QStringLiteral("anders"));
}

} // namespace
} // namespace kaleido
