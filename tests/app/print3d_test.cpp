// "3D-Druckvorlage speichern …": greyed with a tooltip for the classic ring,
// its dialog's hinge range follows the clearance, and the file it writes is
// the exporter's.
#include "filecontents.h"
#include "printdialog.h"
#include "printexport.h"
#include "windowfixture.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace kaleido {
namespace {

// The window starts on the classic ring, so the action is greyed before anything is done. The
// steps build on one another: the rigid ring with an even count enables the action, and an odd
// count greys it again.
TEST_F(WindowTest, TheClassicRingCannotBePrintedAndSaysWhy) {
    QAction* action = window->Save3dPrintAction;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("3D-Druckvorlage speichern …"));
    EXPECT_TRUE(window->SurfaceMenu->actions().contains(action));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->toolTip().contains(QStringLiteral("nicht drucken")));
    window->RigidAction->trigger();
    window->SpinEdit1->setText(QStringLiteral("8"));
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->toolTip().contains(QStringLiteral("nicht drucken")));
    // A count without the ring shown greys it again.
    window->SpinEdit1->setText(QStringLiteral("7"));
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(RigidEightTest, SavesWhatTheExporterWrites) {
    PrintDialogInput seen;
    // Stands in for the dialog: it keeps what the window offered and answers with a hinge of 40 mm
    // and a clearance of 0.4 mm.
    window->Choose3dPrint = [&](QWidget*, const PrintDialogInput& input) {
        seen = input;
        return std::optional<PrintTarget>(PrintTarget{file("ring.3mf"), 40.0, 0.4});
    };
    window->Save3dPrintAction->trigger();
    ASSERT_TRUE(seen.hinges);
    // Asked with 0.3, not the 0.4 chosen above: the window must hand over a range for whatever
    // clearance is asked, for its own ring of 8.
    EXPECT_EQ(seen.hinges(0.3).largest, printHinges(RingModel::Rigid, 8, 0.3).largest);
    // The same ring, count and sizes as the answer above. A value lost on the way through the
    // window would change the bytes compared below.
    PrintExportRequest request;
    request.ring = RingModel::Rigid;
    request.count = 8;
    request.hingeMm = 40.0;
    request.clearanceMm = 0.4;
    QByteArray expected;
    // The result is false on success; the bytes come back through the second argument.
    ASSERT_FALSE(encodePrint(request, expected));
    EXPECT_EQ(contents(file("ring.3mf")), expected);
}

TEST_F(RigidEightTest, TheDialogOffersTheHingesThatWork) {
    PrintDialogInput input;
    input.hinges = [](double c) { return printHinges(RingModel::Rigid, 8, c); };
    std::optional<PrintChoice> choice;
    // Queued before the dialog opens, because askForPrintChoice returns only once it is closed;
    // the lambda runs inside the dialog's own loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* hinge = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("HingeBox"));
        auto* clearance = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("ClearanceBox"));
        auto* largest = dialog->findChild<QLabel*>(QStringLiteral("LargestHinge"));
        // The dialog is expected to open at a clearance of 0.3 with the largest hinge already
        // filled in.
        const PrintHinges at03 = printHinges(RingModel::Rigid, 8, 0.3);
        EXPECT_EQ(hinge->value(), at03.largest);
        EXPECT_EQ(hinge->minimum(), at03.smallest);
        EXPECT_EQ(largest->text(),
                  QStringLiteral("höchstens %1 mm (Bauraum 180 × 180 × 180 mm)").arg(at03.largest));
        // The clearance goes first, since it moves the hinge's range and a spin box clamps to its
        // range whatever it is given.
        clearance->setValue(0.8);
        EXPECT_EQ(hinge->minimum(), printHinges(RingModel::Rigid, 8, 0.8).smallest);
        hinge->setValue(50);
        // Enter accepts the dialog, which lets askForPrintChoice return the 50 and 0.8.
        QTest::keyClick(dialog, Qt::Key_Enter);
    });
    choice = askForPrintChoice(window.get(), input);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->hingeMm, 50.0);
    EXPECT_EQ(choice->clearanceMm, 0.8);
    EXPECT_FALSE(choice->stl);
}

} // namespace
} // namespace kaleido
