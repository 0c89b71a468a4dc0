#pragma once
// A dialog as wide as its title needs on a title bar, so that a desktop
// does not cut the title short ("Anima…ichern"): the title in a bold,
// somewhat larger font than the dialog's, beside the bar's icon and three
// buttons.

#include <QString>

class QWidget;

namespace kaleido {

// The width a title bar needs for `title` whole, in the dialog's pixels.
int wholeTitleWidth(const QWidget& dialog, const QString& title);

// Widens `dialog` (its minimum width) to show its window title whole.
void keepTitleWhole(QWidget& dialog);

} // namespace kaleido
