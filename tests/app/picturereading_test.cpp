// Reading the pictures in the window: the pictures' dialog comes back with
// its rows when a file cannot be read, the bad one marked, and a picture
// that is slow to come is read with a busy cursor while the window's loop
// goes on.
#include "picturerows.h"
#include "pngbytes.h"
#include "windowfixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <vector>

namespace kaleido {
namespace {

QByteArray smallPng() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 90));
    return test::pngBytes(image);
}

class PictureReadingTest : public PictureFileTest {
protected:
    PictureReadingTest() : PictureFileTest(smallPng()) {}
};

TEST_F(PictureReadingTest, TheDialogComesBackWithItsRowsAndTheBadOneMarked) {
    struct Case {
        const char* what;
        std::vector<WindowPicture> rows;
        int bad; // the row of the file that cannot be read
    };
    const std::vector<Case> table{
        {"rows one after the other", {{picture, 0}, {file("missing.png"), 90}}, 1},
        // The gaps stay where they were and the mark is on the bad file's row.
        {"rows with gaps",
         {{QString(), 0}, {picture, 90}, {QStringLiteral("  "), 180}, {file("missing.png"), 270}},
         3},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        window->ChooseFacePictures = [&](QWidget*, const std::vector<WindowPicture>&) {
            return std::optional(c.rows);
        };
        std::vector<std::vector<WindowPicture>> offered;
        std::vector<int> marked;
        window->ChooseFacePicturesAgain = [&](QWidget*, const std::vector<WindowPicture>& rows,
                                              int unreadable) {
            offered.push_back(rows);
            marked.push_back(unreadable);
            // The second time the user takes the bad one out.
            return offered.size() == 1 ? std::optional(rows) : std::nullopt;
        };
        // The user reads each box and closes it; the dialog waits for that.
        QStringList said;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
                if (box->isVisible()) {
                    said << box->text();
                    box->close();
                }
            }
        });
        reader.start(10);
        window->chooseFacePictures();
        reader.stop();
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[0], c.rows);
        EXPECT_EQ(offered[1], c.rows);
        EXPECT_EQ(marked, (std::vector<int>{c.bad, c.bad}));
        ASSERT_EQ(said.size(), 2);
        EXPECT_TRUE(said[0].contains(file("missing.png"))) << said[0].toStdString();
        EXPECT_TRUE(window->facePictures().empty());
    }
}

// A PNG whose header claims 16384x16384 interlaced pixels, 1 GiB of rows
// to hold at once: refused from its header, in the window's words.
TEST_F(PictureReadingTest, APictureTooLargeToReadIsSaidInItsBox) {
    const QString bomb = file("bomb.png");
    QFile out(bomb);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray("\x89PNG\r\n\x1a\n"
                         "\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x02\0\0\x01\x51\xad\xb7\x45"
                         "\0\0\0\0IEND\xae\x42\x60\x82",
                         8 + 25 + 12));
    out.close();
    window->ChooseFacePictures = [&](QWidget*, const std::vector<WindowPicture>&) {
        return std::optional(std::vector<WindowPicture>{{bomb, 0}});
    };
    window->ChooseFacePicturesAgain = [](QWidget*, const std::vector<WindowPicture>&, int) {
        return std::optional<std::vector<WindowPicture>>();
    };
    QStringList said;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
            if (box->isVisible()) {
                said << box->text() + QLatin1Char('\n') + box->informativeText();
                box->close();
            }
        }
    });
    reader.start(10);
    window->chooseFacePictures();
    reader.stop();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("„%1“ ist zu groß: Seine 16384 × 16384 Bildpunkte "
                                                "zu lesen bräuchte")
                                     .arg(bomb)))
        << said[0].toStdString();
    EXPECT_TRUE(window->facePictures().empty());
}

TEST(PictureRowsMark, RowsKeepTheirGapsAndPicturesSkipThem) {
    PictureRows rows;
    rows.setPictures({{QString(), 0}, {QStringLiteral(" b.png "), 45}});
    EXPECT_EQ(
        rows.rows(),
        (std::vector<WindowPicture>{
            {QString(), 0}, {QStringLiteral(" b.png "), 45}, {QString(), 180}, {QString(), 270}}));
    EXPECT_EQ(rows.pictures(), (std::vector<WindowPicture>{{QStringLiteral("b.png"), 45}}));
}

TEST(PictureRowsMark, TheMarkStaysUntilTheFileIsChanged) {
    PictureRows rows;
    rows.setPictures({{QStringLiteral("a.png"), 0}, {QStringLiteral("b.png"), 90}});
    rows.markUnreadable(1);
    EXPECT_FALSE(rows.isMarkedUnreadable(0));
    EXPECT_TRUE(rows.isMarkedUnreadable(1));
    QTest::keyClick(rows.pathEdit(1), Qt::Key_X);
    EXPECT_FALSE(rows.isMarkedUnreadable(1));
}

#ifndef _WIN32
// A pipe that holds its picture back until the window's loop has run.
TEST_F(PictureReadingTest, APictureSlowToComeIsReadWithABusyCursor) {
    const QString pipe = file("slow.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Open both ways, it is a writer that is there but sends nothing yet.
    const int writer = open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    bool busy = false;
    bool ran = false;
    QTimer::singleShot(200, [&] {
        ran = true;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        busy = cursor != nullptr && cursor->shape() == Qt::BusyCursor;
        const QByteArray png = smallPng();
        EXPECT_EQ(write(writer, png.constData(), static_cast<std::size_t>(png.size())), png.size());
        close(writer);
    });
    EXPECT_TRUE(window->setFacePictures({{pipe, 0}}));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busy);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window->facePictures().size(), 1u);
}
#endif

} // namespace
} // namespace kaleido
