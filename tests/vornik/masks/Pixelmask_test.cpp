/*
 * Checks Pixelmask collisions, which count only places where opaque pixels of both masks overlap
 * by some area, with alpha 1 or more counting as solid. It also checks that pixel masks never meet
 * box masks and that a missing or null source image throws. Swapping the bitmap resizes the
 * holding entity. Bitmaps are built from rows of text by the helper below.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "support/Thrown.h"
#include "vornik/masks/Pixelmask.h"

using namespace vornik;
using namespace vornik::masks;
using namespace mask_test;

namespace {

class PixelmaskTest : public ::testing::Test {
protected:
    void SetUp() override { scene_test::resetGlobals(); }
};

/// A bitmap of rows of '#' (opaque) and '.' (transparent, but coloured).
std::shared_ptr<platform::BitmapData> pixels(std::initializer_list<const char*> rows) {
    // Width comes from the first row's length and height from the row count; every row must be as
    // long as the first.
    auto b = std::make_shared<platform::BitmapData>(int(std::strlen(*rows.begin())), int(rows.size()), true, 0);
    int y = 0;
    for (const char* row : rows) {
        // Transparent pixels carry a white colour with alpha 0, so only the alpha tells them apart
        // from solid ones.
        for (int x = 0; row[x]; ++x) b->setPixel32(x, y, row[x] == '#' ? 0xFF102030 : 0x00FFFFFF);
        ++y;
    }
    return b;
}

TEST_F(PixelmaskTest, SolidPixelsOfBothInOnePlace) {
    auto a = std::make_shared<Pixelmask>(pixels({"####", "####", "####", "####"}));
    auto b = std::make_shared<Pixelmask>(pixels({"####", "####", "####", "####"}));
    auto ea = holding(a), eb = holding(b, 4, 0);
    // b at x 4 only touches a's right edge, so no pixel area overlaps.
    EXPECT_FALSE(a->collide(*b));
    eb->x = 3;
    EXPECT_TRUE(a->collide(*b));

    // Alpha 1 is solid, alpha 0 empty whatever its colour.
    auto faint = std::make_shared<platform::BitmapData>(1, 1, true, 0x01000000);
    auto clear = std::make_shared<platform::BitmapData>(1, 1, true, 0x00FFFFFF);
    auto pf = std::make_shared<Pixelmask>(faint), pc = std::make_shared<Pixelmask>(clear);
    auto ef = holding(pf, 1, 1), ec = holding(pc, 1, 1);
    // The 1x1 pixel at (1, 1) lies inside a's 4x4 block at the origin.
    EXPECT_TRUE(pf->collide(*a));
    EXPECT_FALSE(pc->collide(*a));

    // Opaque pixels of both in the overlap, never at the same place.
    auto left = std::make_shared<Pixelmask>(pixels({"#..", "#..", "#.."}));
    auto right = std::make_shared<Pixelmask>(pixels({"..#", "..#", "..#"}));
    auto el = holding(left), er = holding(right);
    EXPECT_FALSE(left->collide(*right));
    er->x = -2;
    // Shifting by -2 puts right's opaque column 2 at x 0, onto left's opaque column.
    EXPECT_TRUE(left->collide(*right));
}

TEST_F(PixelmaskTest, FractionalPlacesGiveOneAnswerInBothOrders) {
    // Two single solid pixels: they meet when their squares overlap by some area.
    auto a = std::make_shared<Pixelmask>(pixels({"...", ".#.", "..."}));
    auto b = std::make_shared<Pixelmask>(pixels({"#.", ".."}));
    auto ea = holding(a, 10, 10);
    auto eb = holding(b, 0, 0);
    struct Case {
        double x, y;
        bool hit;
    };
    for (const Case& c : {Case{11, 11, true}, Case{11.5, 11, true}, Case{10.5, 11, true}, Case{10.01, 10.01, true},
                          Case{12, 11, false}, Case{10, 11, false}, Case{11.5, 11.99, true}, Case{11.5, 12, false},
                          Case{10.2, 11.7, true}, Case{12.2, 11, false}, Case{9.9, 11, false}}) {
        eb->x = c.x;
        eb->y = c.y;
        EXPECT_EQ(a->collide(*b), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b->collide(*a), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(PixelmaskTest, NoTestAgainstBoxes) {
    auto p = std::make_shared<Pixelmask>(pixels({"##", "##"}), 1, 1);
    auto e = holding(p, 10, 10);
    // The mask's offset (1, 1) becomes originX -1, and the 2x2 bitmap gives width 2.
    EXPECT_EQ(e->originX, -1);
    EXPECT_EQ(e->width, 2);
    Entity plain(10, 10);
    plain.setHitbox(5, 5);
    auto box = std::make_shared<Hitbox>(5, 5);
    auto be = holding(box, 10, 10);
    // Both boxes overlap the opaque pixels at (11, 11)..(13, 13), yet every pairing with a box
    // answers false.
    EXPECT_FALSE(p->collide(*plain.HITBOX));
    EXPECT_FALSE(plain.HITBOX->collide(*p));
    EXPECT_FALSE(p->collide(*box));
    EXPECT_FALSE(box->collide(*p));
}

TEST_F(PixelmaskTest, SourcesAndData) {
    EXPECT_EQ(testsupport::thrownMessage([] { Pixelmask p(std::string("graphics/no-such-picture.png")); }),
              "Invalid Pixelmask source image.");
    EXPECT_EQ(testsupport::thrownMessage([] { Pixelmask p{std::shared_ptr<platform::BitmapData>()}; }),
              "Invalid Pixelmask source image.");
    auto p = std::make_shared<Pixelmask>(pixels({"#"}));
    auto e = holding(p);
    p->set_data(std::make_shared<platform::BitmapData>(10, 20, true, 0));
    // Replacing the bitmap resizes the entity to the new 10x20 picture.
    EXPECT_EQ(e->width, 10);
    EXPECT_EQ(e->height, 20);
    EXPECT_EQ(p->threshold, 1);

    // A disposed bitmap has no solid pixel.
    auto other = std::make_shared<Pixelmask>(pixels({"#"}));
    auto eo = holding(other);
    p->get_data()->dispose();
    EXPECT_FALSE(p->collide(*other));
}

}  // namespace
