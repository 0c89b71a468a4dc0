/*
 * Turns net pages into PDF bytes, or paints them on any paged device. netToPdf sets up a PDF
 * writer and hands it to drawNetPages, which calls drawPage for each page in dots of 1200 per
 * inch. Once the file is complete, its bytes are edited in place: first the page box, which keeps
 * every offset, then the creation date, which may change length and so needs the cross-reference
 * table adjusted. Either edit is dropped when the bytes do not have the expected form, leaving
 * what Qt wrote.
 */
#include "netpdf.h"

#include "framepainter.h"
#include "netfont.h"
#include "netpicturecrop.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace kaleido {
namespace {

constexpr int Resolution = 1200; // dots per inch, as NetDotsPerMm
constexpr double PointsPerMm = 72.0 / 25.4;

QPointF device(Point2 p) {
    return {p.x * NetDotsPerMm, p.y * NetDotsPerMm};
}

// Needs at least one point, as the first is read unconditionally.
QPainterPath polygon(const Point2* points, std::size_t count) {
    QPainterPath path;
    path.moveTo(device(points[0]));
    for (std::size_t k = 1; k < count; ++k) {
        path.lineTo(device(points[k]));
    }
    path.closeSubpath();
    return path;
}

QPen penFor(NetLineKind kind) {
    const NetLineStyle& style = netLineStyle(kind);
    QPen pen(toQColor(style.colour), style.widthMm * NetDotsPerMm);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!style.dashesMm.empty()) {
        QList<qreal> dashes; // in pen widths
        // Qt measures dashes in multiples of the pen's width: a 2 mm dash drawn 0.25 mm wide
        // becomes 8. A dashed style therefore needs a width above zero.
        for (double d : style.dashesMm) {
            dashes.push_back(d / style.widthMm);
        }
        pen.setDashPattern(dashes);
    }
    return pen;
}

// The order is the stacking: fills at the bottom, then pictures, plates, strokes and text, each
// painted over the ones before. Every piece.picture must be a valid index into `pictures`.
void drawPage(QPainter& painter, const NetPage& page, std::span<const QImage> pictures) {
    painter.setPen(Qt::NoPen);
    for (const NetFill& fill : page.fills) {
        painter.fillPath(polygon(fill.outline.data(), fill.outline.size()), toQColor(fill.colour));
    }
    for (const NetPicturePiece& piece : page.pictures) {
        const NetPictureCrop crop =
            cropNetPicture(piece, pictures[static_cast<std::size_t>(piece.picture)]);
        if (crop.image.isNull()) {
            continue;
        }
        painter.save();
        // The crop is the whole rectangle around the face, so the clip trims it to the outline.
        // Save and restore keep the clip from cutting the pieces and plates that follow.
        painter.setClipPath(polygon(piece.outline.data(), piece.outline.size()));
        painter.drawImage(QRectF(device(crop.topLeft),
                                 QSizeF(crop.widthMm * NetDotsPerMm, crop.heightMm * NetDotsPerMm)),
                          crop.image);
        painter.restore();
    }
    for (const NetFill& plate : page.plates) {
        painter.fillPath(polygon(plate.outline.data(), plate.outline.size()),
                         toQColor(plate.colour));
    }
    for (const NetStroke& stroke : page.strokes) {
        painter.setPen(penFor(stroke.kind));
        painter.drawLine(device(stroke.a), device(stroke.b));
    }
    painter.setPen(Qt::black);
    for (const NetText& text : page.texts) {
        const QFont font = netFont(text.sizeMm, text.bold);
        const QString words = QString::fromStdString(text.text);
        const double width = QFontMetricsF(font).horizontalAdvance(words);
        const double room = text.widthMm * NetDotsPerMm;
        painter.setFont(font);
        painter.save();
        painter.translate(device(text.baseline));
        // Text wider than its room is squeezed horizontally, never stretched: a width of 1200 dots
        // in a room of 900 is scaled by 0.75. The origin was moved to the baseline first, so the
        // text's start stays put and its height is unchanged.
        if (width > room && width > 0.0) {
            painter.scale(room / width, 1.0);
        }
        painter.drawText(QPointF(0.0, 0.0), words);
        painter.restore();
    }
}

// to_chars ignores the locale, so the decimal separator is a point, as PDF requires.
std::string fixedSix(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, end.ptr);
}

// Qt writes a page's box in whole points ("595.000000 842.000000" for A4)
// with six decimals: the exact size takes as many characters, so putting it
// in moves no byte the cross-reference table counts. The drawing keeps the
// whole-point height as its top, less than 0.04 mm away.
void exactPageBox(QByteArray& pdf, double widthMm, double heightMm) {
    const auto box = [](const std::string& w, const std::string& h) {
        return QByteArray::fromStdString("/MediaBox [0 0 " + w + " " + h + "]");
    };
    const double width = widthMm * PointsPerMm;
    const double height = heightMm * PointsPerMm;
    // For A4, 210 x 297 mm is 595.275591 x 841.889764 points, and the text searched for holds
    // 595.000000 and 842.000000.
    const QByteArray rounded = box(fixedSix(static_cast<double>(static_cast<int>(width + 0.5))),
                                   fixedSix(static_cast<double>(static_cast<int>(height + 0.5))));
    const QByteArray exact = box(fixedSix(width), fixedSix(height));
    // Lengths differ when rounding adds a digit, as 99.7 points becoming 100; the rounded box is
    // then left alone, since replacing it would shift the objects behind it.
    if (rounded.size() == exact.size()) {
        pdf.replace(rounded, exact);
    }
}

// Moves every object that starts after `at` by `delta` bytes in the
// cross-reference table (fixed-width entries of ten digits) and its start.
bool shiftCrossReferences(QByteArray& pdf, qsizetype at, qsizetype delta) {
    // The bytes have already been changed when this runs, while the numbers in the table are still
    // the old ones: an old offset beyond `at` is now found at offset + delta. On false, `pdf` may
    // be partly rewritten, so callers pass a copy. The last "startxref" is taken because it stands
    // at the file's end.
    static const QByteArray Start("startxref\n");
    const qsizetype start = pdf.lastIndexOf(Start);
    if (start < 0) {
        return false;
    }
    const qsizetype number = start + Start.size();
    qsizetype digits = 0;
    while (number + digits < pdf.size() &&
           std::isdigit(static_cast<unsigned char>(pdf.at(number + digits)))) {
        ++digits;
    }
    bool read = false;
    const qsizetype table = pdf.mid(number, digits).toLongLong(&read);
    // A table that starts before the edit would not have moved, and the shifted positions used
    // below would be wrong.
    if (!read || table <= at) {
        return false;
    }
    // This number lies behind the table, so a change in its digit count moves no object and no
    // table entry.
    pdf.replace(number, digits, QByteArray::number(table + delta));
    // "xref\n0 N\n", then N entries of "0000000000 00000 n \n".
    const qsizetype count = pdf.indexOf('\n', table + delta) + 1;
    const qsizetype entries = pdf.indexOf('\n', count) + 1;
    // `count` is the start of the "0 N" line. Leaving out "0 " and the newline takes three
    // characters off its length: for "0 12\n" that is 5 - 3 = 2 digits.
    const qsizetype n = pdf.mid(count + 2, entries - count - 3).toLongLong(&read);
    if (!read || !pdf.mid(table + delta).startsWith("xref\n0 ")) {
        return false;
    }
    constexpr qsizetype EntrySize = 20;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype entry = entries + k * EntrySize;
        const qsizetype offset = pdf.mid(entry, 10).toLongLong(&read);
        // Ten offset digits, a space, five generation digits and a space put the type letter at
        // position 17. Free entries ('f') hold no byte offset and are left alone; padding to ten
        // digits keeps each entry 20 bytes long.
        if (read && offset > at && pdf.at(entry + 17) == 'n') {
            pdf.replace(entry, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
        }
    }
    return true;
}

// Qt dates the file now, in local time: "D:YYYYMMDDHHmmSS" and "Z" or an
// offset "+HH'mm'". This puts in the given instant in UTC, with "Z", and
// moves the objects after it as the date's length changed.
void setCreationDate(QByteArray& pdf, std::int64_t seconds) {
    static const QByteArray Key("/CreationDate (D:");
    const qsizetype start = pdf.indexOf(Key);
    const qsizetype end = start < 0 ? -1 : pdf.indexOf(')', start);
    if (end < 0) {
        return;
    }
    const qsizetype from = start + Key.size();
    const QByteArray date = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
                                .toString(QStringLiteral("yyyyMMddHHmmss"))
                                .toLatin1() +
                            "Z";
    // The new date has 15 characters. Against one with an offset, 14 + 7 = 21 characters, delta is
    // -6; against one ending in "Z" it is 0 and the table needs no change.
    const qsizetype delta = date.size() - (end - from);
    // Worked on as a copy, so that a table that cannot be adjusted leaves `pdf` with Qt's own date
    // and matching offsets.
    QByteArray dated = pdf;
    dated.replace(from, end - from, date);
    if (delta == 0 || shiftCrossReferences(dated, from, delta)) {
        pdf = std::move(dated);
    }
}

} // namespace

bool drawNetPages(QPagedPaintDevice& device, const std::vector<NetPage>& pages,
                  std::span<const QImage> pictures) {
    // Checked for all pages before the painter starts, so a bad number on a late page does not
    // leave the earlier ones drawn.
    if (!std::all_of(pages.begin(), pages.end(), finiteNetPage)) {
        return false;
    }
    QPainter painter(&device);
    if (!painter.isActive()) {
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The pages are drawn in dots of Resolution; a printer of another
    // resolution scales them, so that a millimetre stays a millimetre.
    const double scaleX = device.logicalDpiX() / static_cast<double>(Resolution);
    const double scaleY = device.logicalDpiY() / static_cast<double>(Resolution);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        // The device already stands on its first page; a new one is begun only between pages,
        // which avoids a blank page at either end.
        if (k > 0 && !device.newPage()) {
            return false;
        }
        // A 600 dpi printer gives a scale of 0.5. The PDF writer runs at Resolution itself and
        // needs no transform.
        if (scaleX != 1.0 || scaleY != 1.0) {
            painter.setWorldTransform(QTransform::fromScale(scaleX, scaleY));
        }
        drawPage(painter, pages[k], pictures);
    }
    return painter.end();
}

QByteArray netToPdf(const std::vector<NetPage>& pages, std::span<const QImage> pictures,
                    std::optional<std::int64_t> createdAt) {
    if (pages.empty() || !std::all_of(pages.begin(), pages.end(), finiteNetPage)) {
        return {};
    }
    QByteArray pdf;
    {
        // The block ends the writer and the buffer before the bytes are edited below.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Kaleidozyklus"));
        // The first page's size is used for the whole document. ExactMatch keeps Qt from swapping
        // it for a nearly equal standard size.
        const QPageSize size(QSizeF(pages.front().width, pages.front().height),
                             QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF())) ||
            !drawNetPages(writer, pages, pictures)) {
            return {};
        }
    }
    exactPageBox(pdf, pages.front().width, pages.front().height);
    if (createdAt) {
        setCreationDate(pdf, *createdAt);
    }
    return pdf;
}

} // namespace kaleido
