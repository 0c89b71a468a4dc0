// The size a picture is read at, made smaller when its result would not
// fit what is left of the budget for reading it.
#include "picturememory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kaleido {
namespace {

TEST(PictureMemory, TheResultIsMadeSmallerToFitWhatIsLeft) {
    constexpr std::int64_t MiB = std::int64_t{1} << 20;
    struct Case {
        PictureSize size;
        std::int64_t bytes;
        int copies;
    };
    const std::vector<Case> table{
        {{16384, 16384}, 190 * MiB, 1},     {{16384, 16384}, 190 * MiB, 2}, {{16384, 3}, 100000, 1},
        {{1000, 1000}, 4 * 1000 * 1000, 1}, {{7000, 5000}, 100 * MiB, 2},   {{5, 5}, 0, 1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height << " in " << c.bytes
                                        << " x" << c.copies);
        const PictureSize fitted = withinBytes(c.size, c.bytes, c.copies);
        const std::int64_t need = std::int64_t{fitted.width} * fitted.height * 4 * c.copies;
        EXPECT_GE(fitted.width, 1);
        EXPECT_GE(fitted.height, 1);
        EXPECT_LE(fitted.width, c.size.width);
        EXPECT_LE(fitted.height, c.size.height);
        if (fitted.width > 1 || fitted.height > 1) {
            EXPECT_LE(need, c.bytes);
            // As large as the bytes allow, the aspect kept to a pixel or two.
            EXPECT_GT(need, c.bytes * 9 / 10);
            EXPECT_NEAR(static_cast<double>(fitted.width) / fitted.height,
                        static_cast<double>(c.size.width) / c.size.height,
                        2.0 / std::min(fitted.width, fitted.height) *
                            (static_cast<double>(c.size.width) / c.size.height));
        }
    }
    EXPECT_EQ(withinBytes({300, 200}, 300 * 200 * 4, 1), (PictureSize{300, 200}));
}

} // namespace
} // namespace kaleido
