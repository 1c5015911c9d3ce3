#include "render/DropShadow.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace QuilmoCore;

// A blurred block spreads like a Gaussian of the asked deviation, keeps its mass and stays
// centred; that is what makes the shadow's size follow the mark's blur radius.
TEST(DropShadow, BlurSpreadsLikeTheAskedGaussian)
{
    for (const double sigma : {2.0, 4.8, 8.0}) {
        const int side = 121, stride = 128, c = side / 2;
        std::vector<unsigned char> alpha(std::size_t(stride) * side, 0);
        for (int y = c - 2; y <= c + 2; ++y)
            for (int x = c - 2; x <= c + 2; ++x)
                alpha[std::size_t(y) * stride + x] = 255;
        DropShadow::blurAlpha(alpha.data(), side, side, stride, sigma);
        double mass = 0, mx = 0, my = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const double a = alpha[std::size_t(y) * stride + x];
                mass += a, mx += a * x, my += a * y;
            }
        mx /= mass, my /= mass;
        double vx = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                vx += alpha[std::size_t(y) * stride + x] * (x - mx) * (x - mx);
        vx /= mass;
        EXPECT_NEAR(mass, 25 * 255, 25 * 255 * 0.06) << sigma;
        EXPECT_NEAR(mx, c, 0.6);
        EXPECT_NEAR(my, c, 0.6);
        // The 5-pixel block alone has a variance of 2; the blur adds sigma squared.
        EXPECT_NEAR(std::sqrt(vx - 2), sigma, sigma * 0.15) << sigma;
        // Nothing outside the buffer was written: the padding bytes stay zero.
        EXPECT_EQ(alpha[std::size_t(c) * stride + side], 0);
    }
}
