#pragma once
// Every event handler of the window runs behind this guard. What escapes a
// handler is shown in a message box with a stop icon and an OK button, and
// the program goes on. At most one box is open at a time: errors while it is
// open are dropped, and once it is closed the same message is not shown again
// until a handler has run through without error. A running animation fails
// on every tick; without this it would bury the window under boxes.

#include <QPointer>
#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

class QMessageBox;
class QWidget;

namespace kaleido {

// A failure of the platform, carrying the text the user is shown (UTF-8).
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* NoTimerText =
    QT_TRANSLATE_NOOP("kaleido::ErrorGuard", "Nicht genügend Timer verfügbar");
inline constexpr const char* ResourcesExhaustedText =
    QT_TRANSLATE_NOOP("kaleido::ErrorGuard", "Systemressourcen erschöpft.");

// The text the box shows for an escaped exception.
QString errorMessage(std::exception_ptr error);

// One of the platform's texts above in the user's language.
QString platformText(const char* text);

class ErrorGuard {
public:
    explicit ErrorGuard(QWidget* owner) : m_owner(owner) {}

    template <typename Handler> void run(Handler&& handler) noexcept {
        ++m_depth;
        try {
            handler();
        } catch (...) {
            fail(std::current_exception());
        }
        leave();
    }

    // The box on screen, or null.
    QMessageBox* openBox() const;

private:
    void fail(std::exception_ptr error) noexcept;
    void leave() noexcept;

    QWidget* m_owner;
    QPointer<QMessageBox> m_box;
    QString m_lastShown;
    int m_depth = 0;
    bool m_failedInRun = false;
};

} // namespace kaleido
