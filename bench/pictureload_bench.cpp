// A large photo on the faces: a 6000x6000 JPEG, a 6000x6000 PNG and a
// 6000x6000 16-bit PNG (some 186 MB, its low bytes noise) made here, read
// for the exporter's 793x669 picture, each in a process of its own held to
// one core, with the time and the peak memory of that process; then the
// whole exporter with and without each picture beside it, and with a
// progressive JPEG that claims 16384x16384 and ends early.
//
//   taskset -c N,M pictureload_bench EXPORTER [DIR]
//       (Linux only: it forks, pins each run to core N, the last but one to
//       the cores it is given, and measures; the pictures are made in DIR
//       and kept there when it is given, to be timed by hand)
#include "pictureload.h"
#include "scenepictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Rows of 16-bit RGB through libpng: the photo in the high bytes, noise
// that no deflate can shrink in the low ones and the lowest bits of the high.
bool writeDeepPng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, Side, Side, 16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(Side) * 3);
    std::vector<unsigned char> row(static_cast<std::size_t>(Side) * 6);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < Side; ++y) {
        photoRow(y, rgb.data());
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            row[2 * i] = static_cast<unsigned char>(rgb[i] ^ ((noise >> 8) & 7));
            row[2 * i + 1] = static_cast<unsigned char>(noise);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// A small progressive JPEG whose frame header is made to claim
// 16384x16384, cut off after its first scan has begun: what a decoder that
// trusts the header pays for before it finds the end.
bool writeJpegBomb(const std::string& path) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 64;
    info.image_height = 64;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Every component at full size, as a camera's finest setting stores it.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(64 * 3, 128);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    const unsigned char frame[2] = {0xFF, 0xC2};
    const unsigned char scanStart[2] = {0xFF, 0xDA};
    const auto at = std::search(bytes.begin(), bytes.end(), frame, frame + 2);
    const auto scan = std::search(at, bytes.end(), scanStart, scanStart + 2);
    if (at == bytes.end() || scan == bytes.end()) {
        return false;
    }
    const std::size_t f = static_cast<std::size_t>(at - bytes.begin());
    bytes[f + 5] = bytes[f + 7] = 0x40; // 16384 = 0x4000
    bytes[f + 6] = bytes[f + 8] = 0x00;
    bytes.resize(static_cast<std::size_t>(scan - bytes.begin()) + 20);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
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

// Runs `child` in a process of its own, pinned to one core unless `pin` is false.
template <typename Child> Measured measure(Child child, bool pin = true) {
    // What is buffered would be printed again by the child.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (pin) {
            pinToOneCore();
        }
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

void report(const char* what, const Measured& m, int expected = 0) {
    std::printf("  %-38s %6.3f s  peak %6.1f MiB%s\n", what, m.seconds,
                static_cast<double>(m.peakKiB) / 1024.0, m.status == expected ? "" : "  (FAILED)");
}

} // namespace
} // namespace kaleido

int main(int argc, char* argv[]) {
    using namespace kaleido;
    if (argc < 2) {
        std::fprintf(stderr, "usage: pictureload_bench EXPORTER [DIR]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QDir dir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    const std::string jpeg = dir.filePath("photo.jpg").toStdString();
    const std::string png = dir.filePath("photo.png").toStdString();
    const std::string deep = dir.filePath("deep.png").toStdString();
    const std::string bomb = dir.filePath("bomb.jpg").toStdString();
    if (!writeJpeg(jpeg) || !writePng(png) || !writeDeepPng(deep) || !writeJpegBomb(bomb)) {
        std::fprintf(stderr, "pictureload_bench: cannot write the photos\n");
        return 1;
    }
    const std::string out = dir.filePath("ring.png").toStdString();
    std::printf("A %dx%d photo for the exporter's 793x669 picture, one core each:\n", Side, Side);
    for (const std::string* file : {&jpeg, &png, &deep, &bomb}) {
        std::printf("  %-38s %9.1f MB\n",
                    QFileInfo(QString::fromStdString(*file)).fileName().toUtf8().constData(),
                    static_cast<double>(QFileInfo(QString::fromStdString(*file)).size()) / 1e6);
    }
    report("JPEG read", measure([&] { return loadOnly(jpeg); }));
    report("PNG read", measure([&] { return loadOnly(png); }));
    report("16-bit PNG read", measure([&] { return loadOnly(deep); }));
    const char* exporter = argv[1];
    report("exporter, no picture", measure([&] { return exportWith(exporter, {}, out); }));
    report("exporter, the JPEG", measure([&] {
               return exportWith(exporter, {"--picture", jpeg}, out);
           }));
    report("exporter, the PNG", measure([&] {
               return exportWith(exporter, {"--picture", png}, out);
           }));
    report("exporter, the 16-bit PNG", measure([&] {
               return exportWith(exporter, {"--picture", deep}, out);
           }));
    // Its rows shrunk on a second core while libpng decodes the next.
    report("exporter, the 16-bit PNG, all cores",
           measure(
               [&] {
                   return exportWith(exporter, {"--picture", deep}, out);
               },
               false));
    // Refused: status 1.
    report("exporter, the JPEG bomb", measure([&] {
               return exportWith(exporter, {"--picture", bomb}, out);
           }),
           1);
    return 0;
}
