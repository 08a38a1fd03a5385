#include "core/Hypotenuse.h"

#include "support/SameBits.h"
#include "support/SweepStride.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace
{

// Recorded from glibc's hypot on x86-64; the same on every platform. Among
// them the lengths that are not the correctly rounded ones (the fourth and
// fifth: the correctly rounded ones end in ...6ad and ...595).
TEST(HypotenuseTest, GivesTheRecordedBitsAtEdgeOperands)
{
    const struct {
        double x, y, length;
    } cases[] = {
        {0x0p+0, 0x0p+0, 0x0p+0},
        {0x1.8p+1, 0x1p+2, 0x1.4p+2},
        {-0x1.8p+1, 0x1p+2, 0x1.4p+2},
        {0x1.139p+12, -0x1.c89p+12, 0x1.0aa369f4676acp+13},
        {0x1.06e3604596833p+11, 0x1.93a004c43a786p+11, 0x1.e1b0257a8d594p+11},
        {0x1.1ccf385ebc8ap+1023, 0x1.1ccf385ebc8ap+1023, 0x1.92c80954c51f5p+1023},
        {DBL_MAX, DBL_MAX, INFINITY},
        {0x1p-1074, 0x1p-1074, 0x1p-1074},
        {0x1p-1074, 0, 0x1p-1074},
        {0x1.56e1fc2f8f359p-997, 0x0.03739a252b281p-1022, 0x1.56e1fc2f8f359p-997},
        {1, 0x1p-60, 1},
        {0x1p+600, 0x1p+550, 0x1p+600},
        {-0x1.1f6p+12, 0x1.8p-3, 0x1.1f600004023a2p+12},
        {INFINITY, NAN, INFINITY},
        {NAN, -INFINITY, INFINITY},
    };
    for (const auto &c : cases) {
        EXPECT_PRED2(SameBits, Hypotenuse(c.x, c.y), c.length)
            << std::hexfloat << c.x << ", " << c.y;
        EXPECT_PRED2(SameBits, Hypotenuse(c.y, c.x), c.length)
            << std::hexfloat << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(Hypotenuse(NAN, 1)));
}

// Where the C library is glibc on x86-64, whose hypot Qt's raster engine
// calls there, the same bits as that hypot: whole and fractional pixel
// differences as the pen makes them, tiny and huge ones, and any doubles.
TEST(HypotenuseTest, GivesGlibcsBitsOnRandomOperands)
{
#if !(defined(__GLIBC__) && defined(__x86_64__))
    GTEST_SKIP() << "the yardstick is glibc's hypot on x86-64";
#endif
    std::mt19937_64 random(20261231);
    const auto fraction = [&] { return double(random() >> 11) * 0x1p-53; };
    const int count = 4000000 / kSweepStride;
    for (int k = 0; k < count; ++k) {
        double x = 0, y = 0;
        switch (k % 4) {
        case 0:
            x = double(int64_t(random() % 20000) - 10000);
            y = double(int64_t(random() % 20000) - 10000);
            break;
        case 1:
            x = (fraction() - 0.5) * 20000;
            y = (fraction() - 0.5) * 20000;
            break;
        case 2:
            x = std::ldexp(fraction(), int(random() % 2100) - 1075);
            y = std::ldexp(fraction(), int(random() % 2100) - 1075);
            break;
        default: {
            const uint64_t a = random(), b = random();
            std::memcpy(&x, &a, sizeof x);
            std::memcpy(&y, &b, sizeof y);
        }
        }
        const double expected = std::hypot(x, y);
        if (std::isnan(expected))
            ASSERT_TRUE(std::isnan(Hypotenuse(x, y)));
        else
            ASSERT_PRED2(SameBits, Hypotenuse(x, y), expected) << std::hexfloat << x << ", " << y;
    }
}

} // namespace
