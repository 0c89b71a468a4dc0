/*
 * Shows a fixed number of picture rows, each with a path, a browse button, a clear button and a
 * turning angle, and converts between them and lists of WindowPicture. rows() gives back every
 * row, empty ones included, so positions survive a round trip through setPictures(). filledRows()
 * then drops the empty ones for further use, and rowOfFilled() leads from a position in that
 * shorter list back to the row on the screen, where markUnreadable() can point out the picture
 * that failed.
 */
#include "picturerows.h"

#include "lastfolder.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace kaleido {
namespace {

constexpr std::int32_t DegreesPerTurn = 360;
constexpr std::int32_t QuarterTurn = 90;
// Name of the dynamic property that holds a row's mark on its line edit, so the mark needs no
// field of its own.
constexpr const char* UnreadableProperty = "unreadable";

QString text(const char* source) {
    return QCoreApplication::translate("kaleido::PictureRows", source);
}

// A row that has a picture opens in that picture's folder, which helps when swapping it for a
// neighbour; an empty row falls back to the general pictures folder.
QString startFolder(const QString& current) {
    if (!current.isEmpty()) {
        return QFileInfo(current).absolutePath();
    }
    return dialogFolder(QStandardPaths::PicturesLocation);
}

} // namespace

// Converts one to one and skips nothing, so empty rows have to be removed beforehand with
// filledRows(). Paths become UTF-8.
std::vector<PictureChoice> pictureChoices(const std::vector<WindowPicture>& pictures) {
    std::vector<PictureChoice> choices;
    for (const WindowPicture& picture : pictures) {
        choices.push_back({picture.path.toStdString(), picture.turn});
    }
    return choices;
}

// Keeps the order and trims the paths. A path of blanks alone counts as empty. rowOfFilled()
// relies on the same test, so change both together.
std::vector<WindowPicture> filledRows(const std::vector<WindowPicture>& rows) {
    std::vector<WindowPicture> filled;
    for (const WindowPicture& row : rows) {
        const QString path = row.path.trimmed();
        if (!path.isEmpty()) {
            filled.push_back({path, row.turn});
        }
    }
    return filled;
}

// Counts `filled` down on rows with a path only, as the && skips the decrement for empty ones.
// With "a.png", "", "b.png" and filled = 1, row 0 lowers it to 0, row 1 is passed over and row 2
// is returned. Gives -1 when there are not that many filled rows.
int rowOfFilled(const std::vector<WindowPicture>& rows, int filled) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].path.trimmed().isEmpty() && filled-- == 0) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

// Spreads the rows over quarter turns: 0, 90, 180 and 270 degrees for rows 0 to 3, then row 4
// starts again at 0.
std::int32_t defaultPictureTurn(int row) {
    return (row * QuarterTurn) % DegreesPerTurn;
}

PictureRows::PictureRows(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The labels are made without a parent; the grid, being installed on this widget, hands them
    // over to it.
    grid->addWidget(new QLabel(text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Bild"))), 0, 1);
    grid->addWidget(new QLabel(text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Drehwinkel"))), 0,
                    4);
    for (int row = 0; row < PictureRowCount; ++row) {
        Row& r = m_rows[static_cast<std::size_t>(row)];
        const int line = row + 1;
        grid->addWidget(new QLabel(QString::number(line)), line, 0);
        r.path = new QLineEdit(this);
        r.path->setObjectName(QStringLiteral("PicturePath%1").arg(line));
        r.path->setMinimumWidth(260);
        r.path->setPlaceholderText(text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "kein Bild")));
        r.browse =
            new QPushButton(text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Durchsuchen …")), this);
        r.browse->setObjectName(QStringLiteral("PictureBrowse%1").arg(line));
        r.clear = new QPushButton(text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Leeren")), this);
        r.clear->setObjectName(QStringLiteral("PictureClear%1").arg(line));
        r.turn = new QSpinBox(this);
        r.turn->setObjectName(QStringLiteral("PictureTurn%1").arg(line));
        // Stops at 359 because 360 would be the same angle as 0. With wrapping on, a step up from
        // 359 leads to 0 and a step down from 0 to 359.
        r.turn->setRange(0, DegreesPerTurn - 1);
        r.turn->setSuffix(QStringLiteral(" °"));
        r.turn->setWrapping(true);
        r.turn->setValue(defaultPictureTurn(row));
        grid->addWidget(r.path, line, 1);
        grid->addWidget(r.browse, line, 2);
        grid->addWidget(r.clear, line, 3);
        grid->addWidget(r.turn, line, 4);
        // Captures `row` by value, since the loop variable is gone by the time the button is
        // clicked.
        connect(r.browse, &QPushButton::clicked, this, [this, row] { browse(row); });
        connect(r.clear, &QPushButton::clicked, r.path, &QLineEdit::clear);
    }
}

// Sets every row, so nothing of earlier entries remains: rows past the end of the list become
// empty with their default angle. Pictures beyond the last row are ignored, and the spin box
// limits an angle out of range, 400 to 359 for example.
void PictureRows::setPictures(const std::vector<WindowPicture>& pictures) {
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const bool given = row < pictures.size();
        m_rows[row].path->setText(given ? pictures[row].path : QString());
        m_rows[row].turn->setValue(given ? pictures[row].turn
                                         : defaultPictureTurn(static_cast<int>(row)));
    }
}

// Returns the paths as typed, with any blanks around them; trimming is left to filledRows().
std::vector<WindowPicture> PictureRows::rows() const {
    std::vector<WindowPicture> rows;
    for (const Row& r : m_rows) {
        rows.push_back({r.path->text(), r.turn->value()});
    }
    return rows;
}

// `row` counts from 0 and must be a valid row, as it is not checked here. The path gets the focus
// with its text selected, so typing replaces it at once.
void PictureRows::markUnreadable(int row) {
    QLineEdit* edit = m_rows[static_cast<std::size_t>(row)].path;
    edit->setProperty(UnreadableProperty, true);
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #c00000; }"));
    edit->setToolTip(
        text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Dieses Bild ließ sich nicht lesen.")));
    edit->setFocus();
    edit->selectAll();
    // Typing in the field takes the mark away again. The edit is also the connection's context, so
    // the connection ends when the edit is destroyed.
    connect(edit, &QLineEdit::textEdited, edit, [edit] {
        edit->setProperty(UnreadableProperty, false);
        edit->setStyleSheet(QString());
        edit->setToolTip(QString());
    });
}

bool PictureRows::isMarkedUnreadable(int row) const {
    // A row that was never marked has no such property; the invalid QVariant then converts to
    // false.
    return m_rows[static_cast<std::size_t>(row)].path->property(UnreadableProperty).toBool();
}

void PictureRows::browse(int row) {
    QLineEdit* edit = m_rows[static_cast<std::size_t>(row)].path;
    const QString path = QFileDialog::getOpenFileName(
        this, text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Bild wählen")),
        startFolder(edit->text()),
        text(QT_TRANSLATE_NOOP("kaleido::PictureRows", "Bilder (*.png *.jpg *.jpeg)")));
    // An empty path means the user cancelled, so the row and the remembered folder stay as they
    // were.
    if (!path.isEmpty()) {
        rememberFolder(path);
        edit->setText(path);
    }
}

} // namespace kaleido
