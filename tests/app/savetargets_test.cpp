// Where "Bild speichern …" and "Animation speichern …" save: the name's
// format, or else the chosen filter's, and the numbers of a PNG sequence.
#include "savetargets.h"

#include <gtest/gtest.h>

namespace kaleido {
namespace {

TEST(PictureTargetTest, TheNameOrElseTheFilterChoosesTheFormat) {
    // A known extension wins over the filter, in upper or lower case, and the path keeps its
    // spelling. Otherwise the filter's extension is appended, not swapped in: a.txt with SVG
    // becomes a.txt.svg. An extension without a picture format here, such as .gif, is treated like
    // an unknown one, and a dot in a folder's name is not an extension.
    const struct {
        const char* chosen;
        OutputFormat filter;
        const char* path;
        OutputFormat format;
    } cases[] = {
        {"a.png", OutputFormat::Svg, "a.png", OutputFormat::Png},
        {"a.SVG", OutputFormat::Png, "a.SVG", OutputFormat::Svg},
        {"a.json", OutputFormat::Obj, "a.json", OutputFormat::Json},
        {"a", OutputFormat::Obj, "a.obj", OutputFormat::Obj},
        {"a.txt", OutputFormat::Svg, "a.txt.svg", OutputFormat::Svg},
        {"a.gif", OutputFormat::Png, "a.gif.png", OutputFormat::Png},
        {"a.pdf", OutputFormat::Svg, "a.pdf.svg", OutputFormat::Svg},
        {"dir.x/a", OutputFormat::Json, "dir.x/a.json", OutputFormat::Json},
        {"a.glb", OutputFormat::Png, "a.glb", OutputFormat::Glb},
        {"a", OutputFormat::Glb, "a.glb", OutputFormat::Glb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const PictureTarget target = pictureTarget(QString::fromLatin1(c.chosen), c.filter);
        EXPECT_EQ(target.path, QString::fromLatin1(c.path));
        EXPECT_EQ(target.format, c.format);
    }
}

TEST(AnimationTargetTest, TheNameOrElseTheFilterChoosesGifGlbOrPngs) {
    // The same rule with other formats: GIF, GLB and PNG count as extensions, while OBJ and SVG
    // cannot hold an animation here, so a.obj becomes a.obj.png.
    const struct {
        const char* chosen;
        OutputFormat filter;
        const char* path;
        OutputFormat format;
    } cases[] = {
        {"a.gif", OutputFormat::Png, "a.gif", OutputFormat::Gif},
        {"a.GLB", OutputFormat::Gif, "a.GLB", OutputFormat::Glb},
        {"a.png", OutputFormat::Glb, "a.png", OutputFormat::Png},
        {"a", OutputFormat::Glb, "a.glb", OutputFormat::Glb},
        {"a", OutputFormat::Gif, "a.gif", OutputFormat::Gif},
        {"a.obj", OutputFormat::Png, "a.obj.png", OutputFormat::Png},
        {"a.svg", OutputFormat::Glb, "a.svg.glb", OutputFormat::Glb},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const PictureTarget target = animationTarget(QString::fromLatin1(c.chosen), c.filter);
        EXPECT_EQ(target.path, QString::fromLatin1(c.path));
        EXPECT_EQ(target.format, c.format);
    }
}

TEST(NumberedPatternTest, NumbersGoBeforeTheExtensionWideEnoughForEveryFrame) {
    // Numbers start at 0, so the last one sets the width: 360 frames end at 359 and need three
    // digits, 10000 end at 9999 and need four, 1001 end at 1000 and also need four. Two frames
    // still get three digits, the least used.
    EXPECT_EQ(numberedPattern(QStringLiteral("/t/turn.png"), 360), "/t/turn-%03d.png");
    EXPECT_EQ(numberedPattern(QStringLiteral("/t/turn.PNG"), 2), "/t/turn-%03d.png");
    EXPECT_EQ(numberedPattern(QStringLiteral("/t/turn"), 10000), "/t/turn-%04d.png");
    // The result is a printf pattern, so a percent sign in the name is doubled to come out as a
    // single one.
    EXPECT_EQ(numberedPattern(QStringLiteral("/t/100%.png"), 1001), "/t/100%%-%04d.png");
    EXPECT_EQ(framesPerTurn(true), 180);
    EXPECT_EQ(framesPerTurn(false), 360);
}

} // namespace
} // namespace kaleido
