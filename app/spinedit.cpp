#include "spinedit.h"

#include "integertext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <limits>
#include <string_view>

namespace kaleido {
namespace {

constexpr int ArrowButtonWidth = 15;
constexpr int ArrowButtonInset = 2;
constexpr int FirstRepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;

std::u16string_view utf16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

char16_t localeDecimalSeparator() {
    const QString separator = QLocale::system().decimalPoint();
    return separator.size() == 1 ? separator.front().unicode() : u'.';
}

// An arrow button that takes no focus itself but hands it to its edit before
// the press is handled, so the control left behind applies its leaving rule
// first and the edit selects its text as on any entry other than a click.
//
// The buttons are siblings of the edit, laid over its right end, not its
// children: a press on a child would give the edit the focus as a mouse
// click into its text, for any mouse button, before the button saw it.
class ArrowButton : public QToolButton {
public:
    ArrowButton(Qt::ArrowType arrow, QLineEdit* edit)
        : QToolButton(edit->parentWidget() ? edit->parentWidget() : edit), m_edit(edit) {
        setArrowType(arrow);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAutoRepeat(true);
        setAutoRepeatDelay(FirstRepeatDelayMs);
        setAutoRepeatInterval(RepeatIntervalMs);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !m_edit->hasFocus()) {
            m_edit->setFocus(Qt::OtherFocusReason);
        }
        QToolButton::mousePressEvent(event);
    }

private:
    QLineEdit* m_edit;
};

} // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QLineEdit(parent), m_up(new ArrowButton(Qt::UpArrow, this)),
      m_down(new ArrowButton(Qt::DownArrow, this)) {
    setMaxLength(std::numeric_limits<int>::max());
    setTextMargins(0, 0, ArrowButtonWidth, 0);
    connect(m_up, &QToolButton::clicked, this, &SpinEdit::stepUp);
    connect(m_down, &QToolButton::clicked, this, &SpinEdit::stepDown);
    connect(this, &QLineEdit::textChanged, this, &SpinEdit::OnChange);
}

void SpinEdit::setRange(std::int32_t minValue, std::int32_t maxValue) {
    m_minValue = minValue;
    m_maxValue = maxValue;
}

void SpinEdit::setIncrement(std::int32_t increment) {
    m_increment = increment;
}

std::int32_t SpinEdit::Value() const {
    return readInteger(utf16(text()), m_minValue);
}

void SpinEdit::setValue(std::int64_t value) {
    const QString written =
        QString::fromStdU16String(integerText(clampInteger(value, m_minValue, m_maxValue)));
    if (written != text()) {
        setText(written);
    }
}

// In 64 bits, so a step from a typed value near the 32-bit limits clamps
// instead of wrapping round to the other end of the range.
void SpinEdit::stepUp() {
    setValue(std::int64_t{Value()} + m_increment);
}

void SpinEdit::stepDown() {
    setValue(std::int64_t{Value()} - m_increment);
}

bool SpinEdit::acceptsTyped(const QString& typed) const {
    const char16_t separator = localeDecimalSeparator();
    for (const QChar c : typed) {
        if (!acceptsTypedCharacter(c.unicode(), separator)) {
            return false;
        }
    }
    return true;
}

void SpinEdit::refuse() {
    QApplication::beep();
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        event->accept();
        return;
    case Qt::Key_Down:
        stepDown();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        refuse();
        event->accept();
        return;
    default:
        break;
    }
    // Ctrl and Ctrl+Shift combinations are commands (paste, undo, select
    // all), never inserted, whatever text the platform attaches to them.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool command =
        modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!command && !acceptsTyped(event->text())) {
        refuse();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Composed input obeys the same rule as typed characters.
void SpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!acceptsTyped(event->commitString())) {
        refuse();
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void SpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:        // the click places the cursor
    case Qt::ActiveWindowFocusReason: // back from another program: keep the selection
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
        break;
    }
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the window clamps; switching to
    // another program or opening a menu keeps a typed value in force.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        return;
    }
    const std::int32_t value = Value();
    if (clampInteger(value, m_minValue, m_maxValue) != value) {
        setValue(value);
    }
}

SpinEdit::~SpinEdit() {
    delete m_up;
    delete m_down;
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButtons();
}

void SpinEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeButtons();
}

void SpinEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    placeButtons();
}

void SpinEdit::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    for (QToolButton* button : {m_up.data(), m_down.data()}) {
        if (button) {
            button->hide();
        }
    }
}

void SpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        for (QToolButton* button : {m_up.data(), m_down.data()}) {
            if (button) {
                button->setEnabled(isEnabled());
            }
        }
    }
}

void SpinEdit::placeButtons() {
    const QPoint origin = m_up && m_up->parentWidget() == this ? QPoint(0, 0) : pos();
    const int x = origin.x() + width() - ArrowButtonWidth - ArrowButtonInset;
    const int y = origin.y() + ArrowButtonInset;
    const int inner = height() - 2 * ArrowButtonInset;
    const int upper = inner / 2;
    if (m_up) {
        m_up->setGeometry(x, y, ArrowButtonWidth, upper);
        m_up->setVisible(isVisible());
        m_up->raise();
    }
    if (m_down) {
        m_down->setGeometry(x, y + upper, ArrowButtonWidth, inner - upper);
        m_down->setVisible(isVisible());
        m_down->raise();
    }
}

} // namespace kaleido
