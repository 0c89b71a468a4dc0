#pragma once
// A folder of the test's own for the picture files it writes and reads.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace kaleido::test {

class PictureFolder : public ::testing::Test {
protected:
    // The path of the file `name` in the folder, written with `bytes`.
    std::string write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName().toStdString();
    }

    QTemporaryDir dir;
};

} // namespace kaleido::test
