#pragma once
// What a file holds, for a test to compare: the one reader of the tests.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace kaleido {

// Empty when the file cannot be read.
inline QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray contents(const std::string& path) {
    return contents(QString::fromStdString(path));
}

} // namespace kaleido
