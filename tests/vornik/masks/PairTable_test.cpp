// Every ordered pair of shapes, each filling the square (0, 0)-(10, 10) of
// its entity, placed overlapping, touching and apart: the answer of the pair
// table, the same in both orders.

#include <gtest/gtest.h>

#include "../scene_fixtures.h"
#include "mask_fixtures.h"
#include "platform/Lib.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/Pixelmask.h"
#include "vornik/masks/Polygon.h"
#include "vornik/masks/SlopedGrid.h"

using namespace vornik;
using namespace vornik::masks;

namespace {

enum Kind { PLAIN, HITBOX, GRID, SLOPED_GRID, CIRCLE, POLYGON, PIXELMASK, MASKLIST, KINDS };
const char* const kNames[KINDS] = {"plain",  "hitbox",  "grid",       "sloped grid",
                                   "circle", "polygon", "pixel mask", "mask list"};

/// How a pair meets: never (no test, or pixel masks against boxes), only
/// when overlapping (strict), or also when touching (contact).
enum Rule { NEVER, STRICT, CONTACT };

// The upper triangle, row by row; the table is symmetric.
const Rule kRules[KINDS][KINDS] = {
    //            plain    hitbox   grid     sloped   circle   polygon  pixel   list
    /* plain */ {STRICT, STRICT, STRICT, STRICT, CONTACT, CONTACT, NEVER, STRICT},
    /* hitbox */ {STRICT, STRICT, STRICT, STRICT, CONTACT, CONTACT, NEVER, STRICT},
    /* grid */ {STRICT, STRICT, STRICT, NEVER, CONTACT, CONTACT, NEVER, STRICT},
    /* sloped */ {STRICT, STRICT, NEVER, NEVER, CONTACT, NEVER, NEVER, STRICT},
    /* circle */ {CONTACT, CONTACT, CONTACT, CONTACT, STRICT, CONTACT, NEVER, CONTACT},
    /* polygon */ {CONTACT, CONTACT, CONTACT, NEVER, CONTACT, CONTACT, NEVER, CONTACT},
    /* pixel */ {NEVER, NEVER, NEVER, NEVER, NEVER, NEVER, STRICT, NEVER},
    /* list */ {STRICT, STRICT, STRICT, STRICT, CONTACT, CONTACT, NEVER, STRICT},
};

/// An entity at (x, 0) holding a shape of the kind over (0, 0)-(10, 10), and the mask that stands for it.
struct Shape {
    std::shared_ptr<Entity> entity;
    Mask* mask;
};

Shape make(Kind kind, double x) {
    auto e = std::make_shared<Entity>(x, 0);
    MaskPtr mask;
    switch (kind) {
        case PLAIN: e->setHitbox(10, 10); return {e, e->HITBOX.get()};
        case HITBOX: mask = std::make_shared<Hitbox>(10, 10); break;
        case GRID: {
            auto g = std::make_shared<Grid>(10, 10, 10, 10);
            g->setTileXY(0, 0);
            mask = g;
            break;
        }
        case SLOPED_GRID: {
            auto g = std::make_shared<SlopedGrid>(10, 10, 10, 10);
            g->setTile(0, 0);
            mask = g;
            break;
        }
        case CIRCLE: mask = std::make_shared<Circle>(5); break;
        case POLYGON: mask = std::shared_ptr<Polygon>(Polygon::createFromArray({0, 0, 10, 0, 10, 10, 0, 10})); break;
        case PIXELMASK:
            mask = std::make_shared<Pixelmask>(std::make_shared<platform::BitmapData>(10, 10, true, 0xFF000000));
            break;
        case MASKLIST:
            mask = std::make_shared<Masklist>(std::vector<std::shared_ptr<Hitbox>>{std::make_shared<Hitbox>(10, 10)});
            break;
        case KINDS: break;
    }
    e->set_mask(mask);
    return {e, mask.get()};
}

TEST(PairTable, EveryOrderedPairOverlappingTouchingAndApart) {
    scene_test::resetGlobals();
    // Grids warn on every test against a pixel mask.
    auto previous = platform::Lib::setTraceHandler([](const std::string&) {});
    struct Placement {
        const char* name;
        double x;  // of the second shape's entity
    };
    for (int a = 0; a < KINDS; ++a)
        for (int b = 0; b < KINDS; ++b) {
            const Rule rule = a <= b ? kRules[a][b] : kRules[b][a];
            for (const Placement& p :
                 {Placement{"overlapping", 5}, Placement{"touching", 10}, Placement{"apart", 20}}) {
                const bool expected = rule == CONTACT ? p.x <= 10 : rule == STRICT && p.x < 10;
                Shape first = make(Kind(a), 0), second = make(Kind(b), p.x);
                EXPECT_EQ(first.mask->collide(*second.mask), expected)
                    << kNames[a] << " / " << kNames[b] << ", " << p.name;
                EXPECT_EQ(second.mask->collide(*first.mask), expected)
                    << kNames[b] << " / " << kNames[a] << ", " << p.name;
            }
        }
    platform::Lib::setTraceHandler(previous);
}

}  // namespace
