#pragma once
// A picture as the bytes of a PNG file, written by the toolkit: how the
// tests make the picture files they read.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace kaleido::test {

inline QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace kaleido::test
