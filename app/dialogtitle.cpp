#include "dialogtitle.h"

#include <QFontMetrics>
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

void keepTitleWhole(QWidget& dialog) {
    dialog.setMinimumWidth(
        std::max(dialog.minimumWidth(), wholeTitleWidth(dialog, dialog.windowTitle())));
}

} // namespace kaleido
