// Draws the program's two pictures so that neither is made by hand: the sky plot background
// (155x155, 16 colours: the earth from above on a starry field, with the zenith cross and the
// elevation rings) and the application icon (32x32 and 16x16, 256 colours).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

enum SkyColour : uint8_t { kBlack, kWhite, kSea, kDeepSea, kLand, kHighLand, kDimStar, kCount };

constexpr Rgb kSkyPalette[kCount] = {
    {0, 0, 0},     {255, 255, 255}, {128, 192, 255}, {96, 160, 240},
    {64, 168, 72}, {40, 128, 48},   {150, 150, 170},
};

constexpr int kSkySize = 155;
constexpr int kCentre = 77;
constexpr int kRings[] = {26, 44, 63};
constexpr int kEarthRadius = 63;

// A deterministic pseudo-random sequence, so the pictures are the same on every run.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

private:
    uint32_t state;
};

// Smooth height over the disc: a few overlapping waves give coast-like outlines.
double LandHeight(double x, double y) {
    return std::sin(x * 0.11 + 0.7) * std::cos(y * 0.09 - 0.4) +
           0.6 * std::sin((x + y) * 0.17 + 1.9) + 0.4 * std::cos((x - 2 * y) * 0.13 + 0.3);
}

class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height), pixels(width * height, 0) {}

    void Set(int x, int y, uint8_t colour) {
        if (x >= 0 && x < width && y >= 0 && y < height) {
            pixels[y * width + x] = colour;
        }
    }
    uint8_t At(int x, int y) const { return pixels[y * width + x]; }

    // A one-pixel ring through every pixel whose distance from the centre rounds to radius.
    void Ring(int cx, int cy, double radius, uint8_t colour) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (std::fabs(d - radius) < 0.5) {
                    Set(x, y, colour);
                }
            }
        }
    }

    const int width;
    const int height;

private:
    std::vector<uint8_t> pixels;
};

Canvas DrawSky() {
    Canvas sky(kSkySize, kSkySize);
    Lcg random(20240607u);
    for (int star = 0; star < 90; ++star) {
        const int x = static_cast<int>(random.Next() % kSkySize);
        const int y = static_cast<int>(random.Next() % kSkySize);
        sky.Set(x, y, random.Next() % 3 == 0 ? kWhite : kDimStar);
    }
    for (int y = 0; y < kSkySize; ++y) {
        for (int x = 0; x < kSkySize; ++x) {
            const double d = std::hypot(x - kCentre, y - kCentre);
            if (d > kEarthRadius) {
                continue;
            }
            const double h = LandHeight(x, y);
            uint8_t colour = h > 0.9 ? kHighLand : h > 0.35 ? kLand : kSea;
            // The sea darkens toward the limb, which makes the disc read as a sphere.
            if (colour == kSea && d > kEarthRadius - 9) {
                colour = kDeepSea;
            }
            sky.Set(x, y, colour);
        }
    }
    for (int i = 0; i < kSkySize; ++i) {
        sky.Set(i, kCentre, kWhite);
        sky.Set(kCentre, i, kWhite);
    }
    for (int radius : kRings) {
        sky.Ring(kCentre, kCentre, radius, kWhite);
    }
    return sky;
}

void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

int RowBytes(int width, int bitsPerPixel) {
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// BITMAPINFOHEADER, palette and bottom-up pixel rows; icons add an AND mask and double height.
std::string DibImage(const Canvas& canvas, const Rgb* palette, int paletteSize, int bitsPerPixel,
                     bool withMask) {
    const int colourRow = RowBytes(canvas.width, bitsPerPixel);
    const int maskRow = RowBytes(canvas.width, 1);
    std::string out;
    Put32(out, 40);
    Put32(out, canvas.width);
    Put32(out, withMask ? canvas.height * 2 : canvas.height);
    Put16(out, 1);
    Put16(out, bitsPerPixel);
    Put32(out, 0);
    Put32(out, colourRow * canvas.height + (withMask ? maskRow * canvas.height : 0));
    Put32(out, 2835);
    Put32(out, 2835);
    // The full colour table, unused entries black: 16 colours for the bitmap, 256 for the icon.
    Put32(out, 0);
    Put32(out, 0);
    for (int i = 0; i < (1 << bitsPerPixel); ++i) {
        const Rgb c = i < paletteSize ? palette[i] : Rgb{0, 0, 0};
        out += static_cast<char>(c.b);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.r);
        out += '\0';
    }
    for (int y = canvas.height - 1; y >= 0; --y) {
        std::string row(colourRow, '\0');
        for (int x = 0; x < canvas.width; ++x) {
            const uint8_t c = canvas.At(x, y);
            if (bitsPerPixel == 4) {
                row[x / 2] |= static_cast<char>(x % 2 == 0 ? c << 4 : c);
            } else {
                row[x] = static_cast<char>(c);
            }
        }
        out += row;
    }
    if (withMask) {
        // Transparent where the colour index is 0, outside the drawn disc.
        for (int y = canvas.height - 1; y >= 0; --y) {
            std::string row(maskRow, '\0');
            for (int x = 0; x < canvas.width; ++x) {
                if (canvas.At(x, y) == 0) {
                    row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
                }
            }
            out += row;
        }
    }
    return out;
}

std::string BmpFile(const Canvas& canvas) {
    const std::string dib = DibImage(canvas, kSkyPalette, kCount, 4, false);
    std::string out = "BM";
    const uint32_t headerSize = 14 + 40 + 4 * 16;
    Put32(out, static_cast<uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, headerSize);
    return out + dib;
}

// The icon is the sky plot in small: the earth disc, its cross and rim, on a clear ground.
enum IconColour : uint8_t { kClear, kIconRim, kIconSea, kIconLand, kIconCross, kIconCount };
constexpr Rgb kIconPalette[kIconCount] = {
    {0, 0, 0}, {20, 40, 90}, {128, 192, 255}, {64, 168, 72}, {255, 255, 255}};

Canvas DrawIcon(int size) {
    Canvas icon(size, size);
    const double centre = (size - 1) / 2.0;
    const double radius = size / 2.0 - 0.5;
    const double scale = 2.0 * kEarthRadius / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            if (d > radius) {
                continue;
            }
            uint8_t colour = kIconSea;
            if (d > radius - 1.5) {
                colour = kIconRim;
            } else if (std::fabs(x - centre) < 0.6 || std::fabs(y - centre) < 0.6) {
                colour = kIconCross;
            } else if (LandHeight(kCentre + (x - centre) * scale, kCentre + (y - centre) * scale) >
                       0.35) {
                colour = kIconLand;
            }
            icon.Set(x, y, colour);
        }
    }
    return icon;
}

std::string IcoFile() {
    const Canvas images[] = {DrawIcon(32), DrawIcon(16)};
    std::string body[2];
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 2);
    uint32_t offset = 6 + 16 * 2;
    for (int i = 0; i < 2; ++i) {
        body[i] = DibImage(images[i], kIconPalette, kIconCount, 8, true);
        out += static_cast<char>(images[i].width);
        out += static_cast<char>(images[i].height);
        out += '\0'; // 256 colours
        out += '\0';
        Put16(out, 1);
        Put16(out, 8);
        Put32(out, static_cast<uint32_t>(body[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(body[i].size());
    }
    return out + body[0] + body[1];
}

bool WriteFile(const std::string& path, const std::string& data) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteFile(folder + "/sky.bmp", BmpFile(DrawSky())) ||
        !WriteFile(folder + "/stellwen.ico", IcoFile())) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
