// The window as a user first sees it: controls, texts, places, focus order.
#include "dialogtitle.h"
#include "placement.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

namespace kaleido {
namespace {

// Builds the main window, reads its widgets' properties back, then drives it with simulated keys,
// clicks and resizes. Tests on the WindowTest fixture share its `window` and its record `redraws`,
// which has to be empty when a test begins, since several tests expect it to be empty at their
// end. The placement tests call plain size arithmetic and need no window. The creation tests build
// their own Tfkaleido, because they look at the time before show() or choose the size it opens
// with.
TEST_F(WindowTest, ShowsTheCaptionIconAndDesignSize) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kaleidozyklus"));
    EXPECT_FALSE(window->windowIcon().isNull());
    // The surface and the settings column share the width without a gap: 793 + 201 = 994, both at
    // the full height of 669.
    EXPECT_EQ(window->size(), QSize(994, 669));
    EXPECT_EQ(window->Paintbox1->size(), QSize(793, 669));
    EXPECT_EQ(window->Panel2->geometry(), QRect(793, 0, 201, 669));
    EXPECT_EQ(window->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(window->font().pixelSize(), 12);
}

// One expected widget, found by its object name. A null `text` means that the text is not compared
// here, as for Memo1, whose lines have a test of their own. The focus test spells out the same tab
// order in its own list, so a change of order belongs in both places.
struct Placed {
    const char* name;
    QRect geometry;
    const char* text;
    int tabOrder;
};

// Everything on the settings column except the labels, which size themselves.
const Placed Controls[] = {
    {"SpinEdit1", {136, 34, 54, 23}, "12", 4},
    {"SpinEdit2", {136, 60, 54, 23}, "60", 5},
    {"SpinEdit3", {136, 86, 54, 23}, "120", 6},
    {"Button1", {24, 120, 75, 25}, "Zoom in", 2},
    {"Button3", {104, 120, 75, 25}, "Zoom out", 8},
    {"SpinEdit4", {136, 162, 54, 23}, "0", 7},
    {"Checkbox1", {16, 192, 145, 17}, "rückwärts drehen", 0},
    {"Button2", {40, 224, 121, 25}, "Animation", 3},
    {"Memo1", {8, 264, 177, 265}, nullptr, 1},
};

// Only the top left corner of these rectangles counts. The zero width and height stand in for a
// size that depends on the font and is compared with the label's size hint instead.
const Placed Labels[] = {
    {"Label5", {16, 16, 0, 0}, "Einstellungen", -1},
    {"Label2", {16, 40, 0, 0}, "Tetraederzahl", -1},
    {"Label3", {16, 64, 0, 0}, "Höhenwinkel in °", -1},
    {"Label1", {16, 88, 0, 0}, "Kantenlänge", -1},
    {"Label4", {16, 168, 0, 0}, "Drehwinkel in °", -1},
};

// Gives the text a user reads on a control, whichever kind it is. The spin edits are caught by the
// line edit branch, push buttons and the check box by their common base class. Any other widget
// gives a null string, which fails against a row that expects text.
QString textOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    return {};
}

TEST_F(WindowTest, PlacesEverySettingsControlWithItsText) {
    for (const Placed& c : Controls) {
        SCOPED_TRACE(c.name);
        // The search starts at Panel2, so a control that was moved to another parent is not found
        // even if it looks the same on the screen.
        auto* w = window->Panel2->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            // Where the font's lines are taller than the design's (as under
            // Wine), the explanation grows as far as its last line needs.
            QTextCursor last(memo->document()->lastBlock().previous());
            // The memo's last block holds just a space, so the block before it is the last one
            // with words. Going to its end also counts the lines it may have been wrapped into.
            last.movePosition(QTextCursor::EndOfBlock);
            // The rectangle is in viewport coordinates, so its bottom can be compared with the
            // viewport's height directly.
            const int bottom = memo->cursorRect(last).bottom();
            EXPECT_EQ(w->geometry().topLeft(), c.geometry.topLeft());
            EXPECT_EQ(w->width(), c.geometry.width());
            // The height is the design's, or larger with little room to spare: the last line must
            // end within two line heights of the viewport's bottom. With lines of 15 pixels and a
            // viewport of 280, it has to end at 250 or below.
            EXPECT_TRUE(w->height() == c.geometry.height() ||
                        (w->height() > c.geometry.height() &&
                         bottom >= memo->viewport()->height() - 2 * memo->fontMetrics().height()))
                << w->height() << " high, its last line ending at " << bottom;
            // Holds for both heights: the last line with words may not be cut off, as the memo
            // shows no scroll bar to reach it.
            EXPECT_LE(bottom, memo->viewport()->height());
            continue;
        }
        EXPECT_EQ(w->geometry(), c.geometry);
        if (c.text) {
            EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
        }
    }
    for (const Placed& c : Labels) {
        SCOPED_TRACE(c.name);
        auto* label = window->Panel2->findChild<QLabel*>(QString::fromLatin1(c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), c.geometry.topLeft());
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(label->size(), label->sizeHint()); // sized to its text
        // A label that took the focus would add a stop to the tab circle.
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_TRUE(window->Label5->font().bold());
    EXPECT_EQ(window->Label5->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_FALSE(window->Label2->font().bold());
}

TEST_F(WindowTest, SpinEditsHaveTheirRanges) {
    struct Range {
        SpinEdit* edit;
        std::int32_t min, max, increment;
    };
    // SpinEdit1 starts at an even minimum and steps by 2, so stepping gives 6, 8 and so on up to
    // 20, the even number of tetrahedra that the memo's text asks for.
    for (const Range& r :
         {Range{window->SpinEdit1, 6, 20, 2}, Range{window->SpinEdit2, 0, 90, 1},
          Range{window->SpinEdit3, 50, 200, 1}, Range{window->SpinEdit4, 0, 360, 1}}) {
        SCOPED_TRACE(r.edit->objectName().toStdString());
        EXPECT_EQ(r.edit->MinValue(), r.min);
        EXPECT_EQ(r.edit->MaxValue(), r.max);
        EXPECT_EQ(r.edit->Increment(), r.increment);
        EXPECT_FALSE(r.edit->isReadOnly());
    }
}

TEST_F(WindowTest, PanelsCarryTheirColours) {
    const QColor white(255, 255, 255);
    EXPECT_EQ(window->Panel1->palette().color(QPalette::Window), white);
    EXPECT_EQ(window->kaleido->palette().color(QPalette::Window), white);
    EXPECT_EQ(window->Panel3->palette().color(QPalette::Window), white);
    EXPECT_EQ(window->Panel2->palette().color(QPalette::Window), QColor(240, 240, 240));
    // A text edit fills its background with the Base role, not Window. The same grey as Panel2
    // lets the memo, which has no frame, blend into the column.
    EXPECT_EQ(window->Memo1->palette().color(QPalette::Base), QColor(240, 240, 240));
}

TEST_F(WindowTest, MemoHoldsTheEighteenLinesExactly) {
    // The spaces at the line ends belong to the expected text, and so do the empty line and the
    // last one with its single space. An editor that strips trailing blanks would break the
    // comparison.
    const char* const lines[] = {
        "Unter einem Kaleidozyklus ",
        "versteht man einen Ring ",
        "aus einer geraden Anzahl ",
        "von Tetraedern.",
        "Die Tetraeder sind an je ",
        "zwei gegenüberliegenden ",
        "Kanten verbunden. Diese ",
        "Kanten sind windschief ",
        "und verlaufen senkrecht ",
        "zueinander.",
        "",
        "Das Besondere ist, dass ",
        "man diesen Ring ohne ",
        "Ende in sich drehen kann ",
        "und dass sich dabei jede ",
        "Pyramide von allen Seiten ",
        "zeigt. ",
        " ",
    };
    QTextDocument* document = window->Memo1->document();
    // Checked first because the loop looks at 18 blocks only: further ones would go unnoticed, and
    // a block that does not exist reads as empty text.
    ASSERT_EQ(document->blockCount(), 18);
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(document->findBlockByNumber(i).text(), QString::fromUtf8(lines[i]));
    }
    EXPECT_FALSE(window->Memo1->isReadOnly());
    EXPECT_EQ(window->Memo1->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(window->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(window->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(WindowTest, NoButtonIsADefaultButton) {
    for (QPushButton* b : {window->Button1, window->Button2, window->Button3}) {
        // Neither flag may be set, or Enter could press a button that the user did not choose.
        EXPECT_FALSE(b->isDefault());
        EXPECT_FALSE(b->autoDefault());
    }
}

TEST_F(WindowTest, TabAndBacktabCycleThroughTheNineControls) {
    const std::vector<QWidget*> order{window->Checkbox1, window->Memo1,     window->Button1,
                                      window->Button2,   window->SpinEdit1, window->SpinEdit2,
                                      window->SpinEdit3, window->SpinEdit4, window->Button3};
    // The walk counts from the check box, so a different start would make each later expectation
    // fail for the wrong reason.
    ASSERT_EQ(QApplication::focusWidget(), window->Checkbox1);
    // Nine tabs close the circle: after the ninth, 9 % 9 = 0 gives Checkbox1 again. Memo1 is one
    // of the stops, so Tab has to leave it instead of being typed into it.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i % order.size()]) << "after " << i << " tabs";
    }
    // Backwards from index 0, the first step gives (9 - 1) % 9 = 8, Button3, and the ninth gives
    // 0, Checkbox1.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[(order.size() - i) % order.size()])
            << "after " << i << " back-tabs";
    }
}

TEST_F(WindowTest, F1AndTheMemoAndTheCheckBoxDoNotRedraw) {
    QTest::keyClick(window->Checkbox1, Qt::Key_F1);
    // The help box stands beside the window; closed, the focus is back.
    for (QMessageBox* help : window->findChildren<QMessageBox*>(QStringLiteral("HelpBox"))) {
        help->close();
    }
    QApplication::processEvents();
    window->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the check
    // of the focus has to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->Checkbox1);
    // The space bar sets the check box and the click clears it again, so both ways of toggling are
    // covered.
    QTest::keyClick(window->Checkbox1, Qt::Key_Space);
    EXPECT_TRUE(window->Checkbox1->isChecked());
    QTest::mouseClick(window->Checkbox1, Qt::LeftButton);
    EXPECT_FALSE(window->Checkbox1->isChecked());
    window->Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window->Memo1, QStringLiteral("Hallo"));
    EXPECT_TRUE(window->Memo1->toPlainText().contains(QStringLiteral("Hallo")));
    // Asked once at the end, so it covers the help box, both toggles and the typing together.
    EXPECT_TRUE(redraws.empty());
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("12"));
}

TEST_F(WindowTest, ResizingWidensOnlyTheDrawingSurfaceAndRedrawsIt) {
    // The extra 100 pixels go to the surface, 793 + 100 = 893. The settings column keeps its width
    // of 201 and moves right to x = 893.
    window->resize(window->width() + 100, window->height());
    QApplication::processEvents();
    EXPECT_EQ(window->Paintbox1->size(), QSize(893, 669));
    EXPECT_EQ(window->Panel2->geometry(), QRect(893, 0, 201, 669));
    EXPECT_FALSE(redraws.empty());
    EXPECT_EQ(window->Paintbox1->picture().size(), QSize(893, 669));
}

struct PlacementCase {
    QSize screen;
    QSize window;
    QPoint topLeft;
};

TEST(PlacementTest, CentresAndNeverGoesBeyondTheTopLeftCorner) {
    // Half the spare room on each axis, rounded down: (1024 - 1010) / 2 = 7 and (768 - 708) / 2 =
    // 30, while (1024 - 669) / 2 = 177.5 gives 177. A negative half, as for 800 - 1010, becomes 0,
    // so the title bar stays within reach.
    const PlacementCase cases[] = {
        {{1024, 768}, {1010, 708}, {7, 30}}, {{1280, 1024}, {994, 669}, {143, 177}},
        {{1009, 707}, {1010, 708}, {0, 0}},  {{800, 600}, {1010, 708}, {0, 0}},
        {{1010, 600}, {1010, 708}, {0, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        EXPECT_EQ(centredTopLeft(c.screen, c.window), c.topLeft);
    }
}

// What overflows the screen's available area is taken off the client.
TEST(PlacementTest, TheWindowIsMadeSmallerWhereTheScreenIsSmaller) {
    // The overflow is measured on the frame but taken from the client. For 640 x 480 it is 1010 -
    // 640 = 370 and 708 - 480 = 228, which leaves 994 - 370 = 624 and 669 - 228 = 441. Each axis
    // is treated separately, an exact fit changes nothing, and spare room does not enlarge the
    // client.
    const struct {
        QSize available, frame, client, within;
    } cases[] = {
        {{1280, 1024}, {994, 669}, {994, 669}, {994, 669}},
        {{640, 480}, {1010, 708}, {994, 669}, {624, 441}},
        {{1280, 500}, {1010, 708}, {994, 669}, {994, 461}},
        {{1010, 708}, {1010, 708}, {994, 669}, {994, 669}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available.width() << "x" << c.available.height());
        EXPECT_EQ(clientWithin(c.available, c.frame, c.client), c.within);
    }
}

// Larger than the screen when first shown (a scaled or small screen), the
// window opens within the screen's available area, its surface refitted.
TEST(WindowCreationTest, OpensWithinTheScreensAvailableArea) {
    Tfkaleido window;
    window.RigidAction->trigger();
    const QRect available = window.screen()->availableGeometry();
    // Set before show(), because the fitting under test happens when the window first opens.
    window.resize(available.size() + QSize(400, 300));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    // The frame geometry includes the title bar and borders, so fitting the client area alone
    // would not be enough.
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    // A picture still made for the size asked for before show() would fail here.
    EXPECT_EQ(window.Paintbox1->picture().size(), window.surfaceDeviceSize());
}

TEST(WindowCreationTest, CreatingTheWindowRunsNoHandler) {
    Tfkaleido window;
    // A Scale of 0 and a null picture show that nothing has been measured or drawn yet.
    EXPECT_EQ(window.Scale, 0.0);
    EXPECT_TRUE(window.Paintbox1->picture().isNull());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_EQ(window.Timer1->interval(), 10);
    EXPECT_EQ(window.Timer1->timerType(), Qt::PreciseTimer);
    window.show();
    // No events are processed in between, so show() itself has to bring Scale to 1.
    EXPECT_EQ(window.Scale, 1.0);
}

TEST_F(WindowTest, S7CClosesTheWindow) {
    window->S7C();
    // The window is asked after it was closed, so closing must hide the object and not delete it.
    EXPECT_FALSE(window->isVisible());
}

// F1 tells what the settings do, that the surface's right-click menu holds
// everything else, and the keys; in German, beside the window, once.
TEST_F(WindowTest, F1ShowsAHelpBoxWithTheMenuAndTheKeys) {
    // F1 is pressed on two different controls. The second press must not add another box, which
    // the count of one below checks.
    QTest::keyClick(window->SpinEdit1, Qt::Key_F1);
    QTest::keyClick(window->Checkbox1, Qt::Key_F1);
    const QList<QMessageBox*> shown = window->findChildren<QMessageBox*>(QStringLiteral("HelpBox"));
    ASSERT_EQ(shown.size(), 1);
    QMessageBox* help = shown.front();
    EXPECT_TRUE(help->isVisible());
    // A modal box would block the settings while the user reads about them.
    EXPECT_FALSE(help->isModal());
    // Joined so that a part may stand in either of the box's two texts.
    const QString said = help->text() + QLatin1Char('\n') + help->informativeText();
    for (const char* part : {"Höhenwinkel", "„Zoom in“", "rechte Maustaste", "Menü", "speichern",
                             "kopieren", "drucken", "Möbius-Ring", "Bilder auf die Flächen",
                             "Faltvorlage", "Strg+S", "F5", "F1"}) {
        EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part;
    }
    // Typing goes on meanwhile and draws as always.
    EXPECT_EQ(window->SpinEdit1->text(), QStringLiteral("12"));
    EXPECT_TRUE(redraws.empty());
}

// A dialog is as wide as its title on a title bar, so that none is cut
// short ("Anima…ichern"): one without a layout, one whose layout sets its
// size (the count dialog of "Animation speichern").
TEST(DialogTitleTest, ADialogIsAsWideAsItsTitleNeeds) {
    QInputDialog count;
    count.setWindowTitle(QStringLiteral("Animation speichern"));
    count.setLabelText(QStringLiteral("Anzahl der Bilder:"));
    count.setInputMode(QInputDialog::IntInput);
    // Called once the title is set and before the dialog is shown, the order used for both dialogs
    // here.
    keepTitleWhole(count);
    count.show();
    // Lets the layout do its work first, since it could still set a width of its own.
    QApplication::processEvents();
    EXPECT_GE(count.width(), wholeTitleWidth(count, count.windowTitle()));
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Animation speichern"));
    keepTitleWhole(dialog);
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), wholeTitleWidth(dialog, dialog.windowTitle()));
    QFont bold = dialog.font();
    bold.setBold(true);
    // Guards the two checks above, which a needed width of 0 would pass. The width must exceed the
    // title in bold by more than 100 pixels, room for what else a title bar holds.
    EXPECT_GT(wholeTitleWidth(dialog, dialog.windowTitle()),
              QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100);
}

} // namespace
} // namespace kaleido
