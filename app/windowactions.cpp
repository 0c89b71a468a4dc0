// The window's commands beyond its form: the mouse on the drawing surface,
// the keyboard shortcuts and the surface's context menu.
#include "ukaleido.h"

#include "animationstep.h"
#include "paintbox.h"
#include "spinedit.h"
#include "surfaceinput.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMessageBox>

#include <cstdint>
#include <cstdlib>

namespace kaleido {
namespace {

struct Command {
    QAction* Tfkaleido::*field; // null: a shortcut only, not in the menu
    const char* text;           // the menu's text
    QList<QKeySequence> keys;
    void (Tfkaleido::*handler)();
};

// Keys that a spin edit takes as typed text (digits, "+", "-") are never
// shortcuts on their own: each of these carries Ctrl or is a function key.
// Ctrl+= is Ctrl+Plus on keyboards where "+" needs Shift.
QList<Command> commands() {
    return {
        {&Tfkaleido::SaveImageAction,
         QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Bild speichern …"),
         {QKeySequence(Qt::CTRL | Qt::Key_S)},
         &Tfkaleido::saveImage},
        {&Tfkaleido::CopyImageAction,
         QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Bild kopieren"),
         {QKeySequence(Qt::CTRL | Qt::Key_C)},
         &Tfkaleido::copyImage},
        {&Tfkaleido::SaveAnimationAction,
         QT_TRANSLATE_NOOP("kaleido::Tfkaleido", "Animation speichern …"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         &Tfkaleido::saveAnimation},
        {nullptr,
         "close",
         {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)},
         &Tfkaleido::closeWindow},
        {nullptr,
         "zoom in",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &Tfkaleido::Button1Click},
        {nullptr, "zoom out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &Tfkaleido::Button3Click},
        {nullptr,
         "animation",
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Space)},
         &Tfkaleido::D29C},
        {nullptr, "help", {QKeySequence(Qt::Key_F1)}, &Tfkaleido::showHelp},
    };
}

} // namespace

void Tfkaleido::buildActions() {
    SurfaceMenu = new QMenu(this);
    SurfaceMenu->setObjectName(QStringLiteral("SurfaceMenu"));
    for (const Command& command : commands()) {
        auto* action = new QAction(this);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command.handler);
        addAction(action);
        if (command.field) {
            action->setText(tr(command.text));
            this->*command.field = action;
            SurfaceMenu->addAction(action);
        } else {
            action->setObjectName(QString::fromLatin1(command.text));
        }
    }

    buildRingActions();
    buildPictureActions();
    buildPrintActions();
    build3dPrintAction();

    auto* input = new SurfaceInput(Paintbox1);
    connect(input, &SurfaceInput::zoomClicks, this, &Tfkaleido::zoomByClicks);
    connect(input, &SurfaceInput::turnDragged, this, &Tfkaleido::turnBy);
    connect(input, &SurfaceInput::tiltDragged, this, &Tfkaleido::tiltBy);
}

// The right button on the drawing surface, or the menu key wherever the
// focus is and the control there has no menu of its own.
void Tfkaleido::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint onSurface = Paintbox1->mapFrom(this, event->pos());
    if (event->reason() == QContextMenuEvent::Keyboard) {
        SurfaceMenu->popup(Paintbox1->mapToGlobal(Paintbox1->rect().center()));
    } else if (Paintbox1->rect().contains(onSurface)) {
        SurfaceMenu->popup(event->globalPos());
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

// Beside the window, not over it, so that what it says can be tried at once.
void Tfkaleido::showHelp() {
    if (auto* shown = findChild<QMessageBox*>(QStringLiteral("HelpBox"))) {
        shown->raise();
        shown->activateWindow();
        return;
    }
    auto* box = new QMessageBox(
        QMessageBox::Information, windowTitle(),
        tr("Rechts stellen Sie ein, wie viele Tetraeder der Ring hat, aus welchem Höhenwinkel "
           "Sie ihn sehen, wie lang seine Kanten sind und wie weit er gedreht ist. „Zoom in“ "
           "und „Zoom out“ vergrößern und verkleinern das Bild, „Animation“ dreht den Ring "
           "ohne Ende, „rückwärts drehen“ kehrt die Richtung um."),
        QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("HelpBox"));
    box->setInformativeText(
        tr("Die rechte Maustaste auf dem Bild öffnet das Menü mit allem Weiteren: Bild "
           "speichern, kopieren und drucken, Animation speichern, den Ring wählen "
           "(verformbare oder starre Tetraeder, Möbius-Ring), Bilder auf die Flächen legen, "
           "Faltvorlage speichern und drucken, 3D-Druckvorlage speichern.\n\n"
           "Tasten: Strg+S Bild speichern, Strg+C Bild kopieren, Strg+P Bild drucken, "
           "Strg+Umschalt+S Animation speichern, Strg+Plus und Strg+Minus zoomen, F5 oder "
           "Strg+Leertaste Animation, Strg+Q oder Strg+W beenden, F1 diese Hilfe.\n"
           "Maus: das Rad zoomt, Ziehen auf dem Bild dreht den Ring (waagrecht) und ändert "
           "den Höhenwinkel (senkrecht)."));
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void Tfkaleido::closeWindow() {
    close();
}

void Tfkaleido::zoomByClicks(int clicks) {
    for (int i = 0; i < std::abs(clicks); ++i) {
        if (clicks > 0) {
            Button1Click();
        } else {
            Button3Click();
        }
    }
}

void Tfkaleido::turnBy(int degrees) {
    Guard.run([&] {
        // Degree by degree as the animation steps, then one write: the turn
        // wraps exactly as it does there, and the picture is drawn once.
        std::int32_t angle = SpinEdit4->Value();
        for (int i = 0; i < std::abs(degrees); ++i) {
            angle = nextTurnAngle(angle, degrees > 0);
        }
        SpinEdit4->setValue(angle);
    });
}

void Tfkaleido::tiltBy(int degrees) {
    Guard.run([&] { SpinEdit2->setValue(std::int64_t{SpinEdit2->Value()} + degrees); });
}

} // namespace kaleido
