#pragma once
// The main window. How the parts fit:
//
//   SpinEdit1..4 ──OnChange──┐
//   Paintbox1 ────OnPaint────┼──> Paintbox1Paint: shownSettings (the
//   Button1/3 (zoom) ────────┘      controls, Scale, the surface)
//   Timer1 ──> Timer1Timer ──> SpinEdit4       -> composeScene (the ring
//                                               built, tilted, projected,
//                                               ordered, shaded: a Frame),
//                                               as for every file
//                                               -> the painter (QImage)
//                                               -> Paintbox1->present
//
// The settings live only as the texts of the four spin edits and are read
// afresh by every redraw. Every handler runs behind Guard.
//
// Beyond the form: the wheel and a drag on Paintbox1 (SurfaceInput) and the
// shortcuts step the same controls and buttons a user would, and the
// surface's context menu saves and copies what it shows (windowactions.cpp).

#include "errorguard.h"
#include "frame.h"
#include "framepainter.h"
#include "kaleidomodel.h"
#include "netdialogs.h"
#include "picturebox.h"
#include "printdialog.h"
#include "printing.h"
#include "ringfit.h"
#include "ringmodel.h"
#include "savetargets.h"
#include "settings.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QContextMenuEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTimer;

namespace kaleido {

class PaintBox;
class SpinEdit;
class TurnSaveJob;
struct PictureFailure;
struct Scene;
struct ScenePictures;
class PicturePlacer;

// Turns a finished frame, with the pictures its faces show, into the picture
// for the drawing surface: the frame painted on white, as paintFrame does,
// for only the frame's ink goes to the screen when it changes. A null image
// for a surface that is not empty means the image could not be made.
using FramePainter = std::function<QImage(const Frame&, const FaceImages&)>;

class Tfkaleido : public QWidget {
    Q_OBJECT
public:
    explicit Tfkaleido(FramePainter painter = {}, QWidget* parent = nullptr);
    ~Tfkaleido() override;

    // Components, in the order of the form.
    QWidget* Panel1;
    QWidget* kaleido;
    QWidget* Panel2;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QWidget* Panel3;
    PaintBox* Paintbox1;
    QLabel* Label3;
    QLabel* Label4;
    QTimer* Timer1;
    QLabel* Label5;
    QCheckBox* Checkbox1;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    SpinEdit* SpinEdit1;
    SpinEdit* SpinEdit2;
    SpinEdit* SpinEdit3;
    SpinEdit* SpinEdit4;
    QPushButton* Button3;

    // The ring as the last redraw built it, before the tilt.
    KaleidoModel Model;
    // The zoom divisor in model units per pixel: 0 until the window is shown.
    double Scale = 0.0;

    ErrorGuard Guard{this};

    // The drawing surface's context menu and its commands.
    QMenu* SurfaceMenu = nullptr;
    QAction* SaveImageAction = nullptr;
    QAction* CopyImageAction = nullptr;
    QAction* SaveAnimationAction = nullptr;
    // The ring shown, one checkable entry per row of the ring table, in its
    // order: "Verformbare Tetraeder" (the window's design, checked at start),
    // "Starre Tetraeder" and "Möbius-Ring". Unchecking the one checked goes
    // back to the first. The three names are handles for the tests.
    std::vector<QAction*> RingActions;
    QAction* ClassicAction = nullptr;
    QAction* RigidAction = nullptr;
    QAction* MoebiusAction = nullptr;
    // "Bilder auf den Flächen …" and, while a ring of paper is shown (rigid
    // or Moebius), "Faltvorlage speichern …".
    QAction* FacePicturesAction = nullptr;
    QAction* SaveNetAction = nullptr;
    // Where "Bild speichern …" and "Animation speichern …" save to.
    PictureChooser ChoosePicture = askForPicture;
    AnimationChooser ChooseAnimation = askForAnimation;
    FacePicturesChooser ChooseFacePictures = askForFacePictures;
    FacePicturesRetry ChooseFacePicturesAgain = askForFacePicturesAgain;
    NetChooser ChooseNet = askForNet;
    // "Bild drucken …" and, beside "Faltvorlage speichern …", "Faltvorlage
    // drucken …" (windownet.cpp), through the system's print dialog.
    QAction* PrintImageAction = nullptr;
    QAction* PrintNetAction = nullptr;
    PrinterChooser ChoosePrinter = askForPrinter;
    NetPrintChooser ChooseNetPrint = askForNetChoice;
    // "3D-Druckvorlage speichern …" (windowprint3d.cpp): greyed, with a
    // tooltip why, for a ring that cannot be printed.
    QAction* Save3dPrintAction = nullptr;
    PrintChooser Choose3dPrint = askForPrint;

public slots:
    void S7C();
    void Paintbox1Paint();
    void D29C();
    void Timer1Timer();
    void Button3Click();
    void Button1Click();
    void FormShow();

    // The wheel: whole clicks of "Zoom in" (positive) or "Zoom out".
    void zoomByClicks(int clicks);
    // A drag: degrees of the turning angle, wrapping as the animation does.
    void turnBy(int degrees);
    // A drag: degrees of the elevation, clamped by its control.
    void tiltBy(int degrees);
    void saveImage();
    void copyImage();
    void saveAnimation();
    void chooseFacePictures();
    void saveNetTemplate();
    void printNetTemplate();
    void printImage();
    // F1: what the settings do, that the surface's menu holds the rest, and
    // the keys.
    void showHelp();
    void save3dPrintTemplate();
    // Ctrl+Q and Ctrl+W: as the title bar's close button.
    void closeWindow();

public:
    RingModel shownRing() const;
    // True while a ring is asked for at a count that has none: the surface
    // then says so instead of showing a ring.
    bool shownRingMissing() const;
    // Whether the ring shown can be folded from paper ("Faltvorlage
    // speichern …").
    bool paperRingShown() const;
    // The exporter's settings for the picture in force: the values the
    // controls read as now, Scale, and the surface in device pixels.
    ExportSettings shownSettings() const;
    // The drawing surface's size in device pixels.
    QSize surfaceDeviceSize() const;
    // Writes the picture in force; a failure is shown in one box.
    void savePicture(const PictureTarget& target);
    // Starts "Animation speichern …" for `request`, planned with
    // `memoryAvailable` bytes (0: what the system reports); its end shows at
    // most one box.
    void saveAnimationAs(const ExportRequest& request, std::int64_t memoryAvailable = 0);
    // Reads the pictures and lays them onto the faces from the next redraw
    // on; a file that cannot be read is shown in one box and keeps the
    // pictures there were. An empty list takes them off. The reading runs
    // off the window's thread with a busy cursor; the window redraws and
    // animates meanwhile, and takes its input again once it is done.
    bool setFacePictures(const std::vector<WindowPicture>& pictures);
    const std::vector<WindowPicture>& facePictures() const { return m_pictures; }
    // A change of the view redraws at once with the pictures' last textures
    // and makes the exact ones on a thread of its own; this waits for them
    // and redraws with them (for tests and benchmarks; the window's loop
    // does the same by itself). Called from outside the loop, every redraw
    // places the pictures exactly at once.
    void finishPicturePlacement();
    bool picturePlacementPending() const;
    // Writes the paper net of the ring shown; a failure is shown in one box.
    void saveNet(const NetTarget& target);
    // Writes the ring shown to print in 3D; a failure is shown in one box.
    void save3dPrint(const PrintTarget& target);
    // Prints the net of the ring shown on `printer`, on the paper of its
    // page size; a failure is shown in one box.
    bool printNet(QPrinter& printer, const NetChoice& choice);
    // Prints the picture in force, as large as the page takes it.
    bool printPicture(QPrinter& printer);
    // What the net's dialogs open with: the entries chosen last in this run.
    NetDialogInput netDialogInput(std::optional<bool> printerLetter = std::nullopt) const;
    // The run of "Animation speichern …" under way, or null.
    TurnSaveJob* animationSave() const { return m_turnSave; }

signals:
    // After every redraw that put a picture on the drawing surface.
    void redrawn();
    // When a run of "Animation speichern …" is over, saved or not.
    void animationSaveFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildPanels();
    void buildSettingsPanel();
    // The labels as wide as their texts and the explanation as tall as its
    // lines in the font they have, and the
    // window at least as tall as that where the screen has room; on a
    // screen too small for it, the explanation scrolls.
    void fitExplanation();
    void bindEvents();
    void buildActions();
    void showSaveFailure(const QString& what, const QString& reason);
    void buildPictureActions();
    void buildPrintActions();
    void build3dPrintAction();
    void update3dPrintAction();
    void rememberNetChoice(const NetChoice& choice);
    // The print dialog, opened with the printer and paper chosen last in
    // this run; false when it was cancelled.
    bool choosePrinter(QPrinter& printer, const QString& title);
    // Why the net cannot be printed on the printer's paper.
    QString unknownPaperText(const QPrinter& printer) const;
    void buildRingActions();
    // After a change of the ring entries: one stays checked, a ring that
    // would not fit the surface is shown whole, and the window's own ring
    // gets back the zoom it had.
    void ringToggled();
    // Before a redraw: when the ring, the count, the edge or the surface's
    // size has changed and the ring shown would not fit the surface over its
    // whole turn, the fitting zoom is taken again. The window's own ring
    // keeps the zoom of its design.
    void refitIfChanged();
    // The line on the surface for a count without the ring shown.
    QString missingRingText() const;
    // The pictures placed on the ring of the controls' count, edge length,
    // elevation and model; null without pictures.
    const ScenePictures* shownPictures();
    // What a redraw lays on: the exact placement when there is one for the
    // view, else, while the window's loop runs, the last one's textures laid
    // on anew while the exact one is made aside (pictureplacer.h).
    const ScenePictures* drawnPictures();
    void takePlacedPictures(const ExportSettings& settings, std::shared_ptr<ScenePictures> placed);
    // setFacePictures, with the row of the picture that could not be read.
    bool readFacePictures(const std::vector<WindowPicture>& pictures, int& unreadable);
    // The box each picture needs here: what the ring shows of it now, or the
    // whole screen at its device pixels, which the window may grow to.
    std::vector<PictureBox> windowPictureBoxes(const std::vector<PictureChoice>& choices) const;

    FramePainter m_painter;
    RingModel m_ringShown = DefaultRing;
    double m_classicScale = 0.0; // Scale when the window's own ring was left
    // What the zoom was last fitted for, and the reach of the ring then.
    struct FittedFor {
        RingModel ring;
        std::int32_t count, edge, width, height;
        friend bool operator==(const FittedFor&, const FittedFor&) = default;
    };
    std::optional<FittedFor> m_fittedFor;
    struct ReachOf {
        RingModel ring;
        std::int32_t count, edge, elevation;
        friend bool operator==(const ReachOf&, const ReachOf&) = default;
    };
    std::optional<ReachOf> m_reachOf;
    RingReach m_reach;
    bool m_placed = false;
    TurnSaveJob* m_turnSave = nullptr; // a child; null when no run is under way

    std::vector<WindowPicture> m_pictures;
    std::vector<QImage> m_pictureImages; // read once, in the order of m_pictures
    // Placed for the settings in m_picturesPlacedFor; made again when they change.
    std::shared_ptr<ScenePictures> m_placedPictures;
    ExportSettings m_picturesPlacedFor;
    // Drawn until the exact placement for m_interimFor comes from m_placer.
    std::shared_ptr<ScenePictures> m_interimPictures;
    ExportSettings m_interimFor;
    PicturePlacer* m_placer = nullptr; // a child, made with the first request
    // The scene of the last redraw, kept so that a redraw allocates nothing.
    std::unique_ptr<Scene> m_scene;
    // The net's dialog's entries chosen last, and the face pictures then.
    NetChoice m_netChoice;
    PrinterChoice m_printerChoice;
    PrintChoice m_printChoice; // the 3D print's entries chosen last
    std::vector<WindowPicture> m_netChoiceFaces;
};

} // namespace kaleido
