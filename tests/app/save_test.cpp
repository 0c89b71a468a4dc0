// Saving and copying what the window shows: every file equals the
// exporter's for the same settings, failures show one box and replace
// nothing, a cancelled animation leaves no file.
#include "exporter.h"
#include "filecontents.h"
#include "filewriter.h"
#include "savetargets.h"
#include "textformats.h"
#include "turnsavejob.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <sstream>

namespace kaleido {
namespace {

// The exporter run in-process; its messages go into the failure report.
void runExporter(std::vector<std::string> args) {
    // The views point into the strings of `args`, which is taken by value and so stays alive until
    // the call below has returned.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    // The qualified name picks the exporter's own function; unqualified, the call would find this
    // helper first. A failed ASSERT leaves only the helper, so the calling test goes on and then
    // also fails where it compares the files.
    ASSERT_EQ(kaleido::runExporter(views, out, err), 0) << err.str();
}

// Fixture for comparing two routes to the same file: the window saves what it shows, and the
// exporter is run with arguments read back from that window. The helpers here put the window into
// an uneven state, turn it into exporter arguments and drive an animation save to its end. The
// arguments describe the window at the moment of the call, so a test must make its changes first
// and call shownArguments afterwards.
class SaveTest : public FolderWindowTest {
protected:
    // The exporter's arguments for what the window shows now.
    std::vector<std::string> shownArguments() const {
        const QSize size = window->surfaceDeviceSize();
        // The text of each edit is passed on, not its value, so an entry out of range such as 120
        // reaches the exporter just as it stands in the field.
        return {"--count",     window->SpinEdit1->text().toStdString(),
                "--elevation", window->SpinEdit2->text().toStdString(),
                "--edge",      window->SpinEdit3->text().toStdString(),
                "--turn",      window->SpinEdit4->text().toStdString(),
                "--scale",     shortestDouble(window->Scale),
                "--size",      std::to_string(size.width()) + "x" + std::to_string(size.height())};
    }

    // Works on a copy, so one list of arguments can serve several outputs; the animation test uses
    // the same list for a GIF, a GLB and a PNG sequence.
    std::vector<std::string> withOutput(std::vector<std::string> args, const QString& path) const {
        args.push_back("-o");
        args.push_back(path.toStdString());
        return args;
    }

    // Several clicks either way, so that Scale is not a whole number of
    // clicks from 1, on a surface that is not the design size.
    void zoomAndResize() {
        window->Button1Click();
        window->Button1Click();
        window->zoomByClicks(1);
        window->Button3Click();
        window->zoomByClicks(-1);
        window->Button1Click();
        window->resize(window->width() + 37, window->height() - 20);
        // Lets the pending resize be handled before a test reads the surface's size for the
        // exporter or saves a picture.
        QApplication::processEvents();
        window->SpinEdit1->setValue(8);
        window->SpinEdit2->setValue(45);
        window->SpinEdit4->setValue(33);
    }

    // Gives null when no such box exists. A box stays a child of the window until it is deleted,
    // so a test that provokes several failures must delete each box before the next; otherwise an
    // old one could be found again.
    QMessageBox* failureBox() const {
        return window->findChild<QMessageBox*>(QStringLiteral("SaveFailure"));
    }

    // Runs "Animation speichern …" for `target` to its end.
    void saveAnimation(const AnimationTarget& target, bool cancel = false) {
        // The target is captured by value because the window keeps this function after
        // saveAnimation has returned.
        window->ChooseAnimation = [target](QWidget*) { return target; };
        QSignalSpy finished(window.get(), &Tfkaleido::animationSaveFinished);
        window->SaveAnimationAction->trigger();
        // The save goes on after trigger() returns, so its job has to exist here. This also holds
        // for a target that cannot be written: that failure is reported at the end of the run, not
        // by refusing to start.
        ASSERT_NE(window->animationSave(), nullptr);
        if (cancel) {
            // Once some pictures are written, so that there is something to take back.
            QProgressDialog* progress = window->animationSave()->progressDialog();
            // qWaitFor keeps handling events while it polls, so the save can move on. The run must
            // be long enough not to end before the cancel, which is why the cancelling test asks
            // for MaxFrames.
            ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() >= 3; }, 60000));
            progress->cancel();
        }
        // QSignalSpy::wait counts only signals that arrive while it waits. The end of the save
        // must therefore come from the event loop, after trigger() or cancel() has returned; a
        // signal sent from inside either call would be missed here and the wait would time out.
        ASSERT_TRUE(finished.wait(60000));
    }
};

TEST_F(SaveTest, EveryFormatEqualsTheExportersFileAfterZoomingAndResizing) {
    zoomAndResize();
    // Guards the premise of the test: at the design size, a save that ignored the real size of the
    // surface could still match.
    ASSERT_NE(window->Paintbox1->size(), QSize(793, 669));
    const struct {
        const char* name;
        OutputFormat format;
    } formats[] = {{"p.png", OutputFormat::Png},
                   {"p.svg", OutputFormat::Svg},
                   {"p.json", OutputFormat::Json},
                   {"p.obj", OutputFormat::Obj},
                   {"p.glb", OutputFormat::Glb}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const QString saved = file(f.name);
        // Gives names such as exportedp.png. The extension stays at the end because none of the
        // other arguments tells the exporter which format to write.
        const QString exported = file("exported") + QLatin1String(f.name);
        // The captures are references to this round's variables, so the function may be called
        // only within the round. The file is read soon after trigger(), so a picture, unlike an
        // animation, must be completely saved when trigger() returns.
        window->ChoosePicture = [&](QWidget*) { return PictureTarget{saved, f.format}; };
        window->SaveImageAction->trigger();
        runExporter(withOutput(shownArguments(), exported));
        const QByteArray bytes = contents(saved);
        // Two empty results would compare equal below, so the saved file must have content first.
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, contents(exported));
    }
    // The PNG is the picture on the screen.
    EXPECT_EQ(QImage(file("p.png")).convertToFormat(QImage::Format_RGB32),
              window->Paintbox1->picture());
    EXPECT_EQ(failureBox(), nullptr);
}

TEST_F(SaveTest, ValuesTypedOutOfRangeAreSavedAsTheyAreDrawn) {
    typeInto(window->SpinEdit2, QStringLiteral("120"));
    const QString saved = file("typed.json");
    window->savePicture({saved, OutputFormat::Json});
    // Saving must leave the focus in the edit, because leaving the field clamps its text. The
    // arguments read next would then no longer say 120.
    EXPECT_EQ(QApplication::focusWidget(), window->SpinEdit2);
    const QString exported = file("exported.json");
    runExporter(withOutput(shownArguments(), exported));
    EXPECT_EQ(contents(saved), contents(exported));
    EXPECT_TRUE(contents(saved).contains("\"elevation\": 120"));
}

TEST_F(SaveTest, AFailedSaveShowsOneBoxAndReplacesNothing) {
    // A folder where the file should go: it cannot be replaced by a file.
    const QString occupied = file("occupied.png");
    ASSERT_TRUE(QDir().mkdir(occupied));
    const struct {
        const char* name;
        QString path;
    } cases[] = {{"missing folder", file("missing/p.png")}, {"a folder in the way", occupied}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->savePicture({c.path, OutputFormat::Png});
        // Looks for message boxes of whatever name, unlike failureBox(), so that a second box
        // called something else is counted too.
        const QList<QMessageBox*> boxes = window->findChildren<QMessageBox*>();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.front()->isVisible());
        EXPECT_EQ(boxes.front()->icon(), QMessageBox::Critical);
        EXPECT_TRUE(boxes.front()->text().startsWith(
            QStringLiteral("Das Bild konnte nicht gespeichert werden.\n\n")));
        // The opening sentence and its two line breaks are 43 characters long, so more than 45
        // means that at least three characters of a reason follow.
        EXPECT_GT(boxes.front()->text().size(), 45); // and the system's reason
        EXPECT_FALSE(boxes.front()->text().contains(QStringLiteral("cannot write")));
        // Takes the box out of the window's children, so that the next case can again expect
        // exactly one.
        delete boxes.front();
    }
    EXPECT_TRUE(QFileInfo(occupied).isDir());
    // Hidden files are counted as well, so a temporary file left behind by a failed save would
    // show. The folder in the way is not a file and does not count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(SaveTest, CtrlCCopiesThePictureUnlessATextFieldHasTheFocus) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    window->Button1Click();
    // Replaces whatever the clipboard held, so an image found afterwards can only come from the
    // key press.
    clipboard->setText(QStringLiteral("before"));
    window->Checkbox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Checkbox1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32),
              window->Paintbox1->picture());

    for (QWidget* field :
         {static_cast<QWidget*>(window->SpinEdit3), static_cast<QWidget*>(window->Memo1)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        clipboard->setText(QStringLiteral("before"));
        field->setFocus(Qt::TabFocusReason);
        // Selects the text first: with nothing selected, the field would have nothing to copy and
        // the clipboard would still say "before".
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(clipboard->image().isNull());
        EXPECT_NE(clipboard->text(), QStringLiteral("before")); // the field copied its text
    }
    // The menu's command copies whatever has the focus.
    window->CopyImageAction->trigger();
    // The focus is still in Memo1 from the last round, where Ctrl+C copied text; the command
    // itself must copy the picture all the same.
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32),
              window->Paintbox1->picture());
}

TEST_F(SaveTest, TheSurfaceOpensTheMenuOnARightClickOrTheMenuKey) {
    const QStringList texts{QStringLiteral("Bild speichern …"),
                            QStringLiteral("Bild kopieren"),
                            QStringLiteral("Bild drucken …"),
                            QStringLiteral("Animation speichern …"),
                            QStringLiteral("Verformbare Tetraeder"),
                            QStringLiteral("Starre Tetraeder"),
                            QStringLiteral("Möbius-Ring"),
                            QStringLiteral("Bilder auf den Flächen …"),
                            QStringLiteral("Faltvorlage speichern …"),
                            QStringLiteral("Faltvorlage drucken …"),
                            QStringLiteral("3D-Druckvorlage speichern …")};
    QStringList shown;
    for (const QAction* action : window->SurfaceMenu->actions()) {
        shown << action->text();
    }
    // Comparing whole lists checks the order too, and an additional entry would fail it.
    EXPECT_EQ(shown, texts);
    EXPECT_EQ(window->SaveImageAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(window->CopyImageAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(window->SaveAnimationAction->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+S")));

    // The mouse opens the menu only over the surface, while the menu key opens it from other
    // controls as well, since the surface is not where the keyboard focus usually is.
    const struct {
        const char* name;
        QWidget* target;
        QContextMenuEvent::Reason reason;
        bool opens;
    } cases[] = {
        {"right click on the surface", window->Paintbox1, QContextMenuEvent::Mouse, true},
        {"right click on the settings", window->Panel2, QContextMenuEvent::Mouse, false},
        {"menu key on the check box", window->Checkbox1, QContextMenuEvent::Keyboard, true},
        {"menu key on a button", window->Button2, QContextMenuEvent::Keyboard, true},
    };
    typeInto(window->SpinEdit2, QStringLiteral("99"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QContextMenuEvent event(c.reason, c.target->rect().center(),
                                c.target->mapToGlobal(c.target->rect().center()));
        QApplication::sendEvent(c.target, &event);
        // Checked directly after sendEvent, so the menu has to open without blocking; a menu run
        // in its own event loop would hold up the test here.
        EXPECT_EQ(window->SurfaceMenu->isVisible(), c.opens);
        window->SurfaceMenu->hide();
        QApplication::processEvents();
    }
    // The menu came and went without clamping the typed value.
    EXPECT_EQ(window->SpinEdit2->text(), QStringLiteral("99"));
}

TEST_F(SaveTest, CtrlSAndCtrlShiftSAskWhereToSave) {
    int pictures = 0;
    int animations = 0;
    // An empty result stands for a dialog that was cancelled, so only the question is counted and
    // nothing may be saved.
    window->ChoosePicture = [&](QWidget*) -> std::optional<PictureTarget> {
        ++pictures;
        return std::nullopt;
    };
    window->ChooseAnimation = [&](QWidget*) -> std::optional<AnimationTarget> {
        ++animations;
        return std::nullopt;
    };
    // Starts from a text field, since the shortcuts have to work while a setting is being edited.
    window->SpinEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->SpinEdit1, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window->SpinEdit1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Exactly one each: Ctrl+Shift+S must not set off the picture's Ctrl+S as well.
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(animations, 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

TEST_F(SaveTest, AnAnimationEqualsTheExportersRunInEitherDirection) {
    zoomAndResize();
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "forward");
        window->Checkbox1->setChecked(reverse);
        std::vector<std::string> args = shownArguments();
        args.insert(args.end(), {"--frames", "6", "-q"});
        if (reverse) {
            args.push_back("--reverse");
        }
        const QString gif = file(reverse ? "up.gif" : "down.gif");
        saveAnimation({gif, OutputFormat::Gif, 6});
        runExporter(withOutput(args, file("exported.gif")));
        EXPECT_FALSE(contents(gif).isEmpty());
        EXPECT_EQ(contents(gif), contents(file("exported.gif")));

        // A name with a percent sign in it is a name: a GLB is one file.
        const QString glb = file(reverse ? "up 100%.glb" : "down 100%.glb");
        saveAnimation({glb, OutputFormat::Glb, 6});
        runExporter(withOutput(args, file("exported.glb")));
        // Binary glTF files begin with these four characters, so this also rules out an empty
        // file.
        EXPECT_TRUE(contents(glb).startsWith("glTF"));
        EXPECT_EQ(contents(glb), contents(file("exported.glb")));

        const QString png = file(reverse ? "up.png" : "down.png");
        // Three pictures are saved here but the exporter makes six, and the first three are
        // compared. They can match only if the step from picture to picture does not depend on the
        // length of the run.
        saveAnimation({png, OutputFormat::Png, 3});
        runExporter(withOutput(args, file("exported-%03d.png")));
        for (const char* n : {"000", "001", "002"}) {
            SCOPED_TRACE(n);
            const QByteArray saved =
                contents(file(reverse ? "up-" : "down-") + QLatin1String(n) + ".png");
            EXPECT_FALSE(saved.isEmpty());
            EXPECT_EQ(saved, contents(file("exported-") + QLatin1String(n) + ".png"));
        }
    }
    EXPECT_EQ(failureBox(), nullptr);
    // Nothing is left of the hidden folder the numbered files were made in.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
}

TEST_F(SaveTest, ACancelledAnimationLeavesNoFileAndReplacesNothing) {
    // Files of the names the run would write, from an earlier save.
    const QStringList earlier{file("long.gif"), file("long-00000.png")};
    // The five digits in long-00000.png have to fit the width that numberedPattern chooses for
    // MaxFrames. If that constant came to need another width, the name would no longer be one the
    // run writes, and the sequence would have nothing to replace.
    ASSERT_NO_FATAL_FAILURE(writeEarlier(earlier));
    for (const bool gif : {true, false}) {
        SCOPED_TRACE(gif ? "GIF" : "PNG sequence");
        saveAnimation({file(gif ? "long.gif" : "long.png"),
                       gif ? OutputFormat::Gif : OutputFormat::Png, MaxFrames},
                      true);
        // By the time the end is signalled, the window must have let go of the job, so that
        // another save can start.
        EXPECT_EQ(window->animationSave(), nullptr);
        EXPECT_EQ(failureBox(), nullptr);
        expectOnlyEarlier(earlier);
    }
}

TEST_F(SaveTest, AFailedAnimationShowsOneBox) {
    for (const bool gif : {true, false}) {
        SCOPED_TRACE(gif ? "GIF" : "PNG sequence");
        saveAnimation({file(gif ? "missing/a.gif" : "missing/a.png"),
                       gif ? OutputFormat::Gif : OutputFormat::Png, 3});
        QMessageBox* box = failureBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith(
            QStringLiteral("Die Animation konnte nicht gespeichert werden.\n\n")));
        EXPECT_FALSE(box->text().contains(QStringLiteral("cannot write"))); // the reason only
        // A text ending in the blank line would mean that no reason was given.
        EXPECT_FALSE(box->text().endsWith(QStringLiteral("\n\n")));
        delete box;
    }
}

TEST_F(SaveTest, AFailureBoxNamesTheFileAndSaysTheReasonInGerman) {
    // Begins with the closing quotation mark, because the expected texts below end with the
    // opening mark and the path: „…/missing/p.png“: Den Ordner gibt es nicht.
    const QString reason = QStringLiteral("“: Den Ordner gibt es nicht.");
    const struct {
        const char* name;
        // A function for each case, because the two saves fail differently: savePicture has its
        // box ready on return, while saveAnimation must first wait for the end of the run.
        std::function<void()> save;
        QString text;
    } cases[] = {
        {"a picture",
         [&] {
             window->savePicture({file("missing/p.png"), OutputFormat::Png});
         },
         QStringLiteral("Das Bild konnte nicht gespeichert werden.\n\n„") + file("missing/p.png") +
             reason},
        {"a GIF",
         [&] {
             saveAnimation({file("missing/a.gif"), OutputFormat::Gif, 3});
         },
         QStringLiteral("Die Animation konnte nicht gespeichert werden.\n\n„") +
             file("missing/a.gif") + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.save();
        QMessageBox* box = failureBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.text);
        delete box;
    }
}

} // namespace
} // namespace kaleido
