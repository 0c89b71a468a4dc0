// A file read a piece at a time within its bounds: the bytes in their
// order whatever the pieces, the start judged before anything else, and
// the limit kept by a plain file and by a pipe that goes on.
#include "boundedread.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#endif

#include <string>
#include <vector>

namespace kaleido {
namespace {

using Outcome = BoundedRead::Outcome;

bool startsWithA(std::span<const unsigned char> start) {
    return !start.empty() && start[0] == 'A';
}

class BoundedStreamTest : public ::testing::Test {
protected:
    std::string write(const QByteArray& bytes) const {
        QFile file(dir.filePath("f"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName().toStdString();
    }

    // Everything the stream gives, `piece` bytes a read at most.
    static QByteArray drain(BoundedStream& stream, std::size_t piece) {
        QByteArray all;
        std::vector<unsigned char> buffer(piece);
        for (std::size_t got; (got = stream.read(buffer.data(), piece)) > 0;) {
            all.append(reinterpret_cast<const char*>(buffer.data()), static_cast<qsizetype>(got));
        }
        return all;
    }

    QTemporaryDir dir;
};

TEST_F(BoundedStreamTest, GivesTheBytesInOrderWhateverThePieces) {
    QByteArray bytes("A");
    for (int i = 0; i < 100000; ++i) {
        bytes += static_cast<char>(i * 7 % 251);
    }
    const std::string path = write(bytes);
    for (const std::size_t piece : {1u, 3u, 4096u, 1u << 20}) {
        SCOPED_TRACE(piece);
        BoundedStream stream(path, {1 << 20, 4, startsWithA});
        ASSERT_EQ(stream.outcome(), Outcome::Read);
        EXPECT_EQ(stream.start().size(), 4u);
        EXPECT_EQ(drain(stream, piece), bytes);
        EXPECT_EQ(stream.outcome(), Outcome::Read);
    }
}

TEST_F(BoundedStreamTest, RefusesAtTheOpeningWhatAWholeReadRefuses) {
    const std::atomic<bool> stop{true};
    struct Case {
        const char* name;
        QByteArray bytes;
        std::int64_t maxBytes;
        const std::atomic<bool>* stop;
        Outcome outcome;
    };
    const std::vector<Case> table{
        {"empty", "", 100, nullptr, Outcome::Empty},
        {"wrong start", "BAAA", 100, nullptr, Outcome::WrongStart},
        {"over the limit", "AAAAAAAAAA", 9, nullptr, Outcome::TooLarge},
        {"the limit itself", "AAAAAAAAAA", 10, nullptr, Outcome::Read},
        {"stopped", "AAAA", 100, &stop, Outcome::Stopped},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        BoundedStream stream(write(c.bytes), {c.maxBytes, 4, startsWithA}, c.stop);
        EXPECT_EQ(stream.outcome(), c.outcome);
        EXPECT_EQ(readBounded(write(c.bytes), {c.maxBytes, 4, startsWithA}, c.stop).outcome,
                  c.outcome);
    }
    BoundedStream missing(dir.filePath("missing").toStdString(), {100, 4, startsWithA});
    EXPECT_EQ(missing.outcome(), Outcome::Unreadable);
    unsigned char byte = 0;
    EXPECT_EQ(missing.read(&byte, 1), 0u);
}

#ifndef _WIN32
// A pipe's size is not known: its limit is found as it is read.
TEST_F(BoundedStreamTest, APipeThatGoesOnIsTooLargeAtItsLimit) {
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Open both ways, so that the reader finds a writer there.
    const int writing = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writing, 0);
    std::thread writer([writing] {
        const std::vector<char> piece(4096, 'A');
        // 106496 bytes: what the reader leaves fits in the pipe.
        for (int i = 0; i < 26 && ::write(writing, piece.data(), piece.size()) > 0; ++i) {
        }
        close(writing);
    });
    {
        BoundedStream stream(fifo, {100000, 4, startsWithA});
        ASSERT_EQ(stream.outcome(), Outcome::Read);
        EXPECT_LE(drain(stream, 1000).size(), 100000);
        EXPECT_EQ(stream.outcome(), Outcome::TooLarge);
    }
    writer.join();
}
#endif

} // namespace
} // namespace kaleido
