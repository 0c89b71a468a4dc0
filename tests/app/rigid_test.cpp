// "Starre Tetraeder": the window shows, turns and saves the rigid ring, and
// says on the surface, without a box, when the count has none.
#include "exporter.h"
#include "framepainter.h"
#include "panellayout.h"
#include "savetargets.h"
#include "scene.h"
#include "textformats.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// Compares the rigid ring the window shows and saves with one made from the same settings without
// the window. rigidPicture composes and paints that ring, showsOneLineOnly recognises the text
// shown in its place, and savingOffered and aBoxIsOpen tell the state of the menu and of any
// message box. The tests switch the ring on and off through RigidAction and go on changing count,
// turn and zoom in between. The last one compares the files saved from the menu with the
// exporter's byte for byte.
class RigidWindowTest : public WindowTest {
protected:
    // The rigid ring for what the controls show, made without the window.
    QImage rigidPicture() const {
        ExportSettings settings = window->shownSettings();
        // Set here and not taken from the window, so a window still showing another ring does not
        // match the expected picture.
        settings.ring = RingModel::Rigid;
        Scene scene;
        composeScene(settings, scene);
        return paintFrame(scene.frame);
    }

    // Looks through all top-level widgets, so a box is found whatever its parent. One that exists
    // but is hidden does not count.
    bool aBoxIsOpen() const {
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qobject_cast<const QMessageBox*>(w)) {
                return true;
            }
        }
        return false;
    }

    bool savingOffered() const {
        return window->SaveImageAction->isEnabled() && window->CopyImageAction->isEnabled() &&
               window->SaveAnimationAction->isEnabled();
    }
};

// True when the picture is white but for one line of text across its middle.
bool showsOneLineOnly(const QImage& picture) {
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) != Qt::white) {
                // 2 * y - height is twice the distance from the middle row, which avoids halves
                // for an odd height: in 669 rows, row 334 gives -1. The limit is doubled too, so
                // ink may lie up to two font heights above or below the middle.
                if (std::abs(2 * y - picture.height()) > 2 * FontPixelHeight * 2) {
                    return false;
                }
                ++inked;
            }
        }
    }
    // A blank picture has no ink out of place either; the minimum keeps it from passing as a line
    // of text.
    return inked > 100;
}

TEST_F(RigidWindowTest, IsOffAtStartAndShowsTheRigidRingWhenChecked) {
    ASSERT_NE(window->RigidAction, nullptr);
    EXPECT_TRUE(window->RigidAction->isCheckable());
    EXPECT_FALSE(window->RigidAction->isChecked());
    EXPECT_EQ(window->RigidAction->text(), QStringLiteral("Starre Tetraeder"));
    EXPECT_TRUE(window->SurfaceMenu->actions().contains(window->RigidAction));
    // Kept to show that the switch really changes the picture.
    const QImage turning = window->Paintbox1->picture();

    window->RigidAction->trigger();
    EXPECT_EQ(window->Paintbox1->picture(), rigidPicture());
    EXPECT_NE(window->Paintbox1->picture(), turning);
    // Two vertices for each of the 12 tetrahedra.
    EXPECT_EQ(window->Model.VertexCount, 24);

    // The animation, the zoom and a drag go on with the rigid ring.
    window->Timer1Timer();
    window->Button1Click();
    window->turnBy(25);
    // Makes sure the turn has moved, so the comparison after it covers a ring that has turned.
    EXPECT_NE(window->SpinEdit4->Value(), 0);
    EXPECT_EQ(window->Paintbox1->picture(), rigidPicture());

    window->RigidAction->trigger();
    // The turn reached with the rigid ring is kept for the turning one, so the expected picture
    // takes turn and Scale from the window instead of the starting values.
    EXPECT_EQ(window->Paintbox1->picture(),
              expectedPicture(12, 60, 120, window->SpinEdit4->Value(), window->Scale,
                              window->Paintbox1->size()));
}

TEST_F(RigidWindowTest, ACountWithoutARingSaysSoOnTheSurfaceUntilTheCountHasOne) {
    window->RigidAction->trigger();
    // Shows that saving was offered and a real ring drawn before, so the changes in the loop come
    // from the count.
    ASSERT_TRUE(savingOffered());
    EXPECT_FALSE(showsOneLineOnly(window->Paintbox1->picture()));

    // Typing 12 passes through 1, and 7 has no rigid ring either.
    for (const char* typed : {"1", "7", "0", "-8", "24"}) {
        SCOPED_TRACE(typed);
        typeInto(window->SpinEdit1, QString::fromLatin1(typed));
        EXPECT_TRUE(showsOneLineOnly(window->Paintbox1->picture()));
        // The model is emptied and does not keep the faces of the last ring that could be built.
        EXPECT_EQ(window->Model.FaceCount, 0);
        EXPECT_FALSE(aBoxIsOpen());
        EXPECT_FALSE(savingOffered());
    }
    typeInto(window->SpinEdit1, QStringLiteral("12"));
    EXPECT_EQ(window->Paintbox1->picture(), rigidPicture());
    EXPECT_TRUE(savingOffered());

    // The turning ring has every count: unchecking brings it back at once.
    typeInto(window->SpinEdit1, QStringLiteral("7"));
    // The count stays at 7 while the ring changes; the redraw and the entries for saving must
    // follow from the switch alone.
    window->RigidAction->trigger();
    EXPECT_TRUE(savingOffered());
    EXPECT_EQ(window->Paintbox1->picture(),
              expectedPicture(7, 60, 120, 0, window->Scale, window->Paintbox1->size()));
}

#ifdef KALEIDO_HAVE_EXPORTER
TEST_F(RigidWindowTest, SavingWritesWhatTheExporterWritesWithRigid) {
    const QTemporaryDir folder;
    window->RigidAction->trigger();
    window->SpinEdit1->setValue(8);
    window->SpinEdit4->setValue(41);
    // Moves the zoom, so a file saved at the starting zoom would differ from the exporter's.
    window->Button3Click();
    for (const auto& [name, format] :
         {std::pair{"r.json", OutputFormat::Json}, std::pair{"r.png", OutputFormat::Png}}) {
        SCOPED_TRACE(name);
        const QString saved = QDir(folder.path()).filePath(QString::fromLatin1(name));
        // Answers the dialog with this round's path and format. It refers to the loop's variables
        // and is therefore set again each time.
        window->ChoosePicture = [&](QWidget*) { return PictureTarget{saved, format}; };
        window->SaveImageAction->trigger();

        // The exporter is given the surface's size in device pixels, so both files are drawn with
        // the same dimensions.
        const QSize size = window->surfaceDeviceSize();
        const std::string exported =
            QDir(folder.path()).filePath(QStringLiteral("exported-") + name).toStdString();
        // The exporter gets the Scale itself and not a number of clicks, because choosing a ring
        // can change the zoom as well.
        const std::vector<std::string> args{"--rigid",
                                            "--count",
                                            "8",
                                            "--turn",
                                            "41",
                                            "--scale",
                                            shortestDouble(window->Scale),
                                            "--size",
                                            std::to_string(size.width()) + "x" +
                                                std::to_string(size.height()),
                                            "-o",
                                            exported};
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(runExporter(views, out, err), 0) << err.str();
        QFile a(saved);
        QFile b(QString::fromStdString(exported));
        // Both files must open, as two failed reads would give two empty arrays that compare
        // equal.
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}
#endif

} // namespace
} // namespace kaleido
