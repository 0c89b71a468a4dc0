// What the drawing surface puts on the screen when it is handed pictures
// whose inked part it knows: the screen, read back from the window system,
// must always show the last picture, though only the parts that changed
// are copied.
#include "paintbox.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr QSize BoxSize(200, 150);

// White, with the inked part filled in `colour`.
QImage inkedPicture(QSize size, const QRect& inked, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = inked.top(); y <= inked.bottom(); ++y) {
        for (int x = inked.left(); x <= inked.right(); ++x) {
            picture.setPixel(x, y, colour.rgb());
        }
    }
    return picture;
}

class PaintBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(BoxSize);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // What the window system holds for the surface.
    QImage onScreen() const {
        return box.screen()
            ->grabWindow(box.winId(), 0, 0, box.width(), box.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    PaintBox box;
};

TEST_F(PaintBoxTest, TheScreenShowsEveryPictureWhole) {
    struct Shown {
        std::string name;
        std::optional<QRect> inked;
        QColor colour;
    };
    const std::vector<Shown> run{
        {"unknown ink", std::nullopt, Qt::blue},
        {"a large ring", QRect(10, 10, 180, 130), Qt::blue},
        {"a small one inside it", QRect(90, 70, 20, 10), Qt::darkBlue},
        {"moved", QRect(5, 100, 30, 40), Qt::red},
        {"nothing inked", QRect(), Qt::white},
        {"one pixel in a corner", QRect(199, 149, 1, 1), Qt::green},
        {"the whole surface", QRect(0, 0, 200, 150), Qt::yellow},
        {"unknown again", std::nullopt, Qt::cyan},
        {"small after unknown", QRect(50, 50, 10, 10), Qt::magenta},
    };
    for (const Shown& s : run) {
        SCOPED_TRACE(s.name);
        const QImage picture =
            inkedPicture(BoxSize, s.inked.value_or(QRect(20, 30, 100, 50)), s.colour);
        box.present(picture, 1.0, s.inked);
        EXPECT_EQ(onScreen(), picture);
    }
}

// A picture that says it is inked only in a corner, while it is red all
// over, shows red only where it or the picture before was inked: the rest of
// the screen is not copied again.
TEST_F(PaintBoxTest, OnlyTheInkedPartsAreCopied) {
    const QRect before(100, 80, 40, 30);
    box.present(inkedPicture(BoxSize, before, Qt::blue), 1.0, before);
    QImage red(BoxSize, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QRect now(10, 10, 20, 20);
    box.present(red, 1.0, now);
    const QImage shown = onScreen();
    const QRect copied = (before | now).adjusted(-1, -1, 1, 1);
    int copiedPixels = 0;
    for (int y = 0; y < BoxSize.height(); ++y) {
        for (int x = 0; x < BoxSize.width(); ++x) {
            const bool inside = copied.contains(x, y);
            copiedPixels += inside;
            ASSERT_EQ(QColor(shown.pixel(x, y)), inside ? QColor(Qt::red) : QColor(Qt::white))
                << x << "," << y;
        }
    }
    EXPECT_LT(copiedPixels, BoxSize.width() * BoxSize.height() / 2);

    // Without an ink the whole picture goes.
    box.present(red, 1.0);
    EXPECT_EQ(onScreen(), red);
}

// A picture of another size, or one that the window system asked to paint
// only in part, is copied whole the next time.
TEST_F(PaintBoxTest, AfterAResizeOrAPartialExposeThePictureGoesWhole) {
    const QRect inked(40, 40, 30, 30);
    box.present(inkedPicture(BoxSize, inked, Qt::blue), 1.0, inked);

    const QSize larger(240, 170);
    box.resize(larger);
    QApplication::processEvents();
    const QImage wide = inkedPicture(larger, QRect(0, 0, 240, 170), Qt::green);
    box.present(wide, 1.0, QRect(0, 0, 240, 170));
    EXPECT_EQ(onScreen(), wide);

    // The window system asks for a corner only, and the picture made for it
    // is new: the rest of the screen still shows the one before.
    const QRect corner(2, 2, 4, 4);
    const QMetaObject::Connection asked = QObject::connect(&box, &PaintBox::OnPaint, [&] {
        box.present(inkedPicture(larger, corner, Qt::blue), 1.0, corner);
    });
    box.repaint(QRect(0, 0, 10, 10));
    QObject::disconnect(asked);
    const QRect dot(100, 100, 5, 5);
    const QImage small = inkedPicture(larger, dot, Qt::red);
    box.present(small, 1.0, dot);
    EXPECT_EQ(onScreen(), small);
}

} // namespace
} // namespace kaleido
