#pragma once
// The rows of "Bilder auf den Flächen …" and of the paper net's dialog: up
// to four pictures, each a file and the turning angle at which the ring
// shows it. An empty row is no picture.

#include "picturesettings.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kaleido {

struct WindowPicture {
    QString path;
    std::int32_t turn = 0; // whole degrees, 0..359
    friend bool operator==(const WindowPicture&, const WindowPicture&) = default;
};

inline constexpr int PictureRowCount = 4;

// The exporter's form of the chosen pictures (paths as UTF-8).
std::vector<PictureChoice> pictureChoices(const std::vector<WindowPicture>& pictures);

// The rows that name a file, top to bottom, their names trimmed.
std::vector<WindowPicture> filledRows(const std::vector<WindowPicture>& rows);
// The row of `rows` that holds filled row `filled`, or -1.
int rowOfFilled(const std::vector<WindowPicture>& rows, int filled);

// Picture k is shown at 90 k degrees unless the user picks another angle.
std::int32_t defaultPictureTurn(int row);

class PictureRows : public QWidget {
    Q_OBJECT
public:
    explicit PictureRows(QWidget* parent = nullptr);

    // Rows from the top; more than four are dropped, missing ones cleared.
    void setPictures(const std::vector<WindowPicture>& pictures);
    // All rows as they stand, empty ones too, so that a dialog shown again
    // keeps its gaps.
    std::vector<WindowPicture> rows() const;
    // The rows with a file, top to bottom.
    std::vector<WindowPicture> pictures() const { return filledRows(rows()); }
    // Marks the row whose file could not be read, and puts the focus on it,
    // until its file is changed.
    void markUnreadable(int row);
    bool isMarkedUnreadable(int row) const;

    QLineEdit* pathEdit(int row) const { return m_rows[row].path; }
    QSpinBox* turnEdit(int row) const { return m_rows[row].turn; }
    QPushButton* browseButton(int row) const { return m_rows[row].browse; }
    QPushButton* clearButton(int row) const { return m_rows[row].clear; }

private:
    void browse(int row);

    struct Row {
        QLineEdit* path = nullptr;
        QSpinBox* turn = nullptr;
        QPushButton* browse = nullptr;
        QPushButton* clear = nullptr;
    };
    std::array<Row, PictureRowCount> m_rows{};
};

} // namespace kaleido
