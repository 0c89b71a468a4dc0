#include "dialogtitle.h"

#include <QFontMetrics>
#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kaleido {
namespace {

// Title bars use a bold font up to this much larger than the dialog's.
constexpr double TitleFontFactor = 1.25;
// The icon, three buttons and the padding of the bar's ends.
constexpr int TitleBarReserve = 180;

} // namespace

int wholeTitleWidth(const QWidget& dialog, const QString& title) {
    QFont font = dialog.font();
    font.setBold(true);
    if (font.pixelSize() > 0) {
        font.setPixelSize(static_cast<int>(std::ceil(font.pixelSize() * TitleFontFactor)));
    } else {
        font.setPointSizeF(font.pointSizeF() * TitleFontFactor);
    }
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarReserve;
}

// A layout that sets its widget's smallest size (as QInputDialog's does)
// would undo a minimum width alone: it gets a row as wide as the title too.
void keepTitleWhole(QWidget& dialog) {
    const int width = wholeTitleWidth(dialog, dialog.windowTitle());
    (void)dialog.sizeHint(); // a dialog that makes its layout late makes it now
    if (QLayout* layout = dialog.layout()) {
        const QMargins margins = layout->contentsMargins();
        layout->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0,
                                        QSizePolicy::Minimum, QSizePolicy::Fixed));
    }
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), width));
}

} // namespace kaleido
