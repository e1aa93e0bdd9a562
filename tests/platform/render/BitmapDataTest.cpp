/*
 * Checks the pixel rules of BitmapData and how Bitmap views follow it. Colours go in and out as
 * 0xAARRGGBB, and the tests look at which pixels an operation replaces, which it leaves alone and
 * what happens at the edges. The last tests share one bitmap between two views, dispose it, and
 * clone another.
 */
#include <gtest/gtest.h>

#include "platform/display/Shape.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"

namespace platform {
namespace {

std::shared_ptr<BitmapData> make(int w, int h, bool transparent = true, uint32_t fill = 0) {
    auto created = BitmapData::create(w, h, transparent, fill);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; on failure
    // the caller gets null.
    EXPECT_TRUE(created.ok());
    return created.ok() ? created.value() : nullptr;
}

TEST(BitmapData, CreateChecksTheSizeFirst) {
    struct Case {
        int w, h;
        const char* code;
    };
    // Zero and negative sides give "size", dimensions beyond the limits "too-large"; 8000 x 8000
    // would mean 64 million pixels.
    for (const Case& c : {Case{0, 10, "size"}, Case{10, -1, "size"}, Case{100000, 1, "too-large"},
                          Case{8000, 8000, "too-large"}, Case{8193, 1, "too-large"}}) {
        auto r = BitmapData::create(c.w, c.h);
        ASSERT_FALSE(r.ok()) << c.w << "x" << c.h;
        EXPECT_EQ(r.error().code, c.code);
    }
    auto ok = BitmapData::create(3, 2, true, 0x80FF0000);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ((*ok)->width(), 3);
    EXPECT_EQ((*ok)->height(), 2);
    EXPECT_EQ((*ok)->getPixel32(2, 1), 0x80FF0000u);
}

TEST(BitmapData, PixelsRoundTripUnmultiplied) {
    struct Case {
        bool transparent;
        uint32_t written;
        uint32_t read32;
    };
    // A fully transparent pixel does not keep its colour, so 0x00ABCDEF reads back as 0. An opaque
    // bitmap drops the written alpha and reads back FF, without blending: 0x80FF0000 becomes
    // 0xFFFF0000.
    for (const Case& c : {Case{true, 0xFF336699, 0xFF336699}, Case{true, 0x80FF0000, 0x80FF0000},
                          Case{true, 0x00ABCDEF, 0x00000000}, Case{false, 0x00336699, 0xFF336699},
                          Case{false, 0x80FF0000, 0xFFFF0000}}) {
        auto bd = make(4, 4, c.transparent);
        bd->setPixel32(1, 2, c.written);
        EXPECT_EQ(bd->getPixel32(1, 2), c.read32) << std::hex << c.written;
        EXPECT_EQ(bd->getPixel(1, 2), c.read32 & 0xFFFFFF);
    }
    auto bd = make(2, 2, true, 0x40000000);
    bd->setPixel(0, 0, 0xFF8000);
    EXPECT_EQ(bd->getPixel32(0, 0) >> 24, 0x40u) << "setPixel keeps the alpha";
    // Writes outside the bitmap are ignored and reads there give 0; x = 2 is the first column past
    // the edge of a bitmap 2 wide.
    bd->setPixel32(-1, 0, 0xFFFFFFFF);
    bd->setPixel32(2, 0, 0xFFFFFFFF);
    EXPECT_EQ(bd->getPixel32(-1, 0), 0u);
    EXPECT_EQ(bd->getPixel32(5, 5), 0u);
}

TEST(BitmapData, FillRectAndCopyPixelsReplaceWithoutBlending) {
    auto dest = make(8, 8, true, 0xFF0000FF);
    dest->fillRect({6, 6, 10, 10}, 0x8000FF00);
    EXPECT_EQ(dest->getPixel32(7, 7), 0x8000FF00u);
    EXPECT_EQ(dest->getPixel32(5, 5), 0xFF0000FFu);

    auto source = make(4, 4, true, 0x00000000);
    source->setPixel32(0, 0, 0x80FF0000);
    source->setPixel32(3, 3, 0xFF00FF00);
    // The part of the rectangle left of the source is cut off; the rest keeps its place.
    dest->copyPixels(*source, {-1, 0, 5, 4}, {1, 1});
    // Source column -1 belongs to target column 1, so source (0, 0) lands at x = 1 + 1 = 2 and
    // source (3, 3) at (5, 4). Target column 1 has no source and stays blue.
    EXPECT_EQ(dest->getPixel32(2, 1), 0x80FF0000u);
    EXPECT_EQ(dest->getPixel32(3, 1), 0x00000000u) << "transparent source pixels replace too";
    EXPECT_EQ(dest->getPixel32(5, 4), 0xFF00FF00u);
    EXPECT_EQ(dest->getPixel32(1, 1), 0xFF0000FFu) << "outside the copied area nothing changes";
}

TEST(BitmapData, DrawsABitmapThroughAMatrixAndColorTransform) {
    auto source = make(2, 1, true, 0);
    source->setPixel32(0, 0, 0xFFFF0000);
    source->setPixel32(1, 0, 0x80FFFFFF);
    auto dest = make(8, 4, true, 0);
    ColorTransform tint;
    tint.setColor(0x0000FF);
    // Scaled by 2 and moved right by 2, the first source pixel covers columns 2 and 3 and the
    // second 4 and 5, in rows 0 and 1; columns 0 and 6 stay empty.
    dest->draw(*source, Matrix{2, 0, 0, 2, 2, 0}, &tint);
    EXPECT_EQ(dest->getPixel32(0, 0), 0u);
    EXPECT_EQ(dest->getPixel32(2, 0), 0xFF0000FFu);
    EXPECT_EQ(dest->getPixel32(3, 1), 0xFF0000FFu);
    EXPECT_EQ(dest->getPixel32(4, 1), 0x800000FFu) << "a tint replaces the colour and keeps the alpha";
    EXPECT_EQ(dest->getPixel32(6, 0), 0u);
}

TEST(BitmapData, DrawsADisplayObjectWithoutItsOwnTransform) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x00FF00);
    shape->graphics().drawRect(0, 0, 2, 2);
    shape->setX(100);
    shape->setAlpha(0.1);
    auto dest = make(8, 8, false, 0xFFFFFFFF);
    // Only the matrix passed in counts: the square lands on columns and rows 4 and 5, while the
    // shape's own x of 100 would have put it outside the bitmap.
    dest->draw(*shape, Matrix::translation(4, 4));
    EXPECT_EQ(dest->getPixel32(4, 4), 0xFF00FF00u);
    EXPECT_EQ(dest->getPixel32(5, 5), 0xFF00FF00u);
    EXPECT_EQ(dest->getPixel32(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(dest->getPixel32(6, 6), 0xFFFFFFFFu);
}

TEST(BitmapData, SharedByBitmapsThatRedrawOnChangeAndDispose) {
    auto data = make(4, 4);
    auto a = std::make_shared<Bitmap>(data);
    auto b = std::make_shared<Bitmap>(data);
    EXPECT_FALSE(a->isInteractive());
    EXPECT_EQ(a->width(), 4);
    uint64_t stampA = a->changeStamp(), stampB = b->changeStamp();
    data->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_GT(a->changeStamp(), stampA);
    EXPECT_GT(b->changeStamp(), stampB);

    b.reset();  // a destroyed view is no longer told
    data->dispose();
    EXPECT_TRUE(data->disposed());
    EXPECT_EQ(data->width(), 0);
    EXPECT_EQ(data->getPixel32(0, 0), 0u);
    // After dispose() writes do nothing, reads give 0 and clone() gives null; the view that is
    // left still holds the bitmap, so these calls have to work without pixels.
    data->fillRect({0, 0, 4, 4}, 0xFFFFFFFF);
    data->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(data->clone(), nullptr);
    EXPECT_EQ(a->width(), 0);
}

TEST(BitmapData, CloneIsIndependent) {
    auto data = make(2, 2, true, 0x80102030);
    auto copy = data->clone();
    ASSERT_NE(copy, nullptr);
    data->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(copy->getPixel32(0, 0), 0x80102030u);
    EXPECT_TRUE(copy->transparent());
}

}  // namespace
}  // namespace platform
