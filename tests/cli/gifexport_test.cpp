/*
 * Exports turning GIFs through runExporter, decodes them with giflib and checks what a viewer
 * would see. The main path goes from run, which writes the file, to readGif, which loads it whole,
 * to playBack, which stacks the frames on one canvas and collects their control blocks. The played
 * frames are then compared with pictures painted straight from the same parsed arguments at the
 * angles turnAngles gives. A separate test looks at the frame rectangles instead of the pixels, to
 * see that unchanged borders aren't stored again.
 */
#include "exporter.h"
#include "framepainter.h"
#include "options.h"
#include "scene.h"
#include "turnsequence.h"

#include <gif_lib.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace kaleido {
namespace {

// Closing the file also frees the images and colour map giflib decoded, so pointers into them are
// valid only while the DecodedGif lives.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using DecodedGif = std::unique_ptr<GifFileType, GifCloser>;

// Gives null both when the file can't be opened and when a record in it can't be decoded; in the
// second case reset closes the handle. Callers assert the result before using it.
DecodedGif readGif(const std::string& path) {
    int error = 0;
    DecodedGif gif(DGifOpenFileName(path.c_str(), &error));
    if (gif && DGifSlurp(gif.get()) != GIF_OK) {
        gif.reset();
    }
    return gif;
}

// The loop count sits in the block after the application identifier, so neighbouring blocks are
// examined in pairs and the search stops one short of the end.
bool loopsForever(const SavedImage& first) {
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& id = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        if (id.Function == APPLICATION_EXT_FUNC_CODE && id.ByteCount == 11 &&
            std::memcmp(id.Bytes, "NETSCAPE2.0", 11) == 0) {
            // The data block holds a 1 followed by the count as two bytes, low byte first. A count
            // of 0 means repeat without end, so 1, 0, 0 is expected.
            return data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 &&
                   data.Bytes[2] == 0;
        }
    }
    return false;
}

// What a browser shows after each frame: every frame is drawn over the one
// before, its transparent pixels letting that one show through.
std::vector<QImage> playBack(GifFileType* gif, std::vector<GraphicsControlBlock>& controls) {
    // The canvas keeps palette indexes, which are never negative, so -1 can mark a pixel that no
    // frame has drawn yet.
    std::vector<int> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, -1);
    std::vector<QImage> shown;
    for (int f = 0; f < gif->ImageCount; ++f) {
        const SavedImage& image = gif->SavedImages[f];
        GraphicsControlBlock control{};
        // Without a transparent colour giflib reports -1 here, which no raster index equals, so
        // such a frame overwrites its whole rectangle.
        DGifSavedExtensionToGCB(gif, f, &control);
        controls.push_back(control);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index != control.TransparentColor) {
                    // A frame may cover just part of the screen, so its offset is added. On a 160
                    // wide canvas, pixel (2, 1) of a frame at left 10, top 5 lands at 6 * 160 + 12
                    // = 972.
                    canvas[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] = index;
                }
            }
        }
        QImage picture(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        picture.fill(Qt::magenta); // never painted: shows a pixel no frame covered
        for (int y = 0; y < gif->SHeight; ++y) {
            for (int x = 0; x < gif->SWidth; ++x) {
                const int index = canvas[static_cast<std::size_t>(y) * gif->SWidth + x];
                if (index >= 0) {
                    // Indexes are looked up in the global colour map, so playback relies on the
                    // frames having no map of their own.
                    const GifColorType& c = gif->SColorMap->Colors[index];
                    picture.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
                }
            }
        }
        shown.push_back(picture);
    }
    return shown;
}

int run(const std::vector<std::string>& args, std::string& errors) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = runExporter(views, out, err);
    errors = err.str();
    return status;
}

// The fields step, upwards and delay are expectations kept by hand and must agree with the
// settings, including the default step of 2. In the cases the delay is one centisecond per degree
// of step, but at least 2: step 25 gives 25, step 1 gives 2.
struct GifCase {
    const char* name;
    std::vector<std::string> settings; // besides --frames, --size and -o
    std::int32_t frames;
    std::int32_t step;
    bool upwards;
    int delay; // centiseconds
};

TEST(GifExport, PlaysBackEveryFrameAsThePngHasIt) {
    const GifCase cases[] = {
        {"default step: two ticks in 2 cs", {}, 5, 2, false, 2},
        {"one tick a frame is still shown for 2 cs", {"--step", "1"}, 4, 1, false, 2},
        {"big steps, backwards", {"--step", "25", "--reverse", "--turn", "350"}, 4, 25, true, 25},
        {"eight tetrahedra seen from the side, zoomed in",
         {"--count", "8", "--elevation", "10", "--zoom", "6", "--step", "7"},
         3,
         7,
         false,
         7},
        {"a frame that does not change", {"--step", "360"}, 3, 360, false, 360},
        {"nothing to draw", {"--count", "0"}, 2, 2, false, 2},
        {"one frame", {"--turn", "123"}, 1, 2, false, 2},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::int32_t width = 160;
    const std::int32_t height = 130;
    for (const GifCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath("turn.gif").toStdString();
        std::vector<std::string> args = c.settings;
        args.insert(args.end(), {"--frames", std::to_string(c.frames), "--size", "160x130",
                                 "--edge", "40", "--quiet", "-o", path});
        std::string errors;
        ASSERT_EQ(run(args, errors), ExitOk) << errors;
        EXPECT_EQ(errors, "");

        const DecodedGif gif = readGif(path);
        ASSERT_TRUE(gif);
        ASSERT_EQ(gif->ImageCount, c.frames);
        EXPECT_EQ(gif->SWidth, width);
        EXPECT_EQ(gif->SHeight, height);
        EXPECT_TRUE(loopsForever(gif->SavedImages[0]));

        std::vector<GraphicsControlBlock> controls;
        const std::vector<QImage> shown = playBack(gif.get(), controls);
        ExportSettings settings;
        const std::vector<std::string_view> views(args.begin(), args.end());
        // Parsing the same arguments again gives the expected pictures the case's own options as
        // well as the shared --edge 40.
        settings = parseExportArguments(views).request->settings;
        const auto angles = turnAngles(settings.turn, c.frames, c.step, c.upwards);
        for (std::int32_t k = 0; k < c.frames; ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << k << " at " << angles[k] << " degrees");
            EXPECT_EQ(controls[k].DelayTime, c.delay);
            // playBack never clears its canvas between frames, which is right only if the frames
            // ask to be left in place.
            EXPECT_EQ(controls[k].DisposalMode, DISPOSE_DO_NOT);
            settings.turn = angles[k];
            auto scene = std::make_unique<Scene>();
            composeScene(settings, *scene);
            EXPECT_TRUE(shown[k] == paintFrame(scene->frame));
        }
    }
}

TEST(GifExport, StoresOnlyWhatChanged) {
    const QTemporaryDir dir;
    const std::string path = dir.filePath("turn.gif").toStdString();
    std::string errors;
    // Zoomed out, the ring leaves a white border that never changes.
    ASSERT_EQ(
        run({"--frames", "3", "--size", "400x340", "--zoom", "-9", "--quiet", "-o", path}, errors),
        ExitOk)
        << errors;
    const DecodedGif gif = readGif(path);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 3);
    const GifImageDesc& first = gif->SavedImages[0].ImageDesc;
    // The first frame has to fill the screen, 136000 pixels, because the later ones only patch it.
    EXPECT_EQ(first.Width * first.Height, 400 * 340);
    for (int f = 1; f < 3; ++f) {
        const GifImageDesc& d = gif->SavedImages[f].ImageDesc;
        // All four comparisons are strict, so a later frame's rectangle must stay at least one
        // pixel away from every side of the picture.
        EXPECT_GT(d.Left, 0) << "frame " << f;
        EXPECT_GT(d.Top, 0) << "frame " << f;
        EXPECT_LT(d.Left + d.Width, 400) << "frame " << f;
        EXPECT_LT(d.Top + d.Height, 340) << "frame " << f;
    }
}

} // namespace
} // namespace kaleido
