// The format table: each row found by its extension in any case and by its
// format, and the writers its kind promises.
#include "formattable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kaleido {
namespace {

TEST(FormatTable, EachRowIsFoundAndHasTheWritersItsKindPromises) {
    for (const FormatFacts& row : formatTable()) {
        std::string upper(row.extension);
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        SCOPED_TRACE(upper);
        EXPECT_EQ(&formatFacts(row.format), &row);
        EXPECT_EQ(formatForPath("dir.x/ring." + std::string(row.extension)), row.format);
        EXPECT_EQ(formatForPath("RING." + upper), row.format);
        EXPECT_EQ(row.scene != nullptr, row.kind == FormatKind::Picture);
        EXPECT_EQ(row.net == nullptr, row.netFailure.empty());
        EXPECT_EQ(row.kind == FormatKind::NetOnly, row.net != nullptr && row.scene == nullptr);
        // Only a picture's writers grow with the surface.
        EXPECT_EQ(row.pixels, row.frameBytesPerPixel > 0);
        // "Bild speichern …" offers the pictures and the ring in 3D.
        const bool onePose = row.kind == FormatKind::Picture || row.kind == FormatKind::Motion;
        EXPECT_FALSE(row.dialogFilter != nullptr && !onePose);
    }
    EXPECT_EQ(formatForPath("-"), OutputFormat::Json);
    EXPECT_EQ(formatForPath("ring.png/raw"), std::nullopt);
    EXPECT_EQ(formatForPath("ring.bmp"), std::nullopt);
}

} // namespace
} // namespace kaleido
