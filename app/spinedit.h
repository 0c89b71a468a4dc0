#pragma once
// A one-line integer editor with two arrow buttons. The value lives only as
// the text: it is worked out from the text on every read, and a write
// replaces the text. Reads are not limited to the range; writes, arrow steps
// and leaving the control for another one of the window are.

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <cstdint>

namespace kaleido {

class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    // Give the parent here: the arrow buttons are made beside the edit in it.
    explicit SpinEdit(QWidget* parent = nullptr);
    ~SpinEdit() override;

    void setRange(std::int32_t minValue, std::int32_t maxValue);
    void setIncrement(std::int32_t increment);
    std::int32_t MinValue() const { return m_minValue; }
    std::int32_t MaxValue() const { return m_maxValue; }
    std::int32_t Increment() const { return m_increment; }

    // The text's integer, or MinValue when the text forms none.
    std::int32_t Value() const;
    // Clamps, then replaces the text only if the decimal text differs.
    void setValue(std::int64_t value);

    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    // Every change of the text, by the user or by a write.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool acceptsTyped(const QString& text) const;
    void refuse();
    void placeButtons();

    std::int32_t m_minValue = 0;
    std::int32_t m_maxValue = 100;
    std::int32_t m_increment = 1;
    // Siblings owned by the parent as well: whichever goes first.
    QPointer<QToolButton> m_up;
    QPointer<QToolButton> m_down;
};

} // namespace kaleido
