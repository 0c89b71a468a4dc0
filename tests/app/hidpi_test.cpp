// The window on a scaled screen (run with QT_SCALE_FACTOR set): the layout
// keeps its logical size, and the drawing surface shows, device pixel for
// device pixel, the exporter's PNG at the device size and the same ratio.
#include "exporter.h"
#include "textformats.h"
#include "windowfixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <sstream>

namespace kaleido {
namespace {

class ScaledScreenTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ratio = window->Paintbox1->devicePixelRatioF();
        const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
        ASSERT_FALSE(factor.isEmpty()) << "run with QT_SCALE_FACTOR";
        ASSERT_EQ(ratio, factor.toDouble());
    }

    // The exporter's PNG for what the window shows now.
    QImage exported() {
        const QSize size = window->surfaceDeviceSize();
        const std::string path =
            QDir(folder.path()).filePath(QStringLiteral("e.png")).toStdString();
        const std::string args[] = {"--count",
                                    window->SpinEdit1->text().toStdString(),
                                    "--elevation",
                                    window->SpinEdit2->text().toStdString(),
                                    "--edge",
                                    window->SpinEdit3->text().toStdString(),
                                    "--turn",
                                    window->SpinEdit4->text().toStdString(),
                                    "--scale",
                                    shortestDouble(window->Scale),
                                    "--pixel-ratio",
                                    shortestDouble(ratio),
                                    "--size",
                                    std::to_string(size.width()) + "x" +
                                        std::to_string(size.height()),
                                    "-o",
                                    path};
        const std::vector<std::string_view> views(std::begin(args), std::end(args));
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(runExporter(views, out, err), 0) << err.str();
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }

    // The surface as its paint event puts it on the screen, in device pixels.
    QImage shownDevicePixels() const {
        QImage shown = window->Paintbox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1.0);
        return shown;
    }

    QTemporaryDir folder;
    qreal ratio = 1.0;
};

TEST_F(ScaledScreenTest, TheLayoutKeepsItsLogicalSize) {
    EXPECT_EQ(window->size(), QSize(994, 669));
    EXPECT_EQ(window->Paintbox1->size(), QSize(793, 669));
    EXPECT_EQ(window->Panel2->geometry(), QRect(793, 0, 201, 669));
    EXPECT_EQ(window->font().pixelSize(), 12);
    EXPECT_EQ(window->surfaceDeviceSize(), QSize(qRound(793 * ratio), qRound(669 * ratio)));
}

// On a screen that the scaled window would overflow, it opens within it.
TEST_F(ScaledScreenTest, OpensWithinTheScreensAvailableArea) {
    Tfkaleido large;
    const QRect available = large.screen()->availableGeometry();
    large.resize(available.size() + QSize(200, 200));
    large.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
    EXPECT_TRUE(available.contains(large.frameGeometry()));
    EXPECT_LE(qRound(large.frameGeometry().width() * ratio), qRound(available.width() * ratio));
}

TEST_F(ScaledScreenTest, TheSurfaceShowsTheExportersPngAtTheDeviceSize) {
    const struct {
        const char* name;
        int zoomClicks;
        int widen;
        std::int32_t count, elevation, turn;
    } cases[] = {
        {"start picture", 0, 0, 12, 60, 0},
        {"zoomed in and turned", 3, 0, 8, 45, 33},
        {"zoomed out, resized", -2, 51, 16, 80, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->resize(window->width() + c.widen, window->height());
        QApplication::processEvents();
        window->SpinEdit1->setValue(c.count);
        window->SpinEdit2->setValue(c.elevation);
        window->SpinEdit4->setValue(c.turn);
        window->zoomByClicks(c.zoomClicks);
        const QImage expected = exported();
        EXPECT_EQ(expected.size(), window->surfaceDeviceSize());
        EXPECT_EQ(window->Paintbox1->picture(), expected);
        const QImage shown = shownDevicePixels();
        EXPECT_EQ(shown, expected);
        if (shown != expected && qEnvironmentVariableIsSet("KALEIDO_DUMP")) {
            shown.save(QStringLiteral("/tmp/shown-%1.png").arg(c.widen));
            expected.save(QStringLiteral("/tmp/expected-%1.png").arg(c.widen));
        }
    }
}

TEST_F(ScaledScreenTest, LinesStayOneDevicePixelWide) {
    // Across the picture's middle row, every navy run is one pixel wide or
    // an edge drawn along the row: the outline is never scaled up.
    const QImage shown = shownDevicePixels();
    const int row = shown.height() / 2 + 7;
    int longestRun = 0;
    int run = 0;
    for (int x = 0; x < shown.width(); ++x) {
        run = shown.pixel(x, row) == qRgb(0, 0, 128) ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_GE(longestRun, 1);
    EXPECT_LE(longestRun, 2);
}

} // namespace
} // namespace kaleido
