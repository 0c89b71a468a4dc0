// A file that could not be written, in the window's words: the file's name
// and the reason in German for the errors people meet, the system's words
// for the rest (save_test.cpp has a real failure's box).
#include "filefailuretext.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kaleido {
namespace {

TEST(FileFailureTextTest, NamesTheFileAndSaysTheCommonReasonsInGerman) {
    // EIO serves as the error without a German sentence of its own. Its expected text is fetched
    // at run time, because the wording depends on the system.
    const QString unknown = QString::fromStdString(systemErrorText(EIO));
    // Different error numbers may share a sentence: EACCES and EPERM both read as missing
    // permission. The optional quota row reads like a full disk.
    const struct {
        const char* name;
        int number;
        QString reason;
    } cases[] = {
        {"no such folder", ENOENT, QStringLiteral("Den Ordner gibt es nicht.")},
        {"no permission", EACCES,
         QStringLiteral("Dort darf diese Datei nicht geschrieben werden (keine Berechtigung).")},
        {"not permitted", EPERM,
         QStringLiteral("Dort darf diese Datei nicht geschrieben werden (keine Berechtigung).")},
        {"disk full", ENOSPC, QStringLiteral("Auf dem Datenträger ist kein Platz mehr.")},
#ifdef EDQUOT
        {"quota", EDQUOT, QStringLiteral("Auf dem Datenträger ist kein Platz mehr.")},
#endif
        {"read-only", EROFS, QStringLiteral("Der Datenträger ist schreibgeschützt.")},
        {"name too long", ENAMETOOLONG, QStringLiteral("Der Dateiname ist zu lang.")},
        {"a folder of that name", EISDIR,
         QStringLiteral("Dort gibt es schon einen Ordner mit diesem Namen.")},
        {"another error: the system's words", EIO, unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure is built from the error number alone, so no file is touched. Each row checks
        // the bare reason first and then the same reason behind the quoted path.
        const FileFailure failure = fileFailure("/home/anna/ring.png", FileStep::Create, c.number);
        EXPECT_EQ(fileReasonText(failure), c.reason);
        EXPECT_EQ(windowFailureReason(fileExportFailure(failure)),
                  QStringLiteral("„/home/anna/ring.png“: ") + c.reason);
    }
    // Without this, an empty system text would let the EIO row pass by comparing nothing with
    // nothing.
    EXPECT_FALSE(unknown.isEmpty());
}

TEST(FileFailureTextTest, SaysWhereInARunOfFilesAndLeavesOtherFailuresAlone) {
    ExportFailure numbered =
        fileExportFailure(fileFailure("/d/turn-004.png", FileStep::Write, ENOSPC));
    // The position in the run is filled in afterwards, as fileExportFailure gets only the single
    // file's failure. These numbers bring the second line, „Bild 4 von 10“, which the failures in
    // the test above do not have.
    numbered.frame = 4;
    numbered.frames = 10;
    numbered.written = 4;
    EXPECT_EQ(windowFailureReason(numbered),
              QStringLiteral("„/d/turn-004.png“: Auf dem Datenträger ist kein Platz mehr.\n"
                             "Bild 4 von 10; 4 davor gespeichert."));
    // No file is involved here, so the text has neither a path nor a position, just the fixed
    // sentence for exhausted resources.
    ExportFailure noMemory;
    noMemory.kind = ExportFailure::Kind::NoMemory;
    EXPECT_EQ(windowFailureReason(noMemory), QStringLiteral("Systemressourcen erschöpft."));
}

} // namespace
} // namespace kaleido
