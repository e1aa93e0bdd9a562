/*
 * Feeds encoded bytes to ImageDecoder and checks that it gives back the right pixels or an error
 * with the right code. The inputs are made in memory: a BitmapData is encoded as PNG through
 * Cairo, a flat colour as JPEG through TurboJPEG. The damaged inputs are such bytes cut short or
 * with the size in their header overwritten. The tests then compare pixels, error codes, or widths
 * gathered by several threads.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/render/ImageDecoder.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Column 0 is half transparent red; elsewhere green is x * 40 and blue y * 40, so pixel (2, 3) is
// 0xFF005078. From 7 on a product passes 255 and spills into the next channel, which leaves a
// valid opaque pixel but no longer this simple pattern.
std::shared_ptr<BitmapData> sample(int w, int h) {
    auto bd = BitmapData::create(w, h, true, 0).value();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bd->setPixel32(x, y,
                           x == 0 ? 0x80FF0000u : 0xFF000000u | static_cast<uint32_t>(x * 40 << 8 | y * 40));
        }
    }
    return bd;
}

Bytes pngOf(const BitmapData& bd) {
    Bytes out;
    // Cairo hands over the file in pieces, so each call appends. The lambda captures nothing
    // because it must convert to a plain function pointer; the vector travels through the closure
    // argument.
    cairo_surface_write_to_png_stream(
        bd.surface(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<Bytes*>(closure);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

Bytes jpegOf(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means tightly packed rows. The null buffer lets TurboJPEG allocate the output,
    // hence tjFree below. Full chroma resolution and quality 95 keep the decoded colour near the
    // input.
    tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0);
    Bytes out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

// Writes big-endian, as PNG stores its numbers: 400 becomes 00 00 01 90. The four bytes from `at`
// must already exist.
void put32(Bytes& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    }
}

// A PNG whose header claims another size, with a valid checksum so that the claim is read.
Bytes pngClaiming(uint32_t width, uint32_t height) {
    Bytes png = pngOf(*sample(2, 2));
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height, ..., CRC.
    put32(png, 16, width);
    put32(png, 20, height);
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, so it
    // has to be computed after both sizes are written.
    put32(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// A JPEG whose frame header claims another size.
Bytes jpegClaiming(uint16_t width, uint16_t height) {
    Bytes jpeg = jpegOf(8, 8, 10, 20, 30);
    // The search starts behind the two-byte start marker. After FF C0 come a two-byte length and
    // one byte of precision, then the height before the width, which puts the height at i + 5.
    // Without such a marker the bytes come back unchanged.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// Takes a copy, so the caller can cut the same picture several times. The new size is rounded
// down: half of 101 bytes is 50.
Bytes truncated(Bytes bytes, double keep) {
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keep));
    return bytes;
}

TEST(ImageDecoder, PngKeepsEveryPixelAndItsAlpha) {
    auto original = sample(6, 5);
    auto decoded = ImageDecoder::decode(pngOf(*original));
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    ASSERT_EQ((*decoded)->width(), 6);
    ASSERT_EQ((*decoded)->height(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ((*decoded)->getPixel32(x, y), original->getPixel32(x, y)) << x << "," << y;
        }
    }
}

TEST(ImageDecoder, JpegDecodesOpaque) {
    auto decoded = ImageDecoder::decode(jpegOf(16, 8, 200, 100, 50));
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    EXPECT_EQ((*decoded)->width(), 16);
    EXPECT_FALSE((*decoded)->transparent());
    uint32_t p = (*decoded)->getPixel32(7, 3);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 50, 3);
}

TEST(ImageDecoder, BadInputIsAnErrorNeverACrash) {
    Bytes png = pngOf(*sample(40, 30));
    Bytes jpeg = jpegOf(64, 64, 1, 2, 3);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* code;
    };
    // Oversized claims must fail as too-large. The claims of 400 by 300 and 2000 by 2000 are
    // within the default limits, so they fail as corrupt, because the data behind the header
    // cannot fill them.
    std::vector<Case> cases = {
        {"empty", {}, "format"},
        {"not an image", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "format"},
        {"png signature only", truncated(png, 8.0 / static_cast<double>(png.size())), "corrupt"},
        {"png cut in half", truncated(png, 0.5), "corrupt"},
        {"png 100000 pixels wide", pngClaiming(100000, 10), "too-large"},
        {"png over the pixel budget", pngClaiming(8000, 8000), "too-large"},
        {"png of zero width", pngClaiming(0, 10), "corrupt"},
        {"png lying about its size", pngClaiming(400, 300), "corrupt"},
        {"jpeg cut in half", truncated(jpeg, 0.5), "corrupt"},
        {"jpeg header only", truncated(jpeg, 0.1), "corrupt"},
        {"jpeg 65000 pixels wide", jpegClaiming(65000, 8), "too-large"},
        {"jpeg lying about its size", jpegClaiming(2000, 2000), "corrupt"},
    };
    for (const Case& c : cases) {
        auto r = ImageDecoder::decode(c.bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error().code, c.code) << c.name << ": " << r.error().describe();
    }
}

TEST(ImageDecoder, LimitsAreTheCallersToSet) {
    Bytes png = pngOf(*sample(40, 30));
    // The picture breaks both numbers: 40 is over 32, and 40 * 30 = 1200 is over 1024. The same
    // bytes decode with the default limits, so the refusal comes from the limits alone.
    ImageLimits small{32, 32 * 32};
    EXPECT_EQ(ImageDecoder::decode(png, small).error().code, "too-large");
    EXPECT_TRUE(ImageDecoder::decode(png).ok());
}

TEST(ImageDecoder, RunsOnAWorkerThread) {
    Bytes png = pngOf(*sample(8, 8));
    Bytes jpeg = jpegOf(8, 8, 9, 9, 9);
    // Sized before the threads start, so each one writes its own element and the vector never
    // reallocates under them.
    std::vector<int> widths(8, 0);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < widths.size(); ++i) {
        // The index is captured by value because the loop goes on changing its own. A failed
        // decode leaves -1, which the comparison after the joins reports.
        workers.emplace_back([&, i] {
            auto r = ImageDecoder::decode(i % 2 ? png : jpeg);
            widths[i] = r.ok() ? (*r)->width() : -1;
        });
    }
    for (auto& t : workers) {
        t.join();
    }
    EXPECT_EQ(widths, std::vector<int>(8, 8));
}

}  // namespace
}  // namespace platform
