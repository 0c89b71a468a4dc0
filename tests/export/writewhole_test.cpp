// A result written whole or not at all, and the creation date a run is
// asked to carry.
#include "netexport.h"
#include "writewhole.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace kaleido {
namespace {

// The placeholder tells a file that cannot be read from one that is empty.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(WriteWhole, WritesTheBytesOrKeepsTheFileThereWas) {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ring.svg"));
    // An empty result means success; a failure comes back as a value.
    ASSERT_FALSE(writeWhole(path.toStdString(), "first"));
    EXPECT_EQ(read(path), "first");

    // The stop is already set when the call begins, so the second text must not reach the file.
    std::atomic<bool> stop{true};
    const std::optional<ExportFailure> stopped = writeWhole(path.toStdString(), "second", &stop);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->kind, ExportFailure::Kind::Stopped);
    EXPECT_EQ(stopped->output, path.toStdString());
    EXPECT_EQ(read(path), "first");
    // Hidden files are listed too, so that a temporary left behind would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ring.svg"});

    // The folder does not exist, and the failure must name the path exactly as it was asked for.
    const std::string missing = dir.filePath(QStringLiteral("no/such/ring.svg")).toStdString();
    const std::optional<ExportFailure> failed = writeWhole(missing, "third");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, ExportFailure::Kind::File);
    EXPECT_EQ(failed->output, missing);
}

TEST(SourceDateEpoch, TakesWholeSecondsAndNothingElse) {
    // The value must be digits from end to end: a sign, an exponent or a space on either side
    // refuses it. The last one has 20 digits, more than a signed 64-bit number can hold.
    const struct {
        const char* value;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {nullptr, std::nullopt},    {"", std::nullopt},   {"0", 0},
        {"1700000000", 1700000000}, {"-5", std::nullopt}, {"17e8", std::nullopt},
        {" 1", std::nullopt},       {"1 ", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(not set)");
        EXPECT_EQ(sourceDateEpoch(c.value), c.seconds);
    }
}

} // namespace
} // namespace kaleido
