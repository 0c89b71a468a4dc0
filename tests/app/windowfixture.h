#pragma once
// A shown, active main window, and what its redraws built.

#include "drawingpass.h"
#include "framepainter.h"
#include "kaleidomodel.h"
#include "paintbox.h"
#include "spinedit.h"
#include "ukaleido.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace kaleido {

// The settings one redraw built its model from.
struct Redraw {
    std::int32_t count;
    std::int32_t edgeLength;
    std::int32_t turnDegrees;
    friend bool operator==(const Redraw&, const Redraw&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Redraw& r) {
    return out << "{n=" << r.count << ", L=" << r.edgeLength << ", turn=" << r.turnDegrees << "}";
}

// The picture the drawing pass gives for these settings, made without the window.
inline QImage expectedPicture(std::int32_t count, std::int32_t elevation, std::int32_t edge,
                              std::int32_t turn, double scale, QSize size) {
    KaleidoModel model;
    kaleidober(model, count, edge, turn);
    Frame frame;
    Paintwmf(model, {elevation, scale, size.width(), size.height()}, frame);
    return paintFrame(frame);
}

class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(FramePainter painter = {})
        : window(std::make_unique<Tfkaleido>(std::move(painter))) {}

    void SetUp() override {
        QObject::connect(window.get(), &Tfkaleido::redrawn, window.get(), [this] {
            const double degrees = window->Model.TurnAngle * 180.0 / std::numbers::pi;
            redraws.push_back({window->Model.FaceCount / 4, window->Model.EdgeLength,
                               static_cast<std::int32_t>(std::lround(degrees))});
        });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
        redraws.clear();
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != window.get()) {
                w->close();
            }
        }
        window.reset();
        QApplication::processEvents();
    }

    // Puts the focus into `edit` with its text selected and types `text`.
    void typeInto(SpinEdit* edit, const QString& text) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // What the screen shows of the drawing surface, read from the window's
    // backing store without letting any event run first.
    QImage shownSurface() const {
        const QPoint origin = window->Paintbox1->mapTo(window.get(), QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), origin.x(), origin.y(), window->Paintbox1->width(),
                         window->Paintbox1->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<Tfkaleido> window;
    std::vector<Redraw> redraws;
};

// The window with a folder of its own to write into.
class FolderWindowTest : public WindowTest {
protected:
    using WindowTest::WindowTest;

    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    QString file(const char* name) const {
        return QDir(folder.path()).filePath(QLatin1String(name));
    }

    // Files of these names from an earlier save, each holding "earlier".
    static void writeEarlier(const QStringList& names) {
        for (const QString& name : names) {
            QFile old(name);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
    }

    // The folder holds these files alone, each as writeEarlier left it.
    void expectOnlyEarlier(const QStringList& names) const {
        EXPECT_EQ(QDir(folder.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .size(),
                  names.size());
        for (const QString& name : names) {
            QFile old(name);
            EXPECT_TRUE(old.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(old.readAll(), QByteArray("earlier"));
        }
    }

    QTemporaryDir folder;
};

// The rigid ring of eight tetrahedra shown.
class RigidEightTest : public FolderWindowTest {
protected:
    void SetUp() override {
        FolderWindowTest::SetUp();
        window->RigidAction->trigger();
        window->SpinEdit1->setText(QStringLiteral("8"));
    }
};

// A picture file, `picture`, in the folder.
class PictureFileTest : public FolderWindowTest {
protected:
    explicit PictureFileTest(QByteArray png) : m_png(std::move(png)) {}

    void SetUp() override {
        FolderWindowTest::SetUp();
        picture = file("sun.png");
        QFile out(picture);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(m_png);
    }

    QString picture;

private:
    QByteArray m_png;
};

} // namespace kaleido
