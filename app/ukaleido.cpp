// The form's handlers. Its panels, the settings column and its texts are
// laid out in panellayout.cpp, the surface's menu and gestures in
// windowactions.cpp, saving in windowsave.cpp.
#include "ukaleido.h"

#include "animationstep.h"
#include "fillcrew.h"
#include "framepainter.h"
#include "paintbox.h"
#include "panellayout.h"
#include "placement.h"
#include "ringmodel.h"
#include "scene.h"
#include "scenepictures.h"
#include "spinedit.h"
#include "turnsavejob.h"
#include "zoom.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

namespace kaleido {
namespace {

constexpr int AnimationIntervalMs = 10;

// The animation redraws a hundred times a second at one size: the pictures
// come from a pool instead of fresh memory each time, and the faces that
// carry pictures share their pixels among the machine's threads.
FramePainter pooledPainter() {
    auto pool = std::make_shared<PicturePool>();
    auto crew = std::make_shared<FillCrew>();
    return [pool, crew](const Frame& frame, const FaceImages& images) {
        FaceImages shared = images;
        shared.crew = crew.get();
        return pool->paint(frame, shared);
    };
}

// One line in the outline's navy, centred on the picture, in the window's
// font at the size it has on the screen.
void sayOnSurface(QImage& picture, qreal devicePixelRatio, const QString& line) {
    QPainter painter(&picture);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(qRound(FontPixelHeight * devicePixelRatio));
    painter.setFont(font);
    painter.setPen(toQColor(OutlineColour));
    painter.drawText(picture.rect(), Qt::AlignCenter, line);
}

} // namespace

Tfkaleido::Tfkaleido(FramePainter painter, QWidget* parent)
    : QWidget(parent), m_painter(painter ? std::move(painter) : pooledPainter()),
      m_scene(std::make_unique<Scene>()) {
    setObjectName(QStringLiteral("fkaleido"));
    setWindowTitle(windowCaption());
    setWindowIcon(QIcon(QStringLiteral(":/kaleidozyklus/kaleidozyklus.png")));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(FontPixelHeight);
    setFont(font);

    buildPanels();
    buildSettingsPanel();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(AnimationIntervalMs);
    Timer1->setTimerType(Qt::PreciseTimer);

    resize(DesignClientSize);
    // Given to Checkbox1 when the window first becomes active.
    Checkbox1->setFocus(Qt::OtherFocusReason);
    bindEvents();
    buildActions();
}

Tfkaleido::~Tfkaleido() {
    delete m_turnSave; // stops a run under way and waits for it
    // The controls outlive this object's members; a focus change while they
    // are torn down must not reach a handler.
    Timer1->stop();
    for (SpinEdit* edit : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4}) {
        disconnect(edit, nullptr, this, nullptr);
    }
    disconnect(Paintbox1, nullptr, this, nullptr);
}

// Made after every spin edit holds its start value, so building the window
// runs no handler.
void Tfkaleido::bindEvents() {
    connect(Paintbox1, &PaintBox::OnPaint, this, &Tfkaleido::Paintbox1Paint);
    for (SpinEdit* edit : {SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4}) {
        connect(edit, &SpinEdit::OnChange, this, &Tfkaleido::Paintbox1Paint);
    }
    connect(Button1, &QPushButton::clicked, this, &Tfkaleido::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &Tfkaleido::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &Tfkaleido::D29C);
    connect(Timer1, &QTimer::timeout, this, &Tfkaleido::Timer1Timer);
}

void Tfkaleido::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return; // restored from minimised: not a new showing
    }
    FormShow();
    fitExplanation();
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* s = screen()) {
            // On a small or scaled screen the window is made smaller, so its
            // title bar and settings stay on the screen.
            const QRect available = s->availableGeometry();
            const QSize client = clientWithin(available.size(), frameGeometry().size(), size());
            if (client != size()) {
                resize(client.expandedTo(minimumSizeHint()));
            }
            move(available.topLeft() + centredTopLeft(available.size(), frameGeometry().size()));
        }
    }
}

void Tfkaleido::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitExplanation();
}

// A font the desktop gives, or another language, takes its own room: once
// the change has reached every control.
void Tfkaleido::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        QTimer::singleShot(0, this, &Tfkaleido::fitExplanation);
    }
}

void Tfkaleido::S7C() {
    close();
}

RingModel Tfkaleido::shownRing() const {
    for (const QAction* action : RingActions) {
        if (action->isChecked()) {
            return static_cast<RingModel>(action->data().toInt());
        }
    }
    return DefaultRing;
}

bool Tfkaleido::paperRingShown() const {
    return ringFacts(shownRing()).rigidLinks;
}

bool Tfkaleido::shownRingMissing() const {
    return !ringSupports(shownRing(), SpinEdit1->Value());
}

QSize Tfkaleido::surfaceDeviceSize() const {
    const qreal ratio = Paintbox1->devicePixelRatioF();
    return QSize(qRound(Paintbox1->width() * ratio), qRound(Paintbox1->height() * ratio));
}

// On a scaled screen the picture is drawn at the surface's device pixels
// (shownSettings), so its lines stay one device pixel wide, at the size it
// has at ratio 1.
void Tfkaleido::Paintbox1Paint() {
    Guard.run([this] {
        refitIfChanged();
        const ScenePictures* pictures = drawnPictures();
        composeScene(shownSettings(), *m_scene, pictures);
        Model = m_scene->model;
        const Frame& frame = m_scene->frame;
        // A count on its way to one with a rigid ring ("1" of "12") is no
        // error: the surface says why it is empty, and nothing saves it.
        const bool missing = shownRingMissing();
        for (QAction* action :
             {SaveImageAction, CopyImageAction, SaveAnimationAction, SaveNetAction}) {
            action->setEnabled(!missing);
        }
        update3dPrintAction();
        if (frame.width > 0 && frame.height > 0) {
            QImage picture = m_painter(frame, faceImagesOf(pictures));
            if (picture.isNull()) {
                throw PlatformError(ResourcesExhaustedText);
            }
            // The painter paints the frame on white, so outside the frame's
            // ink the picture is white; the line said on it may go anywhere.
            std::optional<QRect> inked = inkRect(frame);
            if (missing) {
                sayOnSurface(picture, Paintbox1->devicePixelRatioF(), missingRingText());
                inked.reset();
            }
            Paintbox1->present(picture, Paintbox1->devicePixelRatioF(), inked);
        }
        emit redrawn();
    });
}

void Tfkaleido::refitIfChanged() {
    const RingModel ring = shownRing();
    const FittedFor now{ring, SpinEdit1->Value(), SpinEdit3->Value(), Paintbox1->width(),
                        Paintbox1->height()};
    if (m_fittedFor == now || !(Scale > 0.0)) {
        return;
    }
    m_fittedFor = now;
    if (ring == DefaultRing) {
        return; // the window's own ring keeps its zoom
    }
    // The reach of a turn takes a build per degree: made once per ring,
    // count, edge and elevation, so that a resize costs no build.
    const ReachOf of{ring, now.count, now.edge, SpinEdit2->Value()};
    if (m_reachOf != of) {
        m_reach = ringReach({ring, now.count, now.edge}, of.elevation);
        m_reachOf = of;
    }
    Scale = fittingScale(m_reach, Scale, now.width, now.height);
}

void Tfkaleido::FormShow() {
    Guard.run([this] { Scale = InitialScale; });
}

void Tfkaleido::Button1Click() {
    Guard.run([this] {
        Scale = zoomedIn(Scale);
        Paintbox1Paint();
    });
}

void Tfkaleido::Button3Click() {
    Guard.run([this] {
        Scale = zoomedOut(Scale);
        Paintbox1Paint();
    });
}

void Tfkaleido::D29C() {
    Guard.run([this] {
        const bool wasRunning = Timer1->isActive();
        if (wasRunning) {
            Timer1->stop();
        } else {
            Timer1->start();
        }
        // A timer the system refused leaves the animation off, so the next
        // click tries again instead of silently switching nothing off.
        const bool running = Timer1->isActive();
        Button2->setText(animationButtonText(running));
        if (!wasRunning && !running) {
            throw PlatformError(NoTimerText);
        }
    });
}

void Tfkaleido::Timer1Timer() {
    Guard.run(
        [this] { SpinEdit4->setValue(nextTurnAngle(SpinEdit4->Value(), Checkbox1->isChecked())); });
}

} // namespace kaleido
