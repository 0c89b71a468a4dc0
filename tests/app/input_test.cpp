// The mouse and the keyboard beyond the controls: the wheel and a drag on
// the drawing surface, and the window's shortcuts.
#include "gesturemath.h"
#include "windowfixture.h"
#include "zoom.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

namespace kaleido {
namespace {

// Delivers one wheel turn to the middle of the surface. QApplication::sendEvent calls the handler
// before it returns, so a test can read Scale and the recorded redraws on the next line without
// processing events.
void turnWheel(QWidget* surface, int delta) {
    const QPointF at = QRectF(surface->rect()).center();
    // The turn goes in as angle delta only, in Qt's eighths of a degree: 120 is one notch of an
    // ordinary wheel. The pixel delta stays null, so a handler has nothing but the angle to go by.
    QWheelEvent event(at, surface->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &event);
}

double scaleAfter(int clicks) {
    return scaleAfterClicks(clicks);
}

TEST(WheelClicksTest, CountsWholeNotchesAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> clicks;
    };
    // Each delta is paired with the clicks it must give at once. For 100, -10, 30 the sum runs
    // 100, 90, 120, and only the last reaches a notch. For -100, -100, -40 it runs -100, then
    // -200, which gives -1 and leaves -80, then -120, which gives -1 again. The first -100 gives
    // 0, so the division rounds towards zero, not down.
    const Case cases[] = {
        {"one notch each way", {120, -120}, {1, -1}},
        {"two notches at once", {240, -360}, {2, -3}},
        {"halves add up", {60, 60, 60, 60}, {0, 1, 0, 1}},
        {"fine steps of a touchpad", {40, 40, 40, 1}, {0, 0, 1, 0}},
        {"a remainder survives a turn back", {100, -10, 30}, {0, 0, 1}},
        {"down by fractions", {-100, -100, -40}, {0, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh counter for each case, because the remainder of one case would otherwise be
        // added to the first delta of the next.
        WheelClicks wheel;
        std::vector<int> clicks;
        for (const int delta : c.deltas) {
            clicks.push_back(wheel.add(delta));
        }
        EXPECT_EQ(clicks, c.clicks);
    }
}

// moveTo returns the degrees gained since the previous call, not since the start. At ten degrees
// and one pixel the total is 10 with 1 already reported, so 9 comes back. One degree left of the
// start makes the total -1, which is 11 less, and the return to 100 gives 1.
TEST(DragAxisTest, StepsOneDegreePerFewPixelsFromWhereTheDragStarted) {
    DragAxis axis;
    axis.start(100);
    EXPECT_EQ(axis.moveTo(101), 0);
    EXPECT_EQ(axis.moveTo(99), 0); // a trembling pointer changes nothing
    EXPECT_EQ(axis.moveTo(100 + DragPixelsPerDegree), 1);
    EXPECT_EQ(axis.moveTo(100 + 10 * DragPixelsPerDegree + 1), 9);
    EXPECT_EQ(axis.moveTo(100 - DragPixelsPerDegree), -11);
    EXPECT_EQ(axis.moveTo(100), 1);
    // A new start drops the position and the degrees of the previous drag. One pixel short of a
    // degree to the left must still give 0, so negative distances round towards zero as well.
    axis.start(0);
    EXPECT_EQ(axis.moveTo(-DragPixelsPerDegree + 1), 0);
}

TEST_F(WindowTest, TheWheelClicksTheZoomWithoutMovingTheFocus) {
    // A typed value out of range stays in force while the surface is used.
    typeInto(window->SpinEdit2, QStringLiteral("95"));
    // The count of five below starts here, so whatever the typing recorded is left out of it.
    redraws.clear();
    turnWheel(window->Paintbox1, 120);
    EXPECT_EQ(window->Scale, scaleAfter(1));
    turnWheel(window->Paintbox1, 60);
    EXPECT_EQ(window->Scale, scaleAfter(1));
    turnWheel(window->Paintbox1, 60);
    EXPECT_EQ(window->Scale, scaleAfter(2));
    // Three notches back in one event: from two clicks in to one click out. They are carried out
    // one by one, which makes the five redraws 1 + 1 + 3.
    turnWheel(window->Paintbox1, -360);
    EXPECT_EQ(window->Scale, scaleAfter(-1));
    EXPECT_EQ(redraws.size(), 5u); // one per click, none for the half notch
    EXPECT_EQ(QApplication::focusWidget(), window->SpinEdit2);
    EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("95"));
    // The picture is drawn with elevation 95, beyond the limit of 90: the wheel neither clamps the
    // field nor replaces its value when it redraws.
    EXPECT_EQ(window->Paintbox1->picture(),
              expectedPicture(12, 95, 120, 0, window->Scale, window->Paintbox1->size()));
}

class DragTest : public WindowTest {
protected:
    // A left-button drag from the middle of the surface by (dx, dy) pixels,
    // in `steps` moves.
    void drag(int dx, int dy, int steps = 1) {
        QWidget* surface = window->Paintbox1;
        const QPoint from = surface->rect().center();
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing spreads the way evenly and lands the last move exactly
            // on (dx, dy): 10 pixels in 4 moves are reached at 2, 5, 7 and 10. With i / steps
            // worked out first, every move but the last would stay at the start.
            QTest::mouseMove(surface, from + QPoint(dx * i / steps, dy * i / steps));
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(dx, dy));
    }
};

TEST_F(DragTest, AcrossTurnsTheRingWrappingAsTheAnimationDoes) {
    struct Case {
        const char* name;
        const char* start;
        int dx;
        const char* turn;
    };
    const int px = DragPixelsPerDegree;
    // The field wraps at its ends: 0 - 1 gives 359 and 359 + 2 gives 1. A typed 500 is neither
    // taken modulo 360 nor clamped before the step: 501 lies past the top and becomes 1, not 141,
    // and 499 ends at 360, not at 359.
    const Case cases[] = {
        {"right by ten degrees", "0", 10 * px, "10"},
        {"left below 0 wraps to 359", "0", -px, "359"},
        {"right beyond 360 wraps to 1", "359", 2 * px, "1"},
        {"left from 2 by three", "2", -3 * px, "359"},
        {"a partial degree is dropped", "100", 2 * px + 2, "102"},
        {"from a typed 500 up", "500", px, "1"},
        {"from a typed 500 down", "500", -px, "360"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->SpinEdit4->setText(QString::fromLatin1(c.start));
        // Cleared after the start value is set, so that only the drag is counted. The drag makes a
        // single move, hence one write and one redraw, even where the value wraps.
        redraws.clear();
        drag(c.dx, 0);
        EXPECT_EQ(window->SpinEdit4->text(), QString::fromLatin1(c.turn));
        EXPECT_EQ(redraws.size(), 1u);
        EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("60"));
    }
}

// Dragging down raises the elevation and, unlike the turn, it stops at its limits. From 60 the
// first drag gives 80. The second goes in moves of five degrees, 85, 90 and then no further. The
// third goes in moves of 25 degrees: 65, 40, 15 and 0.
TEST_F(DragTest, UpAndDownTiltsTheViewWithinItsRange) {
    const int px = DragPixelsPerDegree;
    drag(0, 20 * px);
    EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("80"));
    drag(0, 40 * px, 8); // clamped at 90 on the way
    EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("90"));
    drag(0, -100 * px, 4);
    EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("0"));
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("0"));
}

TEST_F(DragTest, ManySmallMovesAddUpAndEachWriteRedrawsOnce) {
    const int px = DragPixelsPerDegree;
    // Most of these moves complete no degree and must write nothing. Only every px-th move adds
    // one, so 30 * px moves give 30 writes and 30 redraws.
    drag(30 * px, 0, 30 * px); // one pixel per move
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("30"));
    EXPECT_EQ(redraws.size(), 30u);
    EXPECT_EQ(redraws.back(), (Redraw{12, 120, 30}));
    // A recorded redraw carries count, edge length and turn but no elevation. Comparing the
    // picture covers the 60 degrees too.
    EXPECT_EQ(window->Paintbox1->picture(),
              expectedPicture(12, 60, 120, 30, 1.0, window->Paintbox1->size()));
}

TEST_F(DragTest, AClickOrATrembleChangesNothingAndKeepsTheFocus) {
    typeInto(window->SpinEdit1, QStringLiteral("30"));
    redraws.clear();
    QTest::mouseClick(window->Paintbox1, Qt::LeftButton);
    // One pixel short of a degree on both axes, to the right and upwards, so a wrong rounding in
    // either direction would show up as a redraw.
    drag(DragPixelsPerDegree - 1, 1 - DragPixelsPerDegree);
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(QApplication::focusWidget(), window->SpinEdit1);
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("30"));
    // A real drag must not take the focus either. The 30 in SpinEdit1 is above its maximum of 20
    // and has to survive while another field is being written.
    drag(10 * DragPixelsPerDegree, 0);
    EXPECT_EQ(QApplication::focusWidget(), window->SpinEdit1);
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("30")); // not clamped
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("10"));
}

TEST_F(DragTest, OnlyTheLeftButtonDrags) {
    QWidget* surface = window->Paintbox1;
    const QPoint from = surface->rect().center();
    QTest::mousePress(surface, Qt::MiddleButton, {}, from);
    QTest::mouseMove(surface, from + QPoint(60, 60));
    QTest::mouseRelease(surface, Qt::MiddleButton, {}, from + QPoint(60, 60));
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(window->SpinEdit4->text(), QStringLiteral("0"));
}

class ShortcutTest : public WindowTest {
protected:
    // Keys go to the control that has the focus, as on a real keyboard, so a shortcut has to work
    // even where the control could use the key itself.
    void press(QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }
};

TEST_F(ShortcutTest, CtrlQAndCtrlWCloseTheWindow) {
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Q, Qt::CTRL | Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // The first round has closed the window, so each round shows it again. It must be active
        // before the key is sent, because Qt runs window shortcuts only in the active window.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->SpinEdit3->setFocus(Qt::TabFocusReason);
        press(key);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(ShortcutTest, CtrlPlusAndCtrlMinusZoomFromAnyControl) {
    struct Case {
        QKeyCombination key;
        bool in;
    };
    // Keys of the number pad arrive with an extra modifier, so they are combinations of their own
    // beside the plus and minus of the main block.
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::CTRL | Qt::Key_Plus, true},
        {Qt::CTRL | Qt::Key_Equal, true},
        {QKeyCombination(keypad, Qt::Key_Plus), true},
        {Qt::CTRL | Qt::Key_Minus, false},
        {QKeyCombination(keypad, Qt::Key_Minus), false},
    };
    for (QWidget* focus :
         {static_cast<QWidget*>(window->Checkbox1), static_cast<QWidget*>(window->SpinEdit1),
          static_cast<QWidget*>(window->Memo1)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // FormShow puts the scale back to its initial value, so each control starts from the same
        // zoom whatever the one before has left.
        window->FormShow();
        focus->setFocus(Qt::TabFocusReason);
        const QString text = window->SpinEdit1->text();
        double expected = InitialScale;
        for (const Case& c : cases) {
            SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
            press(c.key);
            // The expected value takes the same steps in the same order as the window, three in
            // and two out, so the doubles can be compared exactly.
            expected = c.in ? zoomedIn(expected) : zoomedOut(expected);
            EXPECT_EQ(window->Scale, expected);
        }
        // SpinEdit1 takes plus and minus as text when typed without Ctrl. An unchanged text shows
        // that the shortcut used up the key.
        EXPECT_EQ(window->SpinEdit1->text(), text);
    }
}

TEST_F(ShortcutTest, F5AndCtrlSpaceSwitchTheAnimation) {
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F5), Qt::CTRL | Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        window->SpinEdit4->setFocus(Qt::TabFocusReason);
        press(key);
        EXPECT_TRUE(window->Timer1->isActive());
        EXPECT_EQ(window->Button2->text(), QStringLiteral("Abbruch"));
        // The same key stops what it started. This also leaves the timer off, so the second key
        // begins from the same state.
        press(key);
        EXPECT_FALSE(window->Timer1->isActive());
        EXPECT_EQ(window->Button2->text(), QStringLiteral("Animation"));
    }
}

// Without Ctrl, plus, minus and digits belong to the field, from the main block and from the
// number pad. The result "+1-2+-5" is no integer, yet it stays as typed, and neither zoom nor
// animation reacts.
TEST_F(ShortcutTest, WhatASpinEditTakesAsTextIsNoShortcut) {
    typeInto(window->SpinEdit1, QStringLiteral("+1-2"));
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("+1-2"));
    QTest::keyClick(window->SpinEdit1, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(window->SpinEdit1, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(window->SpinEdit1, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("+1-2+-5"));
    EXPECT_EQ(window->Scale, 1.0);
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace kaleido
