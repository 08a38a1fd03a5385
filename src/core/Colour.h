#pragma once
// The one colour type, from the scene down to the pixels of the image, and the
// one place that knows how the image keeps a pixel.

#include <cstdint>

struct Colour {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Colour &) const = default;
};

// A pixel of the image is three bytes, blue first, then green, then red: the
// byte order of a 24-bit Windows-style bitmap, and of a 32-bit RGB pixel
// without its fourth byte on a little-endian machine.
inline constexpr int kBytesPerPixel = 3;

inline void StorePixel(uint8_t *pixel, Colour colour)
{
    pixel[0] = colour.B;
    pixel[1] = colour.G;
    pixel[2] = colour.R;
}

inline Colour LoadPixel(const uint8_t *pixel)
{
    return {pixel[2], pixel[1], pixel[0]};
}
