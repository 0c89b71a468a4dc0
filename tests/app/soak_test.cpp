// A long run of the real window: the animation redraws as fast as the event
// loop lets it, and between its ticks come random edits of the four settings
// (typed and pasted texts, arrow steps, leaving by Tab, undo), zoom clicks and
// changes of direction. Nothing may fail, no error box may open, and memory
// must stay flat once the first thousand redraws have warmed everything up.
//
// KALEIDO_SOAK_REDRAWS sets the length (default 3000, the CI form);
// KALEIDO_SOAK_SEED the random seed (default 1).
#include "windowfixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <unistd.h>
#endif

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace kaleido {
namespace {

constexpr std::int64_t DefaultRedraws = 3000;
// Under Wine the working set takes in one more picture-sized block once,
// between redraw 1000 and 2000 and never after; measured from later there.
#if defined(_WIN32)
constexpr std::int64_t WarmUpRedraws = 2000;
#else
constexpr std::int64_t WarmUpRedraws = 1000;
#endif
constexpr std::int64_t MaxGrowthBytes = 1 << 20;
constexpr int MaxRedrawsBetweenEdits = 40;

std::int64_t fromEnvironment(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoll(text, nullptr, 10) : fallback;
}

#ifdef _WIN32
// The working set, Windows' resident set size.
std::int64_t residentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0) {
        return 0;
    }
    return static_cast<std::int64_t>(counters.WorkingSetSize);
}
#else
// Resident set size from /proc/self/statm (its second field, in pages).
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
#endif

// ASan's quarantine holds freed memory back on purpose, so resident size says
// nothing there; LeakSanitizer checks that build instead.
constexpr bool MeasuresMemory =
#if defined(__SANITIZE_ADDRESS__)
    false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    false;
#else
    true;
#endif
#else
    true;
#endif

// Texts a user might type: mostly what the edit takes in, now and then a
// character it refuses.
const std::array<const char*, 10> TypedTexts{"12", "-2147483648", "2147483647", "0",   "-1",
                                             "23", "1-2",         "--",         "7.5", "9a "};

// Texts from the clipboard, where anything can come in. Long ones stay out:
// the edit keeps an undo step per character pasted, and its history keeps
// its largest size after a write clears it, so memory would follow the
// volume pasted, not the number of redraws (the 10,000-character paste has
// a test of its own).
const std::array<const char*, 8> PastedTexts{
    "$1E", " 45", "45 ", "0x7FFFFFFF", "-$80000000", "1\n2", "\xc3\xa4\xe2\x82\xac", "\t3\r"};

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<Tfkaleido>();
        QObject::connect(window.get(), &Tfkaleido::redrawn, window.get(), [this] { ++redraws; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
    }

    void TearDown() override {
        window.reset();
        QApplication::processEvents();
    }

    SpinEdit* anyEdit() {
        const std::array<SpinEdit*, 4> edits{window->SpinEdit1, window->SpinEdit2,
                                             window->SpinEdit3, window->SpinEdit4};
        return edits[pick(edits.size())];
    }

    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    }

    QString pastedText() { return QString::fromUtf8(PastedTexts[pick(PastedTexts.size())]); }

    void randomEdit() {
        SpinEdit* edit = anyEdit();
        switch (pick(9)) {
        case 0:
        case 1:
            edit->setFocus(Qt::TabFocusReason); // selects the text, so typing replaces it
            QTest::keyClicks(edit, QString::fromUtf8(TypedTexts[pick(TypedTexts.size())]));
            ++counts.typed;
            break;
        case 2:
            edit->setFocus(Qt::TabFocusReason);
            QGuiApplication::clipboard()->setText(pastedText());
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            ++counts.pasted;
            break;
        case 3:
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, pick(2) == 0 ? Qt::Key_Up : Qt::Key_Down);
            break;
        case 4:
            QTest::keyClick(edit, Qt::Key_Tab); // leaving clamps
            break;
        case 5:
            edit->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(edit, pick(2) == 0 ? Qt::Key_Backspace : Qt::Key_Z,
                            pick(2) == 0 ? Qt::NoModifier : Qt::ControlModifier);
            break;
        case 6:
        case 7:
            QTest::mouseClick(pick(2) == 0 ? window->Button1 : window->Button3, Qt::LeftButton);
            ++counts.zoomClicks;
            break;
        default:
            window->Checkbox1->toggle();
            break;
        }
        ++counts.edits;
    }

    std::unique_ptr<Tfkaleido> window;
    std::mt19937 rng;
    std::int64_t redraws = 0;
    struct {
        std::int64_t edits = 0, typed = 0, pasted = 0, zoomClicks = 0;
    } counts;
};

TEST_F(SoakTest, RedrawsUnderRandomEditsWithoutErrorsOrGrowth) {
    const std::int64_t target = fromEnvironment("KALEIDO_SOAK_REDRAWS", DefaultRedraws);
    const auto seed =
        static_cast<std::mt19937::result_type>(fromEnvironment("KALEIDO_SOAK_SEED", 1));
    rng.seed(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);

    // Every tick as soon as the loop is idle: the redraw sets the pace.
    window->Timer1->setInterval(0);
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    ASSERT_TRUE(window->Timer1->isActive());

    QElapsedTimer clock;
    clock.start();
    std::int64_t warmResident = 0;
    while (redraws < target) {
        const std::int64_t next =
            redraws + 1 + static_cast<std::int64_t>(pick(MaxRedrawsBetweenEdits));
        while (redraws < next) {
            QCoreApplication::processEvents();
        }
        if (warmResident == 0 && redraws >= WarmUpRedraws) {
            warmResident = residentBytes();
        }
        randomEdit();
        ASSERT_EQ(window->Guard.openBox(), nullptr) << "after " << redraws << " redraws";
        ASSERT_TRUE(window->Timer1->isActive());
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_FALSE(window->Timer1->isActive());

    // The last picture is still the one the settings in force give.
    window->Paintbox1Paint();
    EXPECT_EQ(window->Paintbox1->picture(),
              expectedPicture(window->SpinEdit1->Value(), window->SpinEdit2->Value(),
                              window->SpinEdit3->Value(), window->SpinEdit4->Value(), window->Scale,
                              window->Paintbox1->size()));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
    }

    const std::int64_t endResident = residentBytes();
    std::cout << "soak: " << redraws << " redraws in " << seconds << " s, " << counts.edits
              << " edits (" << counts.typed << " typed, " << counts.pasted << " pasted, "
              << counts.zoomClicks << " zoom clicks), resident " << warmResident / 1024
              << " KiB after " << WarmUpRedraws << " redraws, " << endResident / 1024
              << " KiB at the end, growth " << (endResident - warmResident) / 1024 << " KiB"
              << std::endl;
    RecordProperty("redraws", std::to_string(redraws));
    RecordProperty("growthKiB", std::to_string((endResident - warmResident) / 1024));
    if (MeasuresMemory && target > WarmUpRedraws) {
        EXPECT_LT(endResident - warmResident, MaxGrowthBytes);
    }
}

} // namespace
} // namespace kaleido
