// What the window says when "Animation speichern …" fails: a frame without
// memory ends the run in one German box and replaces nothing, and the reason
// is worded in German.
#include "filecontents.h"
#include "filewriter.h"
#include "savetargets.h"
#include "turnsavejob.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdint>

namespace kaleido {
namespace {

using SaveFailureTest = FolderWindowTest;

// Hands a finished request straight to saveAnimationAs(), past the chooser, because a width like
// this cannot be had by resizing the window.
TEST_F(SaveFailureTest, AnAnimationWithoutMemoryShowsOneGermanBoxAndReplacesNothing) {
    const QStringList earlier{file("turn.gif"), file("turn-0.png")};
    ASSERT_NO_FATAL_FAILURE(writeEarlier(earlier));
    for (const bool gif : {true, false}) {
        SCOPED_TRACE(gif ? "GIF" : "PNG sequence");
        ExportRequest request;
        request.settings = window->shownSettings();
        // Qt refuses a picture this wide before it asks for any memory.
        request.settings.width = std::int32_t{1} << 26;
        // With a height of 1 the width alone is what makes the picture impossible.
        request.settings.height = 1;
        request.format = gif ? OutputFormat::Gif : OutputFormat::Png;
        request.output =
            gif ? file("turn.gif").toStdString() : numberedPattern(file("turn.png"), 3);
        request.frames = 3;
        QSignalSpy finished(window.get(), &Tfkaleido::animationSaveFinished);
        // 1 << 50 bytes is far more than a picture of 1 << 26 by 1 pixels takes, so the failure
        // has to come from making the frame and not from the check before it.
        window->saveAnimationAs(request, std::int64_t{1} << 50); // the check lets it through
        ASSERT_TRUE(finished.wait(60000));
        const QList<QMessageBox*> boxes = window->findChildren<QMessageBox*>();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.front()->objectName(), QStringLiteral("SaveFailure"));
        EXPECT_EQ(boxes.front()->text(),
                  QStringLiteral("Die Animation konnte nicht gespeichert werden.\n\n"
                                 "Systemressourcen erschöpft."));
        // The next round counts the boxes again and expects one, so this one must be gone.
        delete boxes.front();
        expectOnlyEarlier(earlier);
    }
}

TEST(SaveFailureReasonTest, SaysWhatFailedAndWhereInGerman) {
    FileFailure full{"/d/turn-004.png", FileStep::Write, ENOSPC, "Kein Platz"};
    ExportFailure numbered = fileExportFailure(full);
    // The message counts as the file names do, from 0: with frame 4 failing, the four saved before
    // it are 0 to 3.
    numbered.frame = 4;
    numbered.frames = 10;
    numbered.written = 4;
    ExportFailure single = fileExportFailure(full);
    // Only the frame is set and the number of frames keeps its default, so the reason is expected
    // without any count.
    single.frame = 0;
    ExportFailure tooLarge;
    tooLarge.kind = ExportFailure::Kind::FrameTooLarge;
    tooLarge.width = tooLarge.height = 16384;
    // 3 GiB needed against 1 GiB available. The figures stay out of the German reason, which is
    // the same as when memory runs out.
    tooLarge.frameBytes = std::int64_t{3} << 30;
    tooLarge.availableBytes = std::int64_t{1} << 30;
    ExportFailure noMemory;
    noMemory.kind = ExportFailure::Kind::NoMemory;
    const struct {
        const char* name;
        ExportFailure failure;
        QString reason;
    } cases[] = {
        {"a numbered file", numbered,
         QStringLiteral("Kein Platz; Bild 4 von 10, 4 davor gespeichert")},
        {"a single file", single, QStringLiteral("Kein Platz")},
        {"a frame too large", tooLarge, QStringLiteral("Systemressourcen erschöpft.")},
        {"no memory", noMemory, QStringLiteral("Systemressourcen erschöpft.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the reason alone; the sentence that opens the box is not part of what
        // saveFailureReason() returns.
        EXPECT_EQ(saveFailureReason(c.failure), c.reason);
    }
}

} // namespace
} // namespace kaleido
