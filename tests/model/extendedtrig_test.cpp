#include "extendedtrig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kaleido {
namespace {

struct TrigCase {
    const char* name;
    Extended x;
    Extended sine;
    Extended cosine;
};

// The same 80-bit values on every system, also where the x87 instructions
// lose digits: near multiples of pi the sine is pi minus the argument, and
// far out the argument must be reduced by pi to more than 64 bits.
const TrigCase Cases[] = {
    {"the double nearest pi", 0xc.90fdaa22168cp-2L, 0x8.d313198a2e03707p-56L, -1.0L},
    {"the extended value nearest pi", ExtendedPi, -0xe.ce675d1fc8f8cbbp-68L, -1.0L},
    {"the double nearest pi / 2", 0xc.90fdaa22168cp-3L, 1.0L, 0x8.d313198a2e03707p-57L},
    {"30 degrees", 0x8.60a91c16b9b3p-4L, 0x8.000000000000358p-4L, 0xd.db3d742c26551afp-4L},
    {"the largest elevation", 0x8.efa351176f56p+22L, 0xc.c7360718cd68968p-4L,
     -0x9.a108ca75c40262ep-4L},
    {"the smallest elevation", -0x8.efa351294e9c8p+22L, -0xc.9bb12a14fc306d5p-4L,
     -0x9.d9bfd8bc9a69b95p-4L},
    {"hinge 11 of 22", 0xc.f58597732740846p-2L, -0xc.8bd35e14da15f01p-7L, -0xf.ec46d1e89292cfp-4L},
};

bool sameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

TEST(ExtendedTrig, GivesTheSameBitsEverywhere) {
    for (const TrigCase& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameBits(extendedSin(c.x), c.sine)) << static_cast<double>(extendedSin(c.x));
        EXPECT_TRUE(sameBits(extendedCos(c.x), c.cosine)) << static_cast<double>(extendedCos(c.x));
    }
}

} // namespace
} // namespace kaleido
