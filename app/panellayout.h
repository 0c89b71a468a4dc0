#pragma once
// The form as it was drawn: its panels, the settings column as one table of
// controls (kind, place, text, range, tab order) and the window's texts,
// German sources that the translation turns into the user's language.

#include <QSize>
#include <QString>

namespace kaleido {

inline constexpr QSize DesignClientSize{994, 669};
inline constexpr int FontPixelHeight = 12;

// A text of the window in the user's language; German when there is no
// translation.
QString windowText(const char* source);

QString windowCaption();
// The animation button's caption while the animation is off or running.
QString animationButtonText(bool running);

} // namespace kaleido
