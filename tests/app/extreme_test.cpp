// Extreme values as a user gets them into the real window: typed into each
// spin edit, pasted at great length, a thousand zoom clicks, and a failing
// redraw while the animation runs on its own timer.
#include "windowfixture.h"
#include "zoom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

namespace kaleido {
namespace {

const QSize DesignSurface{793, 669};

enum Setting { Count, Elevation, Edge, Turn };
const std::array<const char*, 4> SettingNames{"Count", "Elevation", "Edge", "Turn"};
// The start values, in the order of Setting.
const std::array<std::int32_t, 4> StartValues{12, 60, 120, 0};

SpinEdit* editFor(Tfkaleido& window, Setting s) {
    const std::array<SpinEdit*, 4> edits{window.SpinEdit1, window.SpinEdit2, window.SpinEdit3,
                                         window.SpinEdit4};
    return edits[s];
}

QImage pictureWith(Setting s, std::int32_t value) {
    std::array<std::int32_t, 4> v = StartValues;
    v[s] = value;
    return expectedPicture(v[Count], v[Elevation], v[Edge], v[Turn], 1.0, DesignSurface);
}

struct ExtremeCase {
    Setting setting;
    std::int32_t value;
};

std::string caseName(const ExtremeCase& c) {
    const std::string number =
        c.value < 0 ? "Minus" + std::to_string(-std::int64_t{c.value}) : std::to_string(c.value);
    return std::string(SettingNames[c.setting]) + "_" + number;
}

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    *out << caseName(c);
}

std::vector<ExtremeCase> extremeCases() {
    std::vector<ExtremeCase> cases;
    for (Setting s : {Count, Elevation, Edge, Turn}) {
        for (std::int32_t v : {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 23,
                               std::numeric_limits<std::int32_t>::max()}) {
            cases.push_back({s, v});
        }
    }
    return cases;
}

class ExtremeValueTest : public WindowTest, public ::testing::WithParamInterface<ExtremeCase> {};

// Typed, the value is drawn as it is while the edit has the focus; leaving
// writes it clamped into the range and draws that.
TEST_P(ExtremeValueTest, IsDrawnAsTypedAndClampedOnLeaving) {
    const ExtremeCase& c = GetParam();
    SpinEdit* edit = editFor(*window, c.setting);
    const QString typed = QString::number(c.value);
    typeInto(edit, typed);
    EXPECT_EQ(edit->Value(), c.value);
    ASSERT_EQ(redraws.size(), static_cast<std::size_t>(typed.size())); // one per character
    EXPECT_EQ(window->Guard.openBox(), nullptr);
    EXPECT_EQ(shownSurface(), pictureWith(c.setting, c.value));

    const std::int32_t clamped = std::clamp(c.value, edit->MinValue(), edit->MaxValue());
    redraws.clear();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->text(), QString::number(clamped));
    EXPECT_EQ(redraws.size(), clamped == c.value ? 0u : 1u);
    EXPECT_EQ(window->Guard.openBox(), nullptr);
    EXPECT_EQ(shownSurface(), pictureWith(c.setting, clamped));
}

INSTANTIATE_TEST_SUITE_P(EverySetting, ExtremeValueTest, ::testing::ValuesIn(extremeCases()),
                         [](const auto& param) { return caseName(param.param); });

constexpr int LongTextLength = 10000;

struct PasteCase {
    const char* name;
    QString text;
    std::int32_t value; // as the elevation reads it
};

QString padded(QChar fill, const char* tail) {
    const QString end = QString::fromLatin1(tail);
    return QString(LongTextLength - end.size(), fill) + end;
}

QString mixedText() {
    QString text;
    while (text.size() < LongTextLength) {
        text += QStringLiteral("4\n5 $\u00e4x-");
    }
    text.truncate(LongTextLength);
    return text;
}

// A paste replaces the selected text in one change; its length does not
// matter to the rule, only its characters do.
TEST_F(WindowTest, PastedTextsOfTenThousandCharactersReadByTheRule) {
    const PasteCase cases[] = {
        {"Digits", QString(LongTextLength, QLatin1Char('7')), 0},
        {"LeadingZeros", padded(QLatin1Char('0'), "45"), 45},
        {"LeadingBlanks", padded(QLatin1Char(' '), "45"), 45},
        {"HexLeadingZeros", padded(QLatin1Char('0'), "1E").replace(0, 1, QLatin1Char('$')), 30},
        {"LineBreaksAndLetters", mixedText(), 0},
    };
    SpinEdit* edit = window->SpinEdit2;
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.text.size(), LongTextLength);
        edit->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText(c.text);
        redraws.clear();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->Value(), c.value);
        EXPECT_EQ(redraws.size(), 1u);
        EXPECT_EQ(shownSurface(), pictureWith(Elevation, c.value));
        // Readable and in range, or unreadable: leaving keeps the text.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(window->Guard.openBox(), nullptr);
    }
}

constexpr int ThousandClicks = 1000;

// A thousand clicks either way, each a redraw: Scale follows the rule click
// by click, stays usable, and the picture is the one for that Scale.
TEST_F(WindowTest, AThousandZoomClicksEitherWay) {
    for (const int direction : {1, -1}) {
        SCOPED_TRACE(direction > 0 ? "Zoom in" : "Zoom out");
        window->FormShow();
        redraws.clear();
        QPushButton* button = direction > 0 ? window->Button1 : window->Button3;
        for (int i = 0; i < ThousandClicks; ++i) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        EXPECT_EQ(redraws.size(), static_cast<std::size_t>(ThousandClicks));
        EXPECT_EQ(window->Scale, scaleAfterClicks(direction * ThousandClicks));
        EXPECT_GT(window->Scale, 0.0);
        EXPECT_TRUE(std::isfinite(window->Scale));
        EXPECT_EQ(window->Guard.openBox(), nullptr);
        EXPECT_EQ(shownSurface(),
                  expectedPicture(12, 60, 120, 0, window->Scale, window->Paintbox1->size()));
    }
}

// The animation on its own timer, every redraw failing: one box, however
// many ticks come while it is open.
class FailingAnimationTest : public WindowTest {
protected:
    FailingAnimationTest()
        : WindowTest([this](const Frame& frame, const FaceImages&) {
              return failing ? QImage() : paintFrame(frame);
          }) {}

    int openBoxes() const {
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                ++open;
            }
        }
        return open;
    }

    // Lets the timer tick `ticks` times; returns the most boxes seen at once.
    int runTicks(int ticks) {
        int most = 0;
        int seen = 0;
        const QMetaObject::Connection counting =
            QObject::connect(window->SpinEdit4, &SpinEdit::OnChange, window.get(), [&] { ++seen; });
        while (seen < ticks) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            most = std::max(most, openBoxes());
        }
        QObject::disconnect(counting); // only this one: the window's own binding stays
        return most;
    }

    bool failing = false;
};

TEST_F(FailingAnimationTest, ShowsTheErrorBoxAtMostOnceWhileItRuns) {
    window->Timer1->setInterval(0);
    failing = true;
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    ASSERT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(runTicks(200), 1);
    ASSERT_NE(window->Guard.openBox(), nullptr);

    // Closed while the failure goes on, it stays closed ...
    window->Guard.openBox()->button(QMessageBox::Ok)->click();
    EXPECT_EQ(runTicks(200), 0);

    // ... and once a redraw has worked, a new failure shows one box again.
    failing = false;
    runTicks(1);
    failing = true;
    EXPECT_EQ(runTicks(200), 1);
    EXPECT_TRUE(window->Timer1->isActive());
    window->D29C(); // the open box is modal: no click reaches the button
}

} // namespace
} // namespace kaleido
