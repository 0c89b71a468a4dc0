// "Bilder auf den Flächen …" and "Faltvorlage speichern …": the window lays
// the pictures onto the faces as the exporter does, keeps what it had when a
// file cannot be read, and writes the paper net the exporter writes.
#include "filecontents.h"
#ifdef KALEIDO_HAVE_EXPORTER
#include "exporter.h"
#endif
#include "netdialogs.h"
#include "netexport.h"
#include "pictureexport.h"
#include "picturerows.h"
#include "pngbytes.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kaleido {
namespace {

// A smooth picture in strong colours, so that faces carrying it show.
QByteArray gradientPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing keeps the integer steps: at 64 by 48, red runs from 0 to
            // 251 and blue from 0 to 124, while x / width alone would be 0 everywhere.
            image.setPixel(x, y, qRgb(255 * x / width, 200, 255 * y / height / 2));
        }
    }
    return test::pngBytes(image);
}

class PicturesWindowTest : public PictureFileTest {
protected:
    PicturesWindowTest() : PictureFileTest(gradientPng(64, 48)) {}

    // The window's boxes stay open as its children until a test deletes them. A test that counts
    // them has to delete each one before the next step, or the count would include old ones.
    QList<QMessageBox*> boxes() const { return window->findChildren<QMessageBox*>(); }

    // The exporter's PNG of what the window's controls show.
    QImage exportedPicture() const {
        QByteArray bytes;
        // The name is only passed along; the picture itself lands in bytes. A false result means
        // that no error came back.
        EXPECT_FALSE(encodePicture(window->shownSettings(), OutputFormat::Png, "shown.png", bytes));
        // Images of different formats never compare equal in Qt, so both sides of a comparison are
        // brought to RGB32.
        return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
    }
};

// A painter handed to the window paints every redraw, with the pictures
// shown and without.
class InjectedPainterTest : public WindowTest {
protected:
    // The painter writes to shownPictures, which is constructed after the base class. The base may
    // therefore store the painter in its constructor but must not call it there.
    InjectedPainterTest()
        : WindowTest([this](const Frame& frame, const FaceImages& images) {
              shownPictures.push_back(images.faces != nullptr ? images.levels.size() : 0);
              return paintFrame(frame, images);
          }) {}

    // One entry for each redraw: the number of pictures' levels handed to the painter, or 0 when
    // the faces carry none.
    std::vector<std::size_t> shownPictures;
};

TEST_F(InjectedPainterTest, PaintsEveryRedrawWithThePicturesShown) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath(QStringLiteral("sun.png"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(gradientPng(64, 48));
    out.close();
    // The window has drawn at least once by now; back() on an empty vector would be undefined.
    ASSERT_FALSE(shownPictures.empty());
    EXPECT_EQ(shownPictures.back(), 0u);
    // The same file with two turns counts as two pictures, so the painter has to see 2 and not 1.
    ASSERT_TRUE(window->setFacePictures({{path, 0}, {path, 180}}));
    EXPECT_EQ(shownPictures.back(), 2u);
    QByteArray bytes;
    EXPECT_FALSE(encodePicture(window->shownSettings(), OutputFormat::Png, "shown.png", bytes));
    EXPECT_EQ(window->Paintbox1->picture().convertToFormat(QImage::Format_RGB32),
              QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32));
    ASSERT_TRUE(window->setFacePictures({}));
    EXPECT_EQ(shownPictures.back(), 0u);
}

TEST_F(PicturesWindowTest, TheMenuOffersPicturesAlwaysAndTheNetWithTheRigidRing) {
    ASSERT_NE(window->FacePicturesAction, nullptr);
    ASSERT_NE(window->SaveNetAction, nullptr);
    EXPECT_EQ(window->FacePicturesAction->text(), QStringLiteral("Bilder auf den Flächen …"));
    EXPECT_EQ(window->SaveNetAction->text(), QStringLiteral("Faltvorlage speichern …"));
    EXPECT_TRUE(window->FacePicturesAction->isVisible());
    EXPECT_FALSE(window->SaveNetAction->isVisible());
    // The action toggles: this trigger turns the rigid ring on, and the one at the end turns it
    // off again.
    window->RigidAction->trigger();
    EXPECT_TRUE(window->SaveNetAction->isVisible());
    // Visibility follows the kind of ring, while the count decides whether the action is enabled:
    // with 7 it stays in the menu but is greyed out, with 8 it can be used.
    window->SpinEdit1->setText(QStringLiteral("7"));
    EXPECT_FALSE(window->SaveNetAction->isEnabled());
    window->SpinEdit1->setText(QStringLiteral("8"));
    EXPECT_TRUE(window->SaveNetAction->isEnabled());
    window->RigidAction->trigger();
    EXPECT_FALSE(window->SaveNetAction->isVisible());
}

TEST_F(PicturesWindowTest, TheSurfaceShowsThePicturesAsTheExporterDrawsThem) {
    // The plain ring is kept from the starting state and compared again at the end, once the
    // pictures are off.
    const QImage plain = window->Paintbox1->picture();
    window->ChooseFacePictures = [this](QWidget*, const std::vector<WindowPicture>& current) {
        EXPECT_TRUE(current.empty());
        return std::optional(std::vector<WindowPicture>{{picture, 0}, {picture, 180}});
    };
    window->chooseFacePictures();
    ASSERT_EQ(window->facePictures().size(), 2u);
    EXPECT_NE(window->Paintbox1->picture(), plain);
    // The turning ring comes first, since the rigid one is reached by a toggle that stays on after
    // the loop.
    for (const bool rigid : {false, true}) {
        SCOPED_TRACE(rigid ? "rigid" : "turning");
        if (rigid) {
            window->RigidAction->trigger();
        }
        for (const char* turn : {"0", "37", "180"}) {
            // Setting the text redraws the surface at once, so the picture can be compared without
            // running the event loop.
            window->SpinEdit4->setText(QLatin1String(turn));
            EXPECT_EQ(window->Paintbox1->picture().convertToFormat(QImage::Format_RGB32),
                      exportedPicture())
                << "turn " << turn;
        }
    }
    // Taking them off again gives the plain ring.
    EXPECT_TRUE(window->setFacePictures({}));
    // The loop ends with the rigid ring at turn 180. Both have to go back to where plain was
    // taken, or the comparison would fail for reasons other than the pictures.
    window->RigidAction->trigger();
    window->SpinEdit4->setText(QStringLiteral("0"));
    EXPECT_EQ(window->Paintbox1->picture(), plain);
}

// Inside the window's loop a zoom click draws at once with the pictures'
// last textures, and once the exact ones come from their thread the surface
// is the exporter's picture again, whichever clicks overtook each other.
TEST_F(PicturesWindowTest, AZoomDrawsAtOnceAndEndsAsTheExporterDrawsIt) {
    ASSERT_TRUE(window->setFacePictures({{picture, 0}, {picture, 180}}));
    struct Case {
        const char* name;
        std::vector<QPushButton*> clicks;
        bool waits; // for a placement made aside
    };
    // Zooming out and back in ends at the zoom it began with, so the textures in place are exact
    // again: nothing is pending and the picture is the one from before.
    const std::vector<Case> table{
        {"in", {window->Button1}, true},
        {"in twice", {window->Button1, window->Button1}, true},
        {"out and back in", {window->Button3, window->Button1}, false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // The zoom carries over from case to case, so each one compares with the picture it starts
        // from.
        const QImage before = window->Paintbox1->picture();
        QImage atOnce;
        bool pending = false;
        QEventLoop loop;
        // The clicks run from a timer so that they happen while a loop is running, which the quick
        // drawing needs.
        QTimer::singleShot(0, &loop, [&] {
            for (QPushButton* button : c.clicks) {
                button->click();
            }
            // The picture and the pending flag are read before control goes back to the loop, so
            // they show the state right after the clicks.
            atOnce = window->Paintbox1->picture();
            pending = window->picturePlacementPending();
            loop.quit();
        });
        loop.exec();
        EXPECT_EQ(pending, c.waits);
        // If the timer's function had not run, this image would still be null and the comparison
        // below would mean nothing.
        ASSERT_FALSE(atOnce.isNull());
        EXPECT_EQ(atOnce == before, !c.waits); // drawn at once at the new zoom
        // From here on the exact textures are in place, so the surface can be held against the
        // exporter's picture.
        window->finishPicturePlacement();
        EXPECT_FALSE(window->picturePlacementPending());
        QCoreApplication::processEvents(); // a late word from the thread changes nothing
        EXPECT_EQ(window->Paintbox1->picture().convertToFormat(QImage::Format_RGB32),
                  exportedPicture());
    }
}

TEST_F(PicturesWindowTest, AFileThatCannotBeReadShowsOneBoxAndKeepsThePictures) {
    // This picture at 90 is the state that each failing call below has to leave alone.
    ASSERT_TRUE(window->setFacePictures({{picture, 90}}));
    const QImage shown = window->Paintbox1->picture();
    // One file exists but holds no picture, the other does not exist at all; the two have to be
    // told apart in the message.
    QFile bad(file("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    const struct {
        QString path;
        QString says;
    } cases[] = {
        {file("bad.png"), QStringLiteral("ist weder ein PNG- noch ein JPEG-Bild.")},
        {file("missing.png"), QStringLiteral("lässt sich nicht lesen")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The first row can be read and only the second fails. The list is taken whole or not at
        // all, so the good row must not replace the earlier picture.
        EXPECT_FALSE(window->setFacePictures({{picture, 0}, {c.path, 90}}));
        const QList<QMessageBox*> open = boxes();
        ASSERT_EQ(open.size(), 1);
        EXPECT_TRUE(open.front()->text().startsWith(
            QStringLiteral("Das Bild konnte nicht gelesen werden.\n\n„") + c.path));
        EXPECT_TRUE(open.front()->text().contains(c.says));
        delete open.front();
        EXPECT_EQ(window->facePictures(), (std::vector<WindowPicture>{{picture, 90}}));
        EXPECT_EQ(window->Paintbox1->picture(), shown);
    }
}

TEST_F(PicturesWindowTest, SavesTheNetTheExporterWrites) {
    window->RigidAction->trigger();
    window->SpinEdit1->setText(QStringLiteral("8"));
    for (const char* name : {"net.json", "net.svg", "net.pdf"}) {
        SCOPED_TRACE(name);
        // The false stands for A4, as true does for Letter, and 30.0 is the hinge in millimetres.
        // The name's extension decides the format.
        const NetTarget target{file(name), false, 30.0, {{picture, 0}}};
        window->ChooseNet = [&](QWidget*, const NetDialogInput&) { return std::optional(target); };
        window->SaveNetAction->trigger();
        EXPECT_TRUE(boxes().isEmpty());
        const QByteArray saved = contents(target.path);
        ASSERT_FALSE(saved.isEmpty());
        // Only the JSON net is compared byte for byte with the encoder's; for the other two a mark
        // of the format is enough.
        if (std::string(name) == "net.json") {
            // What the exporter makes of the same settings.
            ExportSettings settings = window->shownSettings();
            // The pictures were chosen for the net alone and are not on the window's faces, so the
            // settings have to be given them here.
            settings.ring = RingModel::Rigid;
            settings.pictures = {{picture.toStdString(), 0}};
            ScenePictures pictures;
            ASSERT_FALSE(loadScenePictures(settings, pictures));
            NetRequest request;
            request.settings = settings;
            request.hingeMm = 30.0;
            request.format = OutputFormat::Json;
            request.pictures = pictures.images;
            // The request keeps only a pointer to the faces, so pictures has to live until
            // encodeNet is done.
            request.facePictures = &pictures.faces;
            QByteArray expected;
            ASSERT_FALSE(encodeNet(request, expected));
            EXPECT_EQ(saved, expected);
        } else if (std::string(name) == "net.pdf") {
            EXPECT_TRUE(saved.startsWith("%PDF-"));
        } else {
            // The chosen picture has to be embedded in the SVG, not merely the outlines of the
            // net.
            EXPECT_TRUE(saved.contains("<image"));
        }
    }
}

#ifdef KALEIDO_HAVE_EXPORTER
// A picture finer than the net prints it is read as the exporter reads it,
// for 300 dpi at the hinge the net gets, so the window's file is the
// exporter's, byte for byte.
TEST_F(PicturesWindowTest, SavesTheNetOfALargePictureAsTheExporterDoes) {
    const QString large = file("large.png");
    QFile out(large);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(gradientPng(1600, 1200));
    out.close();
    // The variable fixes the time written into the files. Window and exporter run one after the
    // other, and differing times would break the byte comparison. The old value is kept to be put
    // back at the end.
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const struct {
        QAction* ring;
        const char* ringArgument;
        const char* name;
        double hingeMm;
    } cases[] = {
        {window->RigidAction, "rigid", "rigid.pdf", 20.0},
        {window->RigidAction, "rigid", "rigid.svg", 20.0},
        {window->MoebiusAction, "moebius", "moebius.pdf", 15.0},
    };
    window->SpinEdit1->setText(QStringLiteral("8"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Triggering a ring that is already on would turn it off, and the second case uses the
        // same ring as the first.
        if (!c.ring->isChecked()) {
            c.ring->trigger();
        }
        window->saveNet({file(c.name), false, c.hingeMm, {{large, 30}}});
        EXPECT_TRUE(boxes().isEmpty());
        // The prefix gives exportedrigid.pdf beside rigid.pdf: the two files do not overwrite each
        // other, and the extension that names the format stays.
        const std::string exported = file("exported").toStdString() + c.name;
        // Count, elevation and edge are taken from the window's controls, so both sides draw the
        // same ring. The @30 is the turn that the window's call gives the picture.
        std::vector<std::string> args{"--ring",
                                      c.ringArgument,
                                      "--net",
                                      "--count",
                                      window->SpinEdit1->text().toStdString(),
                                      "--elevation",
                                      window->SpinEdit2->text().toStdString(),
                                      "--edge",
                                      window->SpinEdit3->text().toStdString(),
                                      "--picture",
                                      large.toStdString() + "@30",
                                      "-q",
                                      "-o",
                                      exported};
        if (c.hingeMm > 0.0) {
            args.insert(args.end(), {"--hinge-mm", std::to_string(static_cast<int>(c.hingeMm))});
        }
        // The views point into the strings of args, so they are made only after the hinge option
        // is added; a later insert could move the strings.
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream output;
        std::ostringstream err;
        ASSERT_EQ(runExporter(views, output, err), 0) << err.str();
        const QByteArray saved = contents(file(c.name));
        EXPECT_FALSE(saved.isEmpty());
        // A plain comparison keeps two whole files out of the message when they differ.
        EXPECT_TRUE(saved == contents(exported));
    }
    // An unset variable is read as a null array and is removed again, while an empty one is set
    // back to empty.
    if (epoch.isNull()) {
        qunsetenv("SOURCE_DATE_EPOCH");
    } else {
        qputenv("SOURCE_DATE_EPOCH", epoch);
    }
}
#endif

TEST_F(PicturesWindowTest, ANetThatCannotBeMadeShowsOneGermanBoxAndReplacesNothing) {
    window->RigidAction->trigger();
    QFile old(file("net.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    // The cases fail at different stages: a 400 mm hinge does not fit on A4, a picture is missing,
    // and the folder to write to does not exist.
    const struct {
        NetTarget target;
        QString says;
    } cases[] = {
        {{file("net.pdf"), false, 400.0, {}}, QStringLiteral("passt die Vorlage nicht auf A4")},
        {{file("net.pdf"), true, 20.0, {{file("missing.png"), 0}}},
         QStringLiteral("lässt sich nicht lesen")},
        {{file("none/net.pdf"), false, 0.0, {}}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.path.toStdString());
        window->saveNet(c.target);
        const QList<QMessageBox*> open = boxes();
        ASSERT_EQ(open.size(), 1);
        EXPECT_TRUE(open.front()->text().startsWith(
            QStringLiteral("Die Faltvorlage konnte nicht gespeichert werden.")));
        EXPECT_TRUE(open.front()->text().contains(c.says)) << open.front()->text().toStdString();
        delete open.front();
        // The earlier file must survive each failure, so nothing may be written over it before the
        // net is complete.
        EXPECT_EQ(contents(file("net.pdf")), QByteArray("earlier"));
    }
    // Hidden files are counted too, so a temporary file left behind by a failed save would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // sun, net
}

TEST(PictureRowsTest, KeepsTheFilledRowsInOrderWithTheirTurns) {
    PictureRows rows;
    for (int row = 0; row < PictureRowCount; ++row) {
        EXPECT_EQ(rows.turnEdit(row)->value(), defaultPictureTurn(row));
    }
    EXPECT_EQ(defaultPictureTurn(3), 270);
    EXPECT_TRUE(rows.pictures().empty());
    rows.setPictures({{QStringLiteral("a.png"), 10}, {QStringLiteral("b.jpg"), 350}});
    EXPECT_EQ(rows.pictures(), (std::vector<WindowPicture>{{QStringLiteral("a.png"), 10},
                                                           {QStringLiteral("b.jpg"), 350}}));
    // With row 0 emptied and row 2 never filled, rows 1 and 3 remain. Row 3 keeps its default turn
    // of 270, and the blanks around its name are cut off.
    rows.pathEdit(0)->clear();
    rows.pathEdit(3)->setText(QStringLiteral("  d.png "));
    EXPECT_EQ(rows.pictures(), (std::vector<WindowPicture>{{QStringLiteral("b.jpg"), 350},
                                                           {QStringLiteral("d.png"), 270}}));
    rows.setPictures({});
    EXPECT_TRUE(rows.pictures().empty());
    // Setting no pictures also resets the turns: row 1 goes from 350 back to its default of 90.
    EXPECT_EQ(rows.turnEdit(1)->value(), 90);
}

TEST(NetPathTest, KeepsAKnownExtensionAndElseAddsTheFilters) {
    const struct {
        const char* chosen;
        const char* filter;
        const char* path;
    } cases[] = {
        {"net.pdf", "svg", "net.pdf"},     {"net.SVG", "pdf", "net.SVG"},
        {"net.json", "pdf", "net.json"},   {"net", "pdf", "net.pdf"},
        {"net.png", "svg", "net.png.svg"}, {"a.b/net", "json", "a.b/net.json"},
    };
    // A known extension counts in either case, so net.SVG stays. An unknown one is kept as part of
    // the name, giving net.png.svg, and the dot in the folder a.b is not taken for an extension.
    for (const auto& c : cases) {
        EXPECT_EQ(netPath(QLatin1String(c.chosen), QLatin1String(c.filter)), QLatin1String(c.path));
    }
}

} // namespace
} // namespace kaleido
