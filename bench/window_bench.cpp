// Runs the real window's animation for a few seconds on Qt's offscreen
// platform and reports how many ticks a second it made and the longest gap
// between two redraws. The timer asks for 100 ticks a second; every
// shortfall is time the redraw or the machine took from it.
//
//   window_bench [--seconds S] [--size WxH] [--scale S] [--pictures N] [--zooms N]
//
// --scale sets the zoom (model units per pixel; 0.2 fills a 3840x2160
// surface as the start fills the window) instead of the window's own.
// --pictures lays N (1 to 4) photograph-sized pictures onto the faces, a
// quarter turn apart. --zooms first times N clicks of "Zoom in" and "Zoom
// out" each on the window's thread: placed there at once, as a click did
// when the window's loop does not run, and inside the loop, where a click
// draws with the last textures and the exact ones are made aside.
#include "offscreen.h"
#include "paintbox.h"
#include "picturerows.h"
#include "ukaleido.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int SettingsPanelWidth = 201;
constexpr double LongGapMs = 20.0;

struct Options {
    double seconds = 5.0;
    int width = 793;
    int height = 669;
    int pictures = 0;
    int zooms = 0;
    double scale = 0.0; // the window's own
};

constexpr int MaxPictures = 4;

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") {
            options.seconds = std::atof(argv[i + 1]);
        } else if (name == "--pictures") {
            options.pictures = std::atoi(argv[i + 1]);
        } else if (name == "--zooms") {
            options.zooms = std::atoi(argv[i + 1]);
        } else if (name == "--scale") {
            options.scale = std::atof(argv[i + 1]);
        } else if (name != "--size" ||
                   std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) != 2) {
            return false;
        }
    }
    return argc % 2 == 1 && options.seconds > 0 && options.width > 0 && options.height > 0 &&
           options.pictures >= 0 && options.pictures <= MaxPictures && options.zooms >= 0 &&
           options.scale >= 0;
}

// Notes when each tick of the animation timer starts.
class TickWatch : public QObject {
public:
    explicit TickWatch(const QElapsedTimer& clock) : clock_(clock) {}
    qint64 lastTickNs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            lastTickNs = clock_.nsecsElapsed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& clock_;
};

// Smooth waves with grain, like a photograph, 1024x768.
QImage photographSized(int seed) {
    QImage picture(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            line[x] = qRgb((x + seed * 40) & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
    }
    return picture;
}

bool choosePictures(kaleido::Tfkaleido& window, int count, const QTemporaryDir& folder) {
    std::vector<kaleido::WindowPicture> chosen;
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(i));
        if (!photographSized(i).save(path)) {
            return false;
        }
        chosen.push_back({path, 90 * i});
    }
    return count == 0 || window.setFacePictures(chosen);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[k];
}

// Milliseconds on the window's thread for each click, alternately in and
// out; inside the loop each waits for its placement outside the timing.
std::vector<double> zoomClicks(kaleido::Tfkaleido& window, int clicks, bool inLoop) {
    std::vector<double> ms;
    const auto click = [&](int i) {
        QElapsedTimer timer;
        timer.start();
        (i % 2 == 0 ? window.Button1 : window.Button3)->click();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        window.finishPicturePlacement();
    };
    for (int i = 0; i < 2 * clicks; ++i) {
        if (!inLoop) {
            click(i);
            continue;
        }
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            click(i);
            loop.quit();
        });
        loop.exec();
    }
    return ms;
}

void reportZooms(kaleido::Tfkaleido& window, const Options& options) {
    const std::vector<double> atOnce = zoomClicks(window, options.zooms, false);
    const std::vector<double> aside = zoomClicks(window, options.zooms, true);
    double loads[3] = {0, 0, 0};
    getloadavg(loads, 3);
    std::printf("Zoom clicks, %dx%d, %d picture%s, %zu clicks (load average %.2f):\n",
                options.width, options.height, options.pictures, options.pictures == 1 ? "" : "s",
                atOnce.size(), loads[0]);
    std::printf("  placed at once        median %8.2f ms, longest %8.2f ms\n",
                percentile(atOnce, 0.5), percentile(atOnce, 1.0));
    std::printf("  placed aside          median %8.2f ms, longest %8.2f ms\n",
                percentile(aside, 0.5), percentile(aside, 1.0));
}

} // namespace

int main(int argc, char** argv) {
    kaleido::drawOffscreen(KALEIDO_OFFSCREEN_SCREEN);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: window_bench [--seconds S] [--size WxH] [--scale S] [--pictures N] "
                     "[--zooms N]\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    kaleido::Tfkaleido window;
    window.resize(options.width + SettingsPanelWidth, options.height);
    window.show();
    QApplication::processEvents();
    if (window.Paintbox1->size() != QSize(options.width, options.height)) {
        std::fprintf(stderr, "window_bench: the drawing surface is %dx%d, not %dx%d\n",
                     window.Paintbox1->width(), window.Paintbox1->height(), options.width,
                     options.height);
        return 1;
    }

    if (options.scale > 0) {
        window.Scale = options.scale;
    }
    const QTemporaryDir folder;
    if (!choosePictures(window, options.pictures, folder)) {
        std::fprintf(stderr, "window_bench: the pictures could not be laid on\n");
        return 1;
    }

    if (options.zooms > 0) {
        reportZooms(window, options);
    }

    QElapsedTimer clock;
    clock.start();
    TickWatch watch(clock);
    window.Timer1->installEventFilter(&watch);
    std::vector<qint64> redrawNs;
    std::vector<double> tickMs; // from the timer event to the end of its redraw
    redrawNs.reserve(static_cast<std::size_t>(options.seconds * 200));
    QObject::connect(&window, &kaleido::Tfkaleido::redrawn, [&] {
        const qint64 now = clock.nsecsElapsed();
        redrawNs.push_back(now);
        if (watch.lastTickNs >= 0) {
            tickMs.push_back(static_cast<double>(now - watch.lastTickNs) / 1e6);
            watch.lastTickNs = -1;
        }
    });

    const qint64 startNs = clock.nsecsElapsed();
    window.D29C();
    QTimer::singleShot(static_cast<int>(options.seconds * 1000), Qt::PreciseTimer, &application,
                       &QApplication::quit);
    QApplication::exec();
    const double elapsedS = static_cast<double>(clock.nsecsElapsed() - startNs) / 1e9;
    window.D29C();

    std::vector<double> gapsMs;
    qint64 previous = startNs;
    for (const qint64 t : redrawNs) {
        gapsMs.push_back(static_cast<double>(t - previous) / 1e6);
        previous = t;
    }
    const double longestGap =
        gapsMs.empty() ? 0.0 : *std::max_element(gapsMs.begin(), gapsMs.end());
    const auto longGaps =
        std::count_if(gapsMs.begin(), gapsMs.end(), [](double g) { return g > LongGapMs; });
    double loads[3] = {0, 0, 0};
    getloadavg(loads, 3);

    std::printf("Animation of the window, %dx%d, scale %g, %d picture%s, %.1f s (load average "
                "%.2f):\n",
                options.width, options.height, window.Scale, options.pictures,
                options.pictures == 1 ? "" : "s", elapsedS, loads[0]);
    std::printf("  ticks                 %8zu\n", redrawNs.size());
    std::printf("  ticks per second      %8.1f\n", static_cast<double>(redrawNs.size()) / elapsedS);
    std::printf("  longest gap           %8.2f ms\n", longestGap);
    std::printf("  gaps over %2.0f ms       %8td\n", LongGapMs, longGaps);
    std::printf("  gap, 99th percentile  %8.2f ms\n", percentile(gapsMs, 0.99));
    std::printf("  tick, median          %8.3f ms\n", percentile(tickMs, 0.5));
    std::printf("  tick, longest         %8.3f ms\n",
                tickMs.empty() ? 0.0 : *std::max_element(tickMs.begin(), tickMs.end()));
    return 0;
}
