#include "netdialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <array>

namespace kaleido {
namespace {

constexpr int LargestHingeMm = 500;

struct NetFilter {
    const char* text;
    const char* extension;
};

const std::array<NetFilter, 3> NetFilters{{
    {QT_TRANSLATE_NOOP("kaleido::NetDialogs", "PDF-Dokument (*.pdf)"), "pdf"},
    {QT_TRANSLATE_NOOP("kaleido::NetDialogs", "SVG-Grafik (*.svg)"), "svg"},
    {QT_TRANSLATE_NOOP("kaleido::NetDialogs", "JSON-Daten (*.json)"), "json"},
}};

QString text(const char* source) {
    return QCoreApplication::translate("kaleido::NetDialogs", source);
}

QString documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

QDialogButtonBox* okAndCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace

QString netPath(const QString& chosen, const QString& filterExtension) {
    const QString suffix = QFileInfo(chosen).suffix();
    for (const NetFilter& filter : NetFilters) {
        if (suffix.compare(QLatin1String(filter.extension), Qt::CaseInsensitive) == 0) {
            return chosen;
        }
    }
    return chosen + QLatin1Char('.') + filterExtension;
}

std::optional<std::vector<WindowPicture>>
askForFacePictures(QWidget* parent, const std::vector<WindowPicture>& current) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FacePicturesDialog"));
    dialog.setWindowTitle(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Bilder auf den Flächen")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(text(QT_TRANSLATE_NOOP(
        "kaleido::NetDialogs",
        "Jedes Bild liegt auf den Flächen, die beim gewählten Drehwinkel zum Betrachter zeigen.\n"
        "Zeigt eine Fläche bei mehreren Bildern zum Betrachter, trägt sie das, bei dem sie am "
        "geradesten zu ihm zeigt.")));
    layout->addWidget(hint);
    auto* rows = new PictureRows(&dialog);
    rows->setPictures(current);
    layout->addWidget(rows);
    layout->addWidget(okAndCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return rows->pictures();
}

std::optional<NetTarget> askForNet(QWidget* parent, const std::vector<WindowPicture>& current) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("NetDialog"));
    dialog.setWindowTitle(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Faltvorlage speichern")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName(QStringLiteral("NetPaper"));
    paper->addItem(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "A4 (210 × 297 mm)")));
    paper->addItem(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Letter (215,9 × 279,4 mm)")));
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Papier:")), paper);
    auto* hinge = new QSpinBox(&dialog);
    hinge->setObjectName(QStringLiteral("NetHinge"));
    hinge->setRange(0, LargestHingeMm);
    hinge->setSuffix(QStringLiteral(" mm"));
    hinge->setSpecialValueText(
        text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "so groß, wie es passt")));
    form->addRow(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Gelenkkante:")), hinge);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel(text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Bilder auf den Flächen:"))));
    auto* rows = new PictureRows(&dialog);
    rows->setPictures(current);
    layout->addWidget(rows);
    layout->addWidget(okAndCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }

    QStringList filters;
    for (const NetFilter& filter : NetFilters) {
        filters << text(filter.text);
    }
    QString chosenFilter = filters.front();
    const QString path = QFileDialog::getSaveFileName(
        parent, text(QT_TRANSLATE_NOOP("kaleido::NetDialogs", "Faltvorlage speichern")),
        documentsFolder() + QStringLiteral("/faltvorlage.pdf"), filters.join(QStringLiteral(";;")),
        &chosenFilter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const auto index =
        static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(chosenFilter))));
    return NetTarget{netPath(path, QLatin1String(NetFilters[index].extension)),
                     paper->currentIndex() == 1, static_cast<double>(hinge->value()),
                     rows->pictures()};
}

} // namespace kaleido
