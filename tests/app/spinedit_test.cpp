// The spin edit's rules as a user meets them, on a small host with one more
// control to move the focus to.
#include "spinedit.h"
#include "windowfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaleido {
namespace {

// A fresh host is built for each test. Tab from the edit lands on the button because the button is
// created right after the edit and Qt's tab order follows creation. The three controls are
// children of the host, which deletes them, so nothing here is freed by hand.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&host);
        edit = new SpinEdit(&host);
        edit->setRange(0, 90);
        edit->setIncrement(1);
        edit->setText(QStringLiteral("60"));
        other = new QPushButton(QStringLiteral("other"), &host);
        label = new QLabel(QStringLiteral("label"), &host);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(label);
        host.show();
        host.activateWindow();
        // Keyboard focus exists only in the active window, so the focus checks mean nothing before
        // this holds. A failure here ends SetUp and the test body is skipped, so no test meets the
        // still empty spy.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        edit->setFocus(Qt::TabFocusReason);
        // Connected last, so that neither the first text nor the first focus is counted as a
        // change.
        spy = std::make_unique<QSignalSpy>(edit, &SpinEdit::OnChange);
    }

    // Sets the text as if typed, without counting it as a change.
    void start(const QString& text) {
        edit->setText(text);
        // Cleared after the text is set, so whatever setText emitted is dropped and the counts
        // that follow start at zero.
        spy->clear();
    }

    // Works only while the edit has the focus; callers check afterwards that the button received
    // it.
    void leaveByTab() { QTest::keyClick(edit, Qt::Key_Tab); }

    QWidget host;
    SpinEdit* edit = nullptr;
    QPushButton* other = nullptr;
    QLabel* label = nullptr;
    // Declared after the host, so it is destroyed before the edit it listens to.
    std::unique_ptr<QSignalSpy> spy;
};

// Reading does not clamp: 500 comes back as 500 although the range ends at 90. A leading blank is
// accepted, a trailing one makes the text unreadable, and unreadable text counts as 0. A dollar
// sign starts a hexadecimal number, so $1E is 1 * 16 + 14 = 30.
TEST_F(SpinEditTest, ValueIsReadFromTheTextEveryTime) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"60", 60},  {"-10", -10}, {"500", 500}, {"007", 7}, {" 45", 45}, {"45 ", 0},
        {"$1E", 30}, {"", 0},      {"abc", 0},   {"1-2", 0}, {"12.5", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        edit->setText(QString::fromUtf8(text));
        EXPECT_EQ(edit->Value(), value);
        EXPECT_EQ(edit->text(), QString::fromUtf8(text)); // reading changes nothing
    }
}

// One write: the text before, the value written, the text after it and how often OnChange fires.
// The value has 64 bits so that a case can lie beyond the 32 bits Value() returns.
struct WriteCase {
    const char* before;
    std::int64_t value;
    const char* after;
    int changes;
};

// Texts are compared, not values: writing 7 over "007" changes the text and signals once, while
// writing 1000 over "90" clamps to the same "90" and stays silent. The case 1 << 40 shows that
// clamping comes before any narrowing, since its low 32 bits are all zero and would give "0"
// instead of "90".
TEST_F(SpinEditTest, WritingClampsAndChangesOnlyADifferentText) {
    const WriteCase cases[] = {
        {"60", 61, "61", 1},  {"60", 60, "60", 0},
        {"60", 100, "90", 1}, {"90", 1000, "90", 0},
        {"60", -5, "0", 1},   {"007", 7, "7", 1},
        {"-0", 0, "0", 1},    {"", 0, "0", 1},
        {"abc", 45, "45", 1}, {"60", std::int64_t{1} << 40, "90", 1},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " <- " << c.value);
        start(QString::fromUtf8(c.before));
        edit->setValue(c.value);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(spy->count(), c.changes);
    }
}

// Each accepted key is one change and a refused key is none. For "$1E" only the 1 passes, giving
// the text "1" and one change. The filter looks at single characters, not at the number they form,
// so "1-2" and "--" can be typed though the first reads as 0.
TEST_F(SpinEditTest, TypingTakesDigitsSignsAndTheSeparatorOnly) {
    // Taken from the system locale, so the case holds where the separator is a comma as well as
    // where it is a point.
    const QString separator = QLocale::system().decimalPoint();
    struct Typed {
        QString keys;
        QString text;
        int changes;
    };
    const Typed cases[] = {
        {QStringLiteral("12"), QStringLiteral("12"), 2},
        {QStringLiteral("1-2"), QStringLiteral("1-2"), 3},
        {QStringLiteral("--"), QStringLiteral("--"), 2},
        {QStringLiteral("+7"), QStringLiteral("+7"), 2},
        {QStringLiteral("12") + separator + QStringLiteral("5"),
         QStringLiteral("12") + separator + QStringLiteral("5"), 4},
        {QStringLiteral("a"), QString(), 0},
        {QStringLiteral("4 5"), QStringLiteral("45"), 2},
        {QStringLiteral("$1E"), QStringLiteral("1"), 1},
        {QStringLiteral("x"), QString(), 0},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        start(QString());
        QTest::keyClicks(edit, c.keys);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(spy->count(), c.changes);
    }
}

// Both Enter keys are tried, the main one and the one on the keypad, because Qt reports them as
// different keys.
TEST_F(SpinEditTest, EnterIsRefusedAndChangesNothing) {
    start(QStringLiteral("60"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
    EXPECT_EQ(spy->count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(SpinEditTest, BackspaceUndoPasteAndCutAllChangeTheText) {
    start(QStringLiteral("60"));
    // The cursor goes behind the last digit with nothing selected, so Backspace removes only the
    // 0. Removing it and undoing that make the two changes counted below.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("6"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
    EXPECT_EQ(spy->count(), 2);

    struct Pasted {
        QString clip;
        std::int32_t value;
    };
    const Pasted pastes[] = {
        {QStringLiteral(" 45"), 45}, {QStringLiteral("$1E"), 30},       {QStringLiteral("45 "), 0},
        {QStringLiteral("abc"), 0},  {QStringLiteral("-$FFFFFFFF"), 1},
    };
    // Pasting goes round the filter for typed keys: "$1E" arrives whole and reads as 30, whereas
    // typing it leaves "1". In "-$FFFFFFFF" the digits are -1 as a signed 32-bit number, and the
    // minus turns that into 1.
    for (const Pasted& p : pastes) {
        SCOPED_TRACE(p.clip.toStdString());
        start(QStringLiteral("60"));
        // With everything selected the paste replaces the old text in one go, which is why a
        // single change is expected and not a deletion plus an insertion.
        edit->selectAll();
        QGuiApplication::clipboard()->setText(p.clip);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), p.clip);
        EXPECT_EQ(edit->Value(), p.value);
        EXPECT_EQ(spy->count(), 1);
    }

    start(QStringLiteral("60"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("60"));
    EXPECT_EQ(spy->count(), 1);
}

// Only the value is checked, not what the edit keeps in place of the line break. It reads as 0
// just as "45 " does.
TEST_F(SpinEditTest, PastedLineBreaksMakeTheTextUnreadable) {
    start(QStringLiteral("60"));
    edit->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("45\n"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Value(), 0);
}

// A step reads the value, adds or subtracts 1, clamps and writes the text. From "500" down, 499
// becomes 90; from "abc" down, 0 - 1 becomes 0, which still counts as a change because the text
// differs. At 2147483647 the sum needs more than 32 bits: wrapped, it would be negative and end at
// 0 instead of 90.
TEST_F(SpinEditTest, ArrowKeysAndButtonsStepFromWhateverTheTextHolds) {
    struct Step {
        const char* before;
        bool up;
        const char* after;
        int changes;
    };
    const Step steps[] = {
        {"60", true, "61", 1},          {"60", false, "59", 1}, {"90", true, "90", 0},
        {"0", false, "0", 0},           {"", true, "1", 1},     {"abc", false, "0", 1},
        {"500", false, "90", 1},        {"-10", true, "0", 1},  {"2147483647", true, "90", 1},
        {"-2147483648", false, "0", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.before << (s.up ? " up" : " down"));
        start(QString::fromUtf8(s.before));
        QTest::keyClick(edit, s.up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(edit->text(), QString::fromUtf8(s.after)) << "key";
        EXPECT_EQ(spy->count(), s.changes) << "key";

        // The same start again, so that the button is measured by itself and has to agree with the
        // key.
        start(QString::fromUtf8(s.before));
        QTest::mouseClick(s.up ? edit->upButton() : edit->downButton(), Qt::LeftButton);
        EXPECT_EQ(edit->text(), QString::fromUtf8(s.after)) << "button";
        EXPECT_EQ(spy->count(), s.changes) << "button";
    }
}

TEST_F(SpinEditTest, OnlyAReleaseOfTheLeftButtonOverTheArrowSteps) {
    start(QStringLiteral("60"));
    QTest::mouseClick(edit->upButton(), Qt::RightButton);
    QTest::mouseClick(edit->upButton(), Qt::MiddleButton);
    EXPECT_EQ(edit->text(), QStringLiteral("60"));

    // Pressed, then released away from the button: no step.
    QTest::mousePress(edit->upButton(), Qt::LeftButton);
    // The point is relative to the button, so the negative coordinates lie outside it.
    QTest::mouseRelease(edit->upButton(), Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
    EXPECT_EQ(spy->count(), 0);
}

// The press alone brings the focus and selects the text; the step from 60 to 59 comes only with
// the release, so the two halves are sent separately.
TEST_F(SpinEditTest, PressingAnArrowFirstMovesTheFocusAndSelectsTheText) {
    other->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), other);
    start(QStringLiteral("60"));
    QTest::mousePress(edit->downButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("60"));
    QTest::mouseRelease(edit->downButton(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("59"));

    // The right button neither steps nor takes the focus.
    other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(edit->upButton(), Qt::RightButton);
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(SpinEditTest, EnteringSelectsAllExceptByAClickIntoTheText) {
    start(QStringLiteral("60"));
    other->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("60"));
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("7")); // typing replaced it

    other->setFocus(Qt::TabFocusReason);
    // Near the left edge at half height, inside the text area and away from the arrows. Such a
    // click places the cursor, so the selection made on entering by keyboard must not appear.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(edit->selectedText().isEmpty());
}

// Leaving looks at the value, not at the spelling. "007" and " 45" read as numbers in range and
// "abc" reads as 0, so all of them stay as typed. "$FF" is 255, above 90, and is replaced by "90"
// with one change.
TEST_F(SpinEditTest, LeavingForAnotherControlClampsOnlyOutOfRangeValues) {
    struct Leave {
        const char* typed;
        const char* after;
        int changes;
    };
    const Leave cases[] = {
        {"-10", "0", 1},   {"100", "90", 1},  {"007", "007", 0}, {"+5", "+5", 0},  {"", "", 0},
        {"abc", "abc", 0}, {" 45", " 45", 0}, {"45 ", "45 ", 0}, {"$FF", "90", 1}, {"90", "90", 0},
    };
    for (const Leave& c : cases) {
        SCOPED_TRACE(c.typed);
        // The pass before left the focus on the button, and Tab leaves the edit only if the edit
        // has the focus.
        edit->setFocus(Qt::TabFocusReason);
        start(QString::fromUtf8(c.typed));
        leaveByTab();
        ASSERT_EQ(QApplication::focusWidget(), other);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(spy->count(), c.changes);
    }
}

// A plain label accepts no focus, so clicking it does not leave the edit. Activating another
// window does take the keyboard away, but it is not a move to another control, so the out-of-range
// 500 must survive both.
TEST_F(SpinEditTest, ClickingALabelOrSwitchingWindowsKeepsATypedValue) {
    start(QStringLiteral("500"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("500"));

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_EQ(edit->text(), QStringLiteral("500"));
    EXPECT_EQ(edit->Value(), 500);
    EXPECT_EQ(spy->count(), 0);
}

// A QLineEdit stops at 32767 characters by default, so 40000 shows that this limit is lifted. The
// number is far too large for 32 bits and reads as 0, not as a clamped or wrapped value.
TEST_F(SpinEditTest, TextLengthIsNotLimited) {
    const QString pasted(40000, QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(pasted);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().size(), pasted.size());
    EXPECT_EQ(edit->Value(), 0);
}

} // namespace
} // namespace kaleido
