/*
 * Builds the window's nested panels, creates the settings column from one constant table, and fits
 * the explanation's height to its text and to the screen. buildPanels has to run first, because
 * buildSettingsPanel parents its controls to Panel2. That step walks the table, makes each widget,
 * hands it to the configure overload for its type and stores it in the window's member.
 * fitExplanation then works on these finished members and reads the memo's place from the same
 * table. Texts stay German literals in the constants and are translated when a widget or caller
 * asks for them.
 */
#include "panellayout.h"

#include "paintbox.h"
#include "ringmodel.h"
#include "spinedit.h"
#include "ukaleido.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextBlock>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace kaleido {
namespace {

// Must hold the table's rightmost edge: the spin fields end at 136 + 54 = 190.
constexpr int SettingsPanelWidth = 201;

const QColor White{255, 255, 255};
const QColor PanelGrey{240, 240, 240};
const QColor Navy{0, 0, 128};

// Only marked for translation here and looked up in windowText. The marked context has to match
// the one Tfkaleido::tr uses, or the lookup misses and the German text shows.
const char* const WindowCaption = QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Kaleidozyklus");
const char* const AnimationOffCaption = QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Animation");
const char* const AnimationOnCaption = QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Abbruch");

// Trailing blanks belong to the lines; line 11 is empty, line 18 one blank.
const std::array<const char*, 18> ExplanationLines{
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Unter einem Kaleidozyklus "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "versteht man einen Ring "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "aus einer geraden Anzahl "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "von Tetraedern."),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Die Tetraeder sind an je "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "zwei gegenüberliegenden "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Kanten verbunden. Diese "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Kanten sind windschief "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "und verlaufen senkrecht "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "zueinander."),
    "",
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Das Besondere ist, dass "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "man diesen Ring ohne "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Ende in sich drehen kann "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "und dass sich dabei jede "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Pyramide von allen Seiten "),
    QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "zeigt. "),
    " ",
};

// Filled by position in the table: {0, 90, 1, 60} is 0 to 90 in steps of 1, starting at 60. Rows
// of other kinds leave it zero, and their configure overloads don't read it.
struct SpinRange {
    std::int32_t minValue;
    std::int32_t maxValue;
    std::int32_t increment;
    std::int32_t value;
};

// The count field opens as the window's own ring has it.
SpinRange countRange(std::int32_t value) {
    const RingCountField field = ringCountField(DefaultRing);
    return {field.minimum, field.maximum, field.step, value};
}

using ControlField =
    std::variant<QLabel * Tfkaleido::*, SpinEdit * Tfkaleido::*, QPushButton * Tfkaleido::*,
                 QCheckBox * Tfkaleido::*, QPlainTextEdit * Tfkaleido::*>;

// Real tab positions start at 0, so -1 cannot collide with one.
constexpr int NoTabStop = -1;

// One row of the table. The member pointer in `field` decides both which widget class is created
// and where the result is stored, so a row needs no separate kind.
struct SettingsControl {
    ControlField field;
    const char* name;
    QRect geometry; // in Panel2; labels take their size from their text
    // Null for spin fields and the memo, whose configure overloads take their content from
    // elsewhere.
    const char* text;
    SpinRange range;
    // Independent of the row's place in the table. The values 0 to 8 each occur once, which keeps
    // the sorted order unambiguous.
    int tabOrder;
    bool heading = false;
};

// The settings column, top to bottom.
// clang-format off
const std::array<SettingsControl, 14> SettingsControls{{
    {&Tfkaleido::Label5, "Label5", {16, 16, 88, 14}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Einstellungen"), {}, NoTabStop, true},
    {&Tfkaleido::Label2, "Label2", {16, 40, 87, 14}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Tetraederzahl"), {}, NoTabStop},
    {&Tfkaleido::SpinEdit1, "SpinEdit1", {136, 34, 54, 23}, nullptr, countRange(12), 4},
    {&Tfkaleido::Label3, "Label3", {16, 64, 107, 14}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Höhenwinkel in °"), {}, NoTabStop},
    {&Tfkaleido::SpinEdit2, "SpinEdit2", {136, 60, 54, 23}, nullptr, {0, 90, 1, 60}, 5},
    {&Tfkaleido::Label1, "Label1", {16, 88, 80, 14}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Kantenlänge"), {}, NoTabStop},
    {&Tfkaleido::SpinEdit3, "SpinEdit3", {136, 86, 54, 23}, nullptr, {50, 200, 1, 120}, 6},
    {&Tfkaleido::Button1, "Button1", {24, 120, 75, 25}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Zoom in"), {}, 2},
    {&Tfkaleido::Button3, "Button3", {104, 120, 75, 25}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Zoom out"), {}, 8},
    {&Tfkaleido::Label4, "Label4", {16, 168, 96, 14}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Drehwinkel in °"), {}, NoTabStop},
    {&Tfkaleido::SpinEdit4, "SpinEdit4", {136, 162, 54, 23}, nullptr, {0, 360, 1, 0}, 7},
    {&Tfkaleido::Checkbox1, "Checkbox1", {16, 192, 145, 17}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "rückwärts drehen"), {}, 0},
    {&Tfkaleido::Button2, "Button2", {40, 224, 121, 25}, QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Animation"), {}, 3},
    {&Tfkaleido::Memo1, "Memo1", {8, 264, 177, 265}, nullptr, {}, 1},
}};
// clang-format on

// Below the explanation, as in the design (669 - 264 - 265 = 140 at the
// least; the panel keeps a little of it).
constexpr int ExplanationBottomMargin = 8;
// Shown even on the smallest screen, scrolled.
constexpr int FewestExplanationPixels = 48;

// Finds the memo by its widget type, not its name, so the table must keep a single QPlainTextEdit
// row; with two, the first would win.
QRect explanationDesign() {
    for (const SettingsControl& row : SettingsControls) {
        if (std::holds_alternative<QPlainTextEdit * Tfkaleido::*>(row.field)) {
            return row.geometry;
        }
    }
    return {};
}

// The pixels the explanation's lines take at the memo's width, margins too,
// down to its last line with a word on it: the blank lines after it may be
// cut, as in the design.
int explanationHeight(QPlainTextEdit& memo) {
    QTextDocument* document = memo.document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // The document margin counts twice, above and below the text. A text of blanks alone yields
    // just these margins.
    qreal height = 2 * document->documentMargin();
    qreal written = height;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        height += layout->blockBoundingRect(block).height();
        if (!block.text().trimmed().isEmpty()) {
            written = height;
        }
    }
    height = written;
    const QMargins margins = memo.contentsMargins();
    // Rounded up, so that a fraction of a pixel does not cut the last line.
    return static_cast<int>(std::ceil(height)) + margins.top() + margins.bottom();
}

// Changes one role in a copy of the widget's palette and sets it back, which keeps the other
// roles.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A panel without caption, border or bevel, filled with its own colour.
QWidget* makePanel(QWidget* parent, const char* name, const QColor& colour) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    setColour(panel, QPalette::Window, colour);
    // A plain child widget does not paint its Window colour by itself; without this the parent
    // would show through.
    panel->setAutoFillBackground(true);
    return panel;
}

// Fills `parent` with `child`, edge to edge.
void fill(QWidget* parent, QWidget* child, int stretch = 0) {
    // A widget holds one layout, so this may be called once per parent. Margins and spacing are
    // zeroed because the style's defaults would leave a gap.
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child, stretch);
}

void configure(QLabel* label, const SettingsControl& row) {
    label->setText(windowText(row.text));
    label->move(row.geometry.topLeft());
    if (row.heading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        setColour(label, QPalette::WindowText, Navy);
    }
    // Comes last because it measures the text in the final font; a heading measured before turning
    // bold would be cut.
    label->adjustSize();
}

void configure(SpinEdit* edit, const SettingsControl& row) {
    edit->setGeometry(row.geometry);
    edit->setRange(row.range.minValue, row.range.maxValue);
    edit->setIncrement(row.range.increment);
    edit->setText(QString::number(row.range.value));
}

void configure(QPushButton* button, const SettingsControl& row) {
    button->setGeometry(row.geometry);
    button->setText(windowText(row.text));
    // In a dialog, push buttons are auto-default, and Enter pressed in a field could click one.
    button->setAutoDefault(false);
    button->setDefault(false);
}

void configure(QCheckBox* box, const SettingsControl& row) {
    box->setGeometry(row.geometry);
    box->setText(windowText(row.text));
}

void configure(QPlainTextEdit* memo, const SettingsControl& row) {
    memo->setGeometry(row.geometry);
    memo->setFrameShape(QFrame::NoFrame);
    setColour(memo, QPalette::Base, PanelGrey);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WordWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of being taken by the editor.
    memo->setTabChangesFocus(true);
    QStringList lines;
    for (const char* line : ExplanationLines) {
        lines << windowText(line);
    }
    // One text block per entry, which explanationHeight relies on when it looks for the last
    // written line.
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace

QString windowText(const char* source) {
    return Tfkaleido::tr(source);
}

QString windowCaption() {
    return windowText(WindowCaption);
}

QString animationButtonText(bool running) {
    return windowText(running ? AnimationOnCaption : AnimationOffCaption);
}

void Tfkaleido::buildPanels() {
    Panel1 = makePanel(this, "Panel1", White);
    kaleido = makePanel(Panel1, "kaleido", White);
    Panel3 = makePanel(kaleido, "Panel3", White);
    Panel2 = makePanel(kaleido, "Panel2", PanelGrey);
    // With stretch 0 against Panel3's 1, all extra width goes to the drawing: a client width of
    // 994 leaves it 793.
    Panel2->setFixedWidth(SettingsPanelWidth);
    Paintbox1 = new PaintBox(Panel3);
    Paintbox1->setObjectName(QStringLiteral("Paintbox1"));

    fill(this, Panel1);
    fill(Panel1, kaleido);
    auto* columns = new QHBoxLayout(kaleido);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(Panel3, 1);
    columns->addWidget(Panel2, 0);
    fill(Panel3, Paintbox1);
}

void Tfkaleido::buildSettingsPanel() {
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const SettingsControl& row : SettingsControls) {
        // The lambda is compiled once for each pointer type in ControlField, so `Control` is the
        // concrete class and overload resolution picks the matching configure. A new kind of
        // control needs a variant alternative and an overload.
        std::visit(
            [&](auto field) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*field)>>;
                auto* control = new Control(Panel2);
                control->setObjectName(QString::fromLatin1(row.name));
                configure(control, row);
                this->*field = control;
                if (row.tabOrder != NoTabStop) {
                    tabStops.emplace_back(row.tabOrder, control);
                }
            },
            row.field);
    }
    // Qt's own focus order follows creation, here the table's order. Sorting and then linking
    // neighbours in ascending order builds the intended chain: Checkbox1, Memo1, Button1, Button2,
    // the four spin fields, Button3.
    std::sort(tabStops.begin(), tabStops.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    }
}

void Tfkaleido::fitExplanation() {
    // Labels take the size of their text in the font they have now.
    for (QLabel* label : Panel2->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        label->adjustSize();
    }
    const QRect design = explanationDesign();
    // Laid out at the memo's width without its scroll bar, as it shows.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Never less than the designed 265 pixels, which also keeps the upper bound of the clamp below
    // above its lower bound of 48.
    const int needed = std::max(design.height(), explanationHeight(*Memo1));
    const int bottom = design.y() + needed + ExplanationBottomMargin;
    int room = bottom;
    // Only a top-level window is limited by the screen. Its client area may be at most the
    // available height less the frame: with 600 available and a frame of 30, a bottom of 592 is
    // reduced to 570.
    if (const QScreen* s = screen(); s != nullptr && isWindow()) {
        const int frame = frameGeometry().height() - height();
        room = std::min(bottom, s->availableGeometry().height() - frame);
    }
    // Qt refuses negative minimum sizes.
    setMinimumHeight(std::max(room, 0));
    // What the panel has left below the memo's top, within limits. A panel 500 high gives 500 -
    // 264 - 8 = 228; one 300 high would give 28 and is raised to 48.
    const int shown = std::clamp(Panel2->height() - design.y() - ExplanationBottomMargin,
                                 FewestExplanationPixels, needed);
    Memo1->setGeometry(design.x(), design.y(), design.width(), shown);
    // The bar comes back only when written lines are cut off. Left on as needed, it could appear
    // merely for the blank line at the end.
    if (shown < needed) {
        Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

} // namespace kaleido
