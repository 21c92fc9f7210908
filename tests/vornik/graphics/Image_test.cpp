/*
 * Tests Image under the software render mode set up by GraphicsTest. Colour and alpha are baked
 * into the image's buffer and rebuilt only when they change. Drawing takes a direct copy at
 * position minus origin and scrolled camera, and a transformed draw for rotation and scale.
 * Flipping swaps in a mirrored source that is shared by every image of the same bitmap. The file
 * also covers clip rectangles, the rectangle, circle and polygon creators and their errors, load
 * failures from the asset store, and members set or read by name.
 */
#include "vornik/graphics/Image.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "platform/Assets.h"
#include "platform/Lib.h"

using gfxtest::expectThrowMessage;
using gfxtest::pattern;
using gfxtest::solid;
using platform::BitmapData;
using platform::Point;
using platform::Rectangle;
using vornik::graphics::Image;

namespace {

// Adds nothing of its own and uses the base fixture's render mode and step setup.
class ImageTest : public gfxtest::GraphicsTest {};

TEST_F(ImageTest, TintAndAlphaAreBakedIntoTheBuffer) {
    Image img(solid(4, 3, 0xFFFFFFFF));
    // On a white source the tint yields the tint colour itself, at full alpha.
    img.set_color(0xFF8000);
    EXPECT_EQ(img.buffer()->getPixel32(0, 0), 0xFFFF8000u);
    EXPECT_EQ(img.buffer()->getPixel32(3, 2), 0xFFFF8000u);

    // The alpha byte of an ARGB value is dropped.
    img.set_color(int(0x80FF0000u));
    EXPECT_EQ(img.get_color(), 0xFF0000);
    EXPECT_EQ(img.buffer()->getPixel32(1, 1), 0xFFFF0000u);

    // Back to white with alpha 1: the buffer is the plain source again.
    img.set_color(0xFFFFFF);
    EXPECT_EQ(img.buffer()->getPixel32(1, 1), 0xFFFFFFFFu);

    auto src = pattern(4, 3);
    Image half(src);
    // 0.5 × 255 = 127.5 becomes the alpha byte 0x7F, and every colour channel is kept.
    half.set_alpha(0.5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(half.buffer()->getPixel32(x, y), (src->getPixel32(x, y) & 0xFFFFFF) | 0x7F000000u);

    // Setting the values already held rebuilds nothing: a cleared buffer stays clear.
    half.clear();
    half.set_alpha(0.5);
    half.set_color(0xFFFFFF);
    EXPECT_EQ(half.buffer()->getPixel32(1, 1), 0u);
    // Rebuilds the buffer after the clear so the checks below see the picture again.
    half.updateBuffer();

    // Out-of-range alpha is clamped to 1 or 0, and the clamped value is returned.
    EXPECT_EQ(half.set_alpha(1.7), 1);
    EXPECT_EQ(half.set_alpha(-0.2), 0);
    EXPECT_EQ(half.buffer()->getPixel32(0, 0) >> 24, 0u);
}

TEST_F(ImageTest, FastPathCopiesAtPositionMinusOriginAndCamera) {
    // A half-transparent red 2x2 source, drawn over an opaque blue target to show blending.
    Image img(solid(2, 2, 0x80FF0000));
    img.set_x(5);
    img.set_y(6);
    img.originX = 1;
    img.originY = 2;
    img.scrollX = 0.5;
    BitmapData target(20, 20, true, 0xFF0000FF);
    img.render(target, Point(10, 10), Point(4, 8));
    // 10 + 5 - 1 - 4 * 0.5 = 12; 10 + 6 - 2 - 8 = 6. Alpha merged over blue.
    const uint32_t merged = target.getPixel32(12, 6);
    // The blend keeps red and blue both well above 0x70 and the result opaque.
    EXPECT_NE(merged, 0xFF0000FFu);
    EXPECT_EQ(merged >> 24, 0xFFu);
    EXPECT_GT((merged >> 16) & 0xFF, 0x70u);
    EXPECT_GT(merged & 0xFF, 0x70u);
    // The 2x2 image covers only x 12..13 and y 6..7. The pixels to the left and right of it stay
    // blue.
    EXPECT_EQ(target.getPixel32(13, 7), merged);
    EXPECT_EQ(target.getPixel32(11, 6), 0xFF0000FFu);
    EXPECT_EQ(target.getPixel32(14, 6), 0xFF0000FFu);
}

TEST_F(ImageTest, QuarterTurnAboutTheCentreLandsOnItsCell) {
    auto src = pattern(16, 16);
    Image img(src);
    // The origin becomes half the 16-pixel size, 8.
    img.centerOrigin();
    EXPECT_EQ(img.originX, 8);
    // Placed so that the unrotated picture covers the cell (16..31, 16..31).
    img.set_x(8);
    img.set_y(8);
    img.angle = 90;
    BitmapData target(48, 48, true, 0);
    img.render(target, Point(16, 16), Point(0, 0));
    // Counter-clockwise on screen: source (sx, sy) lands at (sy, 15 - sx) of the cell.
    for (int sy = 0; sy < 16; ++sy)
        for (int sx = 0; sx < 16; ++sx)
            ASSERT_EQ(target.getPixel32(16 + sy, 16 + 15 - sx), src->getPixel32(sx, sy)) << sx << "," << sy;
    // The rows and columns just outside the cell stay empty, so the rotation moves nothing past
    // it.
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(target.getPixel32(i, 15), 0u);
        EXPECT_EQ(target.getPixel32(i, 32), 0u);
        EXPECT_EQ(target.getPixel32(15, i), 0u);
        EXPECT_EQ(target.getPixel32(32, i), 0u);
    }
}

TEST_F(ImageTest, ScaledDrawCoversTheScaledSize) {
    auto src = pattern(2, 2);
    Image img(src);
    // The scales multiply: X is 2 × 1.5 = 3, and Y, set to 2 after set_scale, is also 2 × 1.5 = 3.
    // The 2x2 source therefore covers the 6x6 area from (1, 1) to (6, 6).
    img.scaleX = 2;
    img.set_scale(1.5);  // 3x horizontally, 1.5x vertically
    img.scaleY = 2;      // 3x vertically
    BitmapData target(10, 10, true, 0);
    img.render(target, Point(1, 1), Point(0, 0));
    EXPECT_EQ(target.getPixel32(1, 1), src->getPixel32(0, 0));
    EXPECT_EQ(target.getPixel32(3, 3), src->getPixel32(0, 0));
    EXPECT_EQ(target.getPixel32(4, 1), src->getPixel32(1, 0));
    EXPECT_EQ(target.getPixel32(6, 6), src->getPixel32(1, 1));
    EXPECT_EQ(target.getPixel32(7, 7), 0u);
    EXPECT_EQ(img.get_scaledWidth(), 6);
}

TEST_F(ImageTest, FlipMirrorsExactlyAndSharesOneCopyPerSource) {
    auto src = pattern(5, 3);
    Image a(src);
    // The flipped buffer holds column 4 - x of the 5-wide source at column x.
    a.set_flipped(true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(a.buffer()->getPixel32(x, y), src->getPixel32(4 - x, y));
    // When flipped, source() is a mirrored copy. Unflipping gives back the original bitmap, and
    // flipping again reuses the same copy.
    auto mirrored = a.source();
    a.set_flipped(false);
    EXPECT_EQ(a.source(), src);
    EXPECT_EQ(a.buffer()->getPixel32(0, 0), src->getPixel32(0, 0));
    a.set_flipped(true);
    EXPECT_EQ(a.source(), mirrored);

    Image b(src);
    b.set_flipped(true);
    // A second image of the same bitmap gets the very same mirrored copy.
    EXPECT_EQ(b.source(), mirrored);

    // A flipped, tinted picture keeps both.
    b.set_color(0xFF0000);
    // Tinting after a flip keeps the mirrored pixel with only its alpha and red channels.
    EXPECT_EQ(b.buffer()->getPixel32(0, 0), src->getPixel32(4, 0) & 0xFFFF0000u);
}

TEST_F(ImageTest, AFlippedClipShowsItsOwnColumnsMirrored) {
    auto src = pattern(4, 4);
    Rectangle clip(0, 0, 2, 4);
    // The clip is the sheet's left two columns. Flipped, the image must show those columns
    // swapped, not columns of the mirrored whole sheet, and toggling repeatedly must not drift.
    Image img(src, &clip);
    auto expectColumns = [&](int left, int right) {
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(img.buffer()->getPixel32(0, y), src->getPixel32(left, y));
            EXPECT_EQ(img.buffer()->getPixel32(1, y), src->getPixel32(right, y));
        }
    };
    expectColumns(0, 1);
    img.set_flipped(true);
    expectColumns(1, 0);
    img.set_flipped(false);
    expectColumns(0, 1);
    img.set_flipped(true);
    expectColumns(1, 0);
}

TEST_F(ImageTest, OriginsScaledSizesAndClipRectangle) {
    Image img(solid(5, 3, 0xFFFFFFFF));
    img.set_x(10);
    img.set_y(20);
    // centerOO sets the origin to half the size in whole pixels (5 / 2 = 2, 3 / 2 = 1) and moves
    // the position by the same amount: 10 + 2 = 12 and 20 + 1 = 21.
    img.centerOO();
    EXPECT_EQ(img.originX, 2);
    EXPECT_EQ(img.originY, 1);
    EXPECT_EQ(img.get_x(), 12);
    EXPECT_EQ(img.get_y(), 21);

    Image wide(solid(10, 4, 0xFFFFFFFF));
    wide.scaleX = 2;
    // The scaled width is 10 × 2 × 1.5 = 30. Asking for 15 returns 1, which is 15 / (10 × 1.5).
    wide.set_scale(1.5);
    EXPECT_EQ(wide.get_scaledWidth(), 30);
    EXPECT_EQ(wide.set_scaledWidth(15), 1);

    auto sheet = pattern(64, 32);
    // A zero clip width stands for the sheet's full width, 64.
    Rectangle clip(0, 0, 0, 16);
    Image clipped(sheet, &clip);
    EXPECT_EQ(clip.width, 64);  // written into the caller's rectangle
    EXPECT_EQ(clipped.get_width(), 64);
    EXPECT_EQ(clipped.get_height(), 16);
    Rectangle frame(16, 16, 16, 16);
    Image part(sheet, &frame);
    // A clip's top-left becomes buffer pixel (0, 0).
    EXPECT_EQ(part.buffer()->getPixel32(0, 0), sheet->getPixel32(16, 16));
}

TEST_F(ImageTest, CreatorsMakeTintedShapesAndRejectEmptySizes) {
    // An alpha of 0.5 gives the alpha byte 0x7F, as in set_alpha.
    auto rect = Image::createRect(4, 3, 0x00FF00, 0.5);
    EXPECT_EQ(rect->get_width(), 4);
    EXPECT_EQ(rect->buffer()->getPixel32(3, 2), 0x7F00FF00u);

    // A radius of 8 gives a 16x16 picture, opaque at the centre and transparent in the corners.
    auto circle = Image::createCircle(8, 0x0000FF);
    EXPECT_EQ(circle->get_width(), 16);
    EXPECT_EQ(circle->get_height(), 16);
    EXPECT_EQ(circle->buffer()->getPixel32(8, 8), 0xFF0000FFu);
    EXPECT_EQ(circle->buffer()->getPixel32(0, 0) >> 24, 0u);

    const char* rectMessage = "Illegal rect, sizes cannot be 0.";
    // Zero and negative sizes both throw the same message.
    for (auto size : {std::pair{0, 10}, {10, 0}, {-3, 5}, {5, -1}})
        expectThrowMessage([&] { Image::createRect(size.first, size.second); }, rectMessage);
    for (int r : {0, -4}) expectThrowMessage([&] { Image::createCircle(r); }, "Illegal circle, radius cannot be 0.");
}

TEST_F(ImageTest, MissingSourcesGiveClearErrors) {
    // A null bitmap and a name that no library holds each fail with their own message.
    expectThrowMessage([] { Image img(std::shared_ptr<BitmapData>{}); }, "Image source bitmap is missing.");
    expectThrowMessage([] { Image img(std::string("graphics/no-such-picture.png")); },
                       "Image not found: graphics/no-such-picture.png");
    // A picture that is no PNG: the store's reason follows the name.
    auto lib = std::make_shared<platform::MemoryAssetLibrary>();
    lib->add("graphics/bad.png", platform::AssetType::IMAGE, {'G', 'I', 'F'});
    platform::Assets::registerLibrary("image-test", lib);
    // Keeps the handler returned here and restores it at the end, with the library unregistered,
    // so later tests see neither change.
    auto quiet = platform::Lib::setTraceHandler([](const std::string&) {});
    expectThrowMessage([] { Image img(std::string("graphics/bad.png")); },
                       "Image not found: graphics/bad.png (Invalid PNG image: not a PNG file)");
    platform::Lib::setTraceHandler(quiet);
    platform::Assets::unregisterLibrary("image-test");
}

/// A collision polygon as the picture creator sees it.
struct StubPolygon {
    struct Vec {
        double x, y;
    };
    double angle = 0;
    std::vector<Vec> points;
    Point origin;
    int x = 0, y = 0, minX = 0, minY = 0;
    std::vector<double> anglesSet;

    double get_angle() const { return angle; }
    double set_angle(double value) {
        anglesSet.push_back(value);
        angle = value;  // the points stay as they are: enough for the picture here
        return value;
    }
    int get_x() const { return x; }
    int get_y() const { return y; }
    const std::vector<Vec>& get_points() const { return points; }
};

TEST_F(ImageTest, PolygonPictureTakesThePolygonsPlaceAndAngle) {
    StubPolygon poly;
    poly.points = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
    poly.angle = 30;
    poly.x = 2;
    poly.y = 3;
    poly.origin = Point(5, 3);
    poly.minX = 2;
    poly.minY = 3;
    // The creator sets the angle to 0 to draw, then back to 30. Size comes from the points (10x6),
    // the origin from poly.origin, and the position is poly position plus origin: 2 + 5 = 7 and 3
    // + 3 = 6.
    auto img = Image::createPolygon(poly, 0xFF0000);
    EXPECT_EQ(poly.anglesSet, (std::vector<double>{0, 30}));
    EXPECT_EQ(img->get_width(), 10);
    EXPECT_EQ(img->get_height(), 6);
    EXPECT_EQ(img->angle, 30);
    EXPECT_EQ(img->get_x(), 7);
    EXPECT_EQ(img->get_y(), 6);
    EXPECT_EQ(img->originX, 5);
    EXPECT_EQ(img->originY, 3);
    EXPECT_EQ(img->buffer()->getPixel32(5, 3), 0xFFFF0000u);

    // With these extra arguments the pixel at the origin, inside the shape, stays transparent.
    auto outline = Image::createPolygon(poly, 0x00FF00, 1, false, 1);
    EXPECT_EQ(outline->buffer()->getPixel32(5, 3) >> 24, 0u);

    StubPolygon empty;
    // An empty point list throws before any drawing.
    expectThrowMessage([&] { Image::createPolygon(empty); }, "Illegal polygon, it has no points.");
}

TEST_F(ImageTest, ByNameMembersGoThroughTheSetters) {
    Image img(solid(2, 2, 0xFFFFFFFF));
    // By-name access goes through the setters, so setting alpha rebuilds the buffer at once.
    ASSERT_TRUE(img.setMember("alpha", 0.5));
    EXPECT_EQ(img.buffer()->getPixel32(0, 0), 0x7FFFFFFFu);
    vornik::MemberValue v;
    ASSERT_TRUE(img.getMember("width", v));
    EXPECT_EQ(std::get<int>(v), 2);
    ASSERT_TRUE(img.setMember("angle", 45));
    EXPECT_EQ(img.angle, 45);
}

}  // namespace
