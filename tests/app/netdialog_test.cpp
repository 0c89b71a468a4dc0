// The net's dialog with real widgets: "so groß, wie es passt" says the
// hinge it gives, Up and Down step from that hinge, a hinge too large keeps
// the dialog open with its entries, and the window keeps the entries chosen
// in this run; the file dialogs open in the folder used last.
#include "hingespinbox.h"
#include "netdialog.h"
#include "picturerows.h"
#include "savetargets.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace kaleido {
namespace {

// The base fixture supplies the window and file(). A test either builds a NetDialog from
// window->netDialogInput() or puts its own functions in place of the window's dialogs, so no test
// in this class waits for a user.
class NetDialogTest : public RigidEightTest {
protected:
    static void clickOk(NetDialog& dialog) {
        // The button is found by its standard role, so the test does not depend on its label. The
        // click takes the dialog's own way through its checks, which a direct call of accept()
        // could pass by.
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
};

TEST_F(NetDialogTest, SaysTheHingeThatFitsAndStepsFromIt) {
    NetDialog dialog(window.get(), window->netDialogInput(), QStringLiteral("Faltvorlage"));
    dialog.show();
    HingeSpinBox* hinge = dialog.hingeBox();
    for (const bool letter : {false, true}) {
        SCOPED_TRACE(letter ? "Letter" : "A4");
        dialog.paperBox()->setCurrentIndex(letter ? 1 : 0);
        // Zero stands for the hinge that fits. The A4 pass ends on a plain number, so without this
        // reset the Letter pass would not see the special text.
        hinge->setValue(0);
        // The hinge a net saved without one gets.
        NetRequest request;
        // The request names no hinge, so the encoder picks one and reports it in made. The
        // expected number thus comes from the encoder and not from the dialog under test.
        request.settings = window->shownSettings();
        request.paper = letter ? NetPaper::Letter : NetPaper::A4;
        QByteArray bytes;
        NetMade made;
        ASSERT_FALSE(encodeNet(request, bytes, &made));
        // The cast cuts a fraction off: a hinge of 43.7 mm would be expected as 43.
        const int fitting = static_cast<int>(made.hingeMm);
        // Down must land on a real hinge: with a fitting hinge of 1 it would reach 0, which is the
        // special value again.
        ASSERT_GT(fitting, 1);
        EXPECT_EQ(hinge->text(), QStringLiteral("so groß, wie es passt (%1 mm)").arg(fitting));
        // The step starts from the hinge shown and not from the stored 0: with 50 fitting, Up
        // gives 51 and not 1.
        QTest::keyClick(hinge, Qt::Key_Up);
        EXPECT_EQ(hinge->value(), fitting + 1);
        hinge->setValue(0);
        QTest::keyClick(hinge, Qt::Key_Down);
        EXPECT_EQ(hinge->value(), fitting - 1);
        QTest::keyClick(hinge, Qt::Key_Up);
        EXPECT_EQ(hinge->value(), fitting);
    }
}

TEST_F(NetDialogTest, AHingeTooLargeShowsItsBoxAndKeepsTheDialogWithItsEntries) {
    NetDialogInput input = window->netDialogInput();
    input.start = {true, 0.0, {{file("sun.png"), 90}}};
    NetDialog dialog(window.get(), input, QStringLiteral("Faltvorlage"));
    dialog.show();
    dialog.hingeBox()->setValue(400);
    clickOk(dialog);
    // The box is a child of the dialog and is still open after the click returned, so it can be
    // looked up here without a timer.
    const QList<QMessageBox*> boxes = dialog.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    // The limit is asked for Letter, the paper in the entries, and goes into the expected text, so
    // no measured length is fixed in the test.
    const int largest = input.hinges(true).largest;
    EXPECT_EQ(boxes.front()->text(),
              QStringLiteral("Mit 400 mm langen Gelenkkanten passt die Vorlage nicht auf Letter; "
                             "höchstens %1 mm passen.")
                  .arg(largest));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.choice(), (NetChoice{true, 400.0, {{file("sun.png"), 90}}}));
    // Deleting the box takes it out of the dialog's children, so the last check counts new boxes
    // only.
    delete boxes.front();
    // The limit itself still fits: the largest hinge is accepted, without a box.
    dialog.hingeBox()->setValue(largest);
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.findChildren<QMessageBox*>().isEmpty());
}

TEST_F(NetDialogTest, TheWindowKeepsTheEntriesChosenInThisRun) {
    std::vector<NetChoice> offered;
    std::vector<std::optional<bool>> printerPapers;
    const std::vector<WindowPicture> chosen{{file("sun.png"), 45}};
    window->ChooseNet = [&](QWidget*, const NetDialogInput& input) {
        offered.push_back(input.start);
        printerPapers.push_back(input.printerLetter);
        // Into a folder that is not there: the save fails, the entries stay.
        return std::optional(NetTarget{file("none/net.pdf"), true, 25.0, chosen});
    };
    window->ChoosePrinter = [&](QWidget*, QPrinter& printer, const QString&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file("net.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
    window->ChooseNetPrint = [&](QWidget*, const NetDialogInput& input) {
        offered.push_back(input.start);
        printerPapers.push_back(input.printerLetter);
        return std::optional<NetChoice>(); // cancelled after the print dialog
    };
    window->SaveNetAction->trigger();
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        delete box;
    }
    window->SaveNetAction->trigger();
    window->PrintNetAction->trigger();
    // Pictures put on the faces since are the ones the dialog offers.
    QImage face(8, 8, QImage::Format_RGB32);
    face.fill(Qt::red);
    ASSERT_TRUE(face.save(file("faces.png")));
    const std::vector<WindowPicture> faces{{file("faces.png"), 0}};
    ASSERT_TRUE(window->setFacePictures(faces));
    window->SaveNetAction->trigger();
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0], NetChoice{});
    EXPECT_EQ(offered[1], (NetChoice{true, 25.0, chosen}));
    EXPECT_EQ(offered[2], (NetChoice{true, 25.0, chosen}));
    // New face pictures replace only the pictures; the paper and the hinge stay as chosen. The
    // cancelled print before it has changed nothing either.
    EXPECT_EQ(offered[3], (NetChoice{true, 25.0, faces}));
    // Only the print, third in order, knows a printer's paper, and A4 gives false; the saves pass
    // none.
    EXPECT_EQ(printerPapers,
              (std::vector<std::optional<bool>>{std::nullopt, std::nullopt, false, std::nullopt}));
}

// Drives the file dialog that is about to open: `act` gets it once shown.
void whenFileDialogOpens(std::function<void(QFileDialog&)> act) {
    // The call that opens the dialog blocks until it closes, so the timer has to be started before
    // it and fires inside the dialog's own loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // The timer stops first, so that a loop run by act cannot call it a second time. It is
            // deleted later because its own signal is still being delivered.
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

TEST(FileDialogFolderTest, OpensInTheFolderUsedLastInThisRun) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString used = QDir(folder.path()).filePath(QStringLiteral("bilder"));
    ASSERT_TRUE(QDir().mkpath(used));
    whenFileDialogOpens([&](QFileDialog& dialog) {
        dialog.selectFile(QDir(used).filePath(QStringLiteral("ring.png")));
        // accept() is protected in QFileDialog, so it is called by name; the direct connection
        // runs it before the call returns.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    });
    const std::optional<PictureTarget> picture = askForPicture(nullptr);
    ASSERT_TRUE(picture);
    QString opened;
    // This is another question than the first, so the folder has to be shared between the dialogs
    // and not kept for each.
    whenFileDialogOpens([&](QFileDialog& dialog) {
        opened = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_FALSE(askForAnimation(nullptr));
    EXPECT_EQ(opened, QDir(used).absolutePath());
}

// The hinge field's smallest hinge is the net's, 5 mm: Down from it gives
// "so groß, wie es passt" again, and no step lands below it.
TEST_F(NetDialogTest, TheHingeFieldStepsNoLowerThanFiveMillimetres) {
    NetDialog dialog(window.get(), window->netDialogInput(), QStringLiteral("Faltvorlage"));
    dialog.show();
    HingeSpinBox* hinge = dialog.hingeBox();
    const struct {
        int from;
        Qt::Key key;
        int to;
    } steps[] = {
        {7, Qt::Key_Down, 6}, {6, Qt::Key_Down, 5},      {5, Qt::Key_Down, 0},
        {5, Qt::Key_Up, 6},   {12, Qt::Key_PageDown, 0}, {500, Qt::Key_Up, 500},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " " << s.key);
        hinge->setValue(s.from);
        QTest::keyClick(hinge, s.key);
        EXPECT_EQ(hinge->value(), s.to);
    }
    // Down from "so groß, wie es passt" all the way: every step a hinge the
    // net takes, through 5 mm and back to "so groß, wie es passt".
    hinge->setValue(0);
    std::vector<int> passed;
    for (int k = 0; k < 2 * hinge->fitting(); ++k) {
        QTest::keyClick(hinge, Qt::Key_Down);
        EXPECT_TRUE(hinge->value() == 0 || hinge->value() >= 5) << hinge->value();
        passed.push_back(hinge->value());
    }
    EXPECT_NE(std::find(passed.begin(), passed.end(), 5), passed.end());
    EXPECT_NE(std::find(passed.begin(), passed.end(), 0), passed.end());
    // Without a known hinge that fits, Up from it gives the smallest.
    hinge->setFitting(0);
    hinge->setValue(0);
    QTest::keyClick(hinge, Qt::Key_Up);
    EXPECT_EQ(hinge->value(), 5);
}

// A hinge refused for any reason says why in German over the dialog, before
// any file dialog, and the dialog stays with its entries.
TEST_F(NetDialogTest, ARefusedHingeIsSaidOverTheDialogBeforeTheFileDialog) {
    const struct {
        const char* typed;
        const char* box;
        QString text;
    } cases[] = {
        {"4", "NetHingeTooSmall",
         QStringLiteral("Mit 4 mm langen Gelenkkanten bleibt kein Platz für die Klebelaschen; "
                        "die Gelenkkanten müssen mindestens 5 mm lang sein.")},
        {"450", "NetHingeTooLarge", QStringLiteral("Mit 450 mm langen Gelenkkanten passt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<QString> modals;
        bool typed = false;
        QTimer drive;
        drive.setInterval(5);
        QObject::connect(&drive, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            if (modals.empty() || modals.back() != modal->objectName()) {
                modals.push_back(modal->objectName());
            }
            if (auto* dialog = qobject_cast<NetDialog*>(modal)) {
                if (!typed) {
                    typed = true;
                    dialog->hingeBox()->selectAll();
                    QTest::keyClicks(dialog->hingeBox(), QString::fromLatin1(c.typed));
                    clickOk(*dialog);
                } else {
                    EXPECT_EQ(dialog->choice().hingeMm, std::atof(c.typed));
                    dialog->reject();
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                EXPECT_TRUE(box->text().startsWith(c.text)) << box->text().toStdString();
                EXPECT_NE(qobject_cast<NetDialog*>(box->parentWidget()), nullptr);
                box->accept();
            } else {
                modal->close(); // a file dialog: not to be reached
            }
        });
        drive.start();
        EXPECT_FALSE(askForNet(window.get(), window->netDialogInput()));
        EXPECT_EQ(modals,
                  (std::vector<QString>{QStringLiteral("NetDialog"), QString::fromLatin1(c.box),
                                        QStringLiteral("NetDialog")}));
    }
}

// An SVG holds one page: a hinge whose net needs more is said over the net's
// dialog once the file is chosen, and the dialog comes back with its entries.
TEST_F(NetDialogTest, AHingeTooLargeForAnSvgsPageBringsTheDialogBack) {
    const NetDialogInput input = window->netDialogInput();
    const NetHinges hinges = input.hinges(false);
    ASSERT_GT(hinges.onePage, 0);
    ASSERT_LT(hinges.onePage, hinges.largest);
    const int hinge = hinges.onePage + 1;
    std::vector<QString> modals;
    int netDialogs = 0;
    QTimer drive;
    drive.setInterval(5);
    QObject::connect(&drive, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || (!modals.empty() && modals.back() == modal->objectName())) {
            return;
        }
        modals.push_back(modal->objectName());
        if (auto* dialog = qobject_cast<NetDialog*>(modal)) {
            if (++netDialogs == 1) {
                dialog->hingeBox()->setValue(hinge);
                clickOk(*dialog);
            } else {
                EXPECT_EQ(dialog->choice().hingeMm, hinge);
                dialog->hingeBox()->setValue(hinges.onePage);
                clickOk(*dialog);
            }
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            EXPECT_TRUE(box->text().contains(QString::number(hinges.onePage)))
                << box->text().toStdString();
            box->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->selectFile(file("net.svg"));
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
        }
    });
    drive.start();
    const std::optional<NetTarget> target = askForNet(window.get(), input);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, file("net.svg"));
    EXPECT_EQ(target->hingeMm, hinges.onePage);
    ASSERT_EQ(modals.size(), 5u);
    EXPECT_EQ(modals[0], QStringLiteral("NetDialog"));
    EXPECT_EQ(modals[2], QStringLiteral("NetSvgPages"));
    EXPECT_EQ(modals[3], QStringLiteral("NetDialog"));
}

} // namespace
} // namespace kaleido
