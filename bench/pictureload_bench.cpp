// A large photo on the faces: a 6000x6000 JPEG (and a 6000x6000 PNG) made
// here, read for the exporter's 793x669 picture, each in a process of its
// own held to one core, with the time and the peak memory of that process;
// then the whole exporter with and without the picture beside it.
//
//   taskset -c N pictureload_bench EXPORTER   (Linux only: it forks, pins
//                                              to core N and measures)
#include "pictureload.h"
#include "scenepictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kaleido {
namespace {

constexpr int Side = 6000;

unsigned char channel(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Smooth ground and fine ripples, as a photo has: row y of the picture.
void photoRow(int y, unsigned char* rgb) {
    for (int x = 0; x < Side; ++x) {
        const double ripple = 30 * std::sin(x * 0.031) * std::cos(y * 0.027);
        rgb[3 * x] = channel(255.0 * x / Side + ripple);
        rgb[3 * x + 1] = channel(255.0 * y / Side);
        rgb[3 * x + 2] = channel(128 - ripple);
    }
}

bool writeJpeg(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = Side;
    info.image_height = Side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(Side) * 3);
    while (info.next_scanline < info.image_height) {
        photoRow(static_cast<int>(info.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

bool writePng(const std::string& path) {
    QImage image(Side, Side, QImage::Format_RGB888);
    for (int y = 0; y < Side; ++y) {
        photoRow(y, image.scanLine(y));
    }
    QImageWriter writer(QString::fromStdString(path), "png");
    writer.setCompression(1);
    return writer.write(image);
}

// The first core it may run on: `taskset -c N` chooses it.
void pinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int core = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        while (core < CPU_SETSIZE - 1 && !CPU_ISSET(core, &allowed)) {
            ++core;
        }
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
}

struct Measured {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs `child` in a process of its own, pinned to one core.
template <typename Child> Measured measure(Child child) {
    // What is buffered would be printed again by the child.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        pinToOneCore();
        _exit(child());
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The reading alone, for the box the exporter's default picture gives it.
int loadOnly(const std::string& path) {
    ExportSettings settings;
    settings.pictures = {{path, 0}};
    const std::vector<PictureBox> boxes = pictureBoxes(settings, imagePixelsPerUnit(settings));
    const LoadedPicture loaded = loadPicture(path, boxes.front());
    if (loaded.failure) {
        return 1;
    }
    std::printf("    read as %dx%d\n", loaded.image.width(), loaded.image.height());
    std::fflush(stdout);
    return 0;
}

int exportWith(const char* exporter, const std::vector<std::string>& extra,
               const std::string& out) {
    std::vector<std::string> args{exporter, "-q", "--threads", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-o", out});
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    execv(exporter, argv.data());
    return 127;
}

void report(const char* what, const Measured& m) {
    std::printf("  %-34s %6.3f s  peak %6.1f MiB%s\n", what, m.seconds,
                static_cast<double>(m.peakKiB) / 1024.0, m.status == 0 ? "" : "  (FAILED)");
}

} // namespace
} // namespace kaleido

int main(int argc, char* argv[]) {
    using namespace kaleido;
    if (argc < 2) {
        std::fprintf(stderr, "usage: pictureload_bench EXPORTER\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string jpeg = dir.filePath("photo.jpg").toStdString();
    const std::string png = dir.filePath("photo.png").toStdString();
    if (!writeJpeg(jpeg) || !writePng(png)) {
        std::fprintf(stderr, "pictureload_bench: cannot write the photos\n");
        return 1;
    }
    const std::string out = dir.filePath("ring.png").toStdString();
    std::printf("A %dx%d photo for the exporter's 793x669 picture, one core each:\n", Side, Side);
    report("JPEG read", measure([&] { return loadOnly(jpeg); }));
    report("PNG read", measure([&] { return loadOnly(png); }));
    const char* exporter = argv[1];
    report("exporter, no picture", measure([&] { return exportWith(exporter, {}, out); }));
    report("exporter, the JPEG", measure([&] {
               return exportWith(exporter, {"--picture", jpeg}, out);
           }));
    report("exporter, the PNG", measure([&] {
               return exportWith(exporter, {"--picture", png}, out);
           }));
    return 0;
}
