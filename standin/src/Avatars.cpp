/*
 * Builds PNG avatars by hand, with no image library. avatarPath hashes a sender name with SHA-1
 * and keeps the first twelve hex digits as the file name. avatarPng hashes its key again to pick a
 * background colour from the palette. It then supersamples each of the 64 by 64 pixels against a
 * disc and a figure. The raw scanlines are deflated and wrapped in IHDR, IDAT and IEND chunks,
 * each closed by a CRC-32.
 */
#include "Avatars.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QtEndian>
#include <array>
#include <cstdint>

namespace demo {

namespace {

constexpr int side = 64;
constexpr int samples = 4; // per axis, for smooth edges

// This is a table-driven CRC-32 as PNG chunks require. The 256-entry table is built once by the
// static lambda on the first call. The running value starts at all ones and is inverted at the
// end.
uint32_t crc32(const QByteArray& data)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (char b : data)
        c = table[(c ^ static_cast<uint8_t>(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// PNG stores lengths and dimensions big-endian, whatever the host byte order.
void appendBigEndian(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The length covers only data, while the CRC covers the four type bytes plus data. type must point
// to at least four bytes, because exactly four are read.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// Points exactly on the boundary count as inside, and rx and ry must not be zero.
bool inEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

struct Rgb {
    uint8_t r, g, b;
};

// The project colours, so avatars fit the rest of the app.
const Rgb palette[] = {{0x3b, 0x82, 0xf6}, {0x8b, 0x5c, 0xf6}, {0x10, 0xb9, 0x81}, {0xf5, 0x9e, 0x0b},
                       {0xec, 0x48, 0x99}, {0x64, 0x74, 0x8b}, {0xef, 0x44, 0x44}, {0x4f, 0x46, 0xe5}};

} // namespace

std::string avatarPath(const std::string& name)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1);
    // The name contributes only hex digits from the first six hash bytes, whatever characters it
    // contains.
    return "/avatars/" + hash.toHex().left(12).toStdString() + ".png";
}

std::string avatarPng(const std::string& key)
{
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1);
    // The first hash byte is taken modulo the eight palette entries, so a byte of 19 picks index
    // 3.
    const Rgb bg = palette[static_cast<uint8_t>(hash.at(0)) % (sizeof palette / sizeof palette[0])];

    // A head and shoulders in white on a coloured disc, transparent outside the disc.
    QByteArray raw;
    // Each of the 64 rows is one filter byte plus 64 four-byte pixels, so 64 × 257 = 16448 bytes.
    raw.reserve(side * (1 + side * 4));
    for (int y = 0; y < side; ++y) {
        raw.append('\0'); // filter type: none
        for (int x = 0; x < side; ++x) {
            int disc = 0, figure = 0;
            // There are sixteen sample points per pixel. disc counts those inside the outer disc,
            // and figure counts those also inside the head or shoulders, so figure never exceeds
            // disc.
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    if (!inEllipse(px, py, 32, 32, 32, 32))
                        continue;
                    ++disc;
                    // The shoulder ellipse reaches below the image and is clipped only by the disc
                    // test above.
                    if (inEllipse(px, py, 32, 25, 11, 11) || inEllipse(px, py, 32, 60, 21, 17))
                        ++figure;
                }
            }
            const int n = samples * samples;
            // Colour averages background and white over in-disc samples only, because alpha
            // carries coverage separately. For example, with disc 16, figure 4 and c 100, the
            // result is (100*12+255*4)/16 = 138.
            const auto mix = [&](uint8_t c) {
                return static_cast<char>(disc == 0 ? 0 : (c * (disc - figure) + 255 * figure) / disc);
            };
            raw.append(mix(bg.r));
            raw.append(mix(bg.g));
            raw.append(mix(bg.b));
            // Alpha is coverage out of sixteen samples, so disc 8 gives 255*8/16 = 127.
            raw.append(static_cast<char>(255 * disc / n));
        }
    }

    QByteArray header;
    appendBigEndian(header, side);
    appendBigEndian(header, side);
    header.append('\x08');  // bits per channel
    header.append('\x06');  // RGBA
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // qCompress gives a zlib stream behind a four-byte length of its own.
    appendChunk(png, "IDAT", qCompress(raw, 9).mid(4));
    // IEND carries no data, so only a zero length, the type and the CRC are written.
    appendChunk(png, "IEND", QByteArray());
    // toStdString uses the byte array's size, so the zero bytes inside the PNG are kept.
    return png.toStdString();
}

} // namespace demo
