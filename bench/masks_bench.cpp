// Collision queries with the mask shapes, and the mask dispatch compared
// with the way it worked before (a table of std::function per mask, keyed by
// class-path strings, built when the mask is made).
//
//   BM_EntityAgainstGrid          a 16x16 entity's collide() against a 22x22 grid of 16-pixel cells
//   BM_EntityAgainstBoxes/1000    a box mask's collide() through a type of 1,000 box-masked entities
//   BM_PolygonAgainstPolygon      two turned octagons, overlapping or not
//   BM_CircleAgainstSlopedGrid    a circle against a 22x22 sloped grid of ramps and walls
//   BM_Dispatch / BM_DispatchStringTable              one box-against-box test through the tables
//   BM_CreateMaskedEntity / BM_CreateMaskedEntityStringTable  making an entity with a box mask

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/masks/Polygon.h"
#include "vornik/masks/SlopedGrid.h"

using namespace vornik;
using namespace vornik::masks;

namespace {

/// Positions that sweep over a 352-pixel square in an irregular order.
struct Sweep {
    double next() {
        i = (i + 7919) % 352;
        return i;
    }
    int i = 0;
};

void setUpGlobals() {
    static platform::Point camera;
    VNK::camera = &camera;
    if (!VNK::entity) VNK::entity = std::make_shared<Entity>();
}

void BM_EntityAgainstGrid(benchmark::State& state) {
    setUpGlobals();
    Scene scene;
    auto grid = std::make_shared<Grid>(352, 352, 16, 16);
    for (int i = 0; i < 22; ++i) {  // walls around, and a few inside
        grid->setTileXY(i, 0);
        grid->setTileXY(i, 21);
        grid->setTileXY(0, i);
        grid->setTileXY(21, i);
        grid->setTileXY((i * 7) % 20 + 1, (i * 11) % 20 + 1);
    }
    auto walls = std::make_shared<Entity>(0, 0, nullptr, grid);
    walls->set_type("solid");
    scene.add(walls);
    auto mover = std::make_shared<Entity>(0, 0, nullptr, std::make_shared<Hitbox>(8, 8, 4, 4));
    scene.add(mover);
    scene.updateLists();
    Sweep sx, sy;
    int hits = 0;
    for (auto _ : state) hits += mover->collide("solid", sx.next(), sy.next()) != nullptr;
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_EntityAgainstBoxes(benchmark::State& state) {
    setUpGlobals();
    Scene scene;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto box = std::make_shared<Entity>((i * 37) % 340, (i * 53) % 340, nullptr, std::make_shared<Hitbox>(6, 6));
        box->set_type("box");
        scene.add(box);
    }
    auto mover = std::make_shared<Entity>(0, 0, nullptr, std::make_shared<Hitbox>(12, 12));
    scene.add(mover);
    scene.updateLists();
    Sweep sx, sy;
    EntityArray into;
    into.reserve(size_t(n));
    for (auto _ : state) {
        into.clear();
        mover->collideInto("box", sx.next(), sy.next(), into);
    }
    benchmark::DoNotOptimize(into.data());
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["entities"] = n;
}

void BM_PolygonAgainstPolygon(benchmark::State& state) {
    setUpGlobals();
    std::shared_ptr<Polygon> a(Polygon::createPolygon(8, 20, 10)), b(Polygon::createPolygon(8, 15, 30));
    auto ea = std::make_shared<Entity>(100, 100, nullptr, a);
    auto eb = std::make_shared<Entity>(0, 0, nullptr, b);
    Sweep s;
    int hits = 0;
    for (auto _ : state) {
        eb->x = 60 + s.next() / 4;
        eb->y = 90 + s.next() / 16;
        hits += a->collide(*b);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CircleAgainstSlopedGrid(benchmark::State& state) {
    setUpGlobals();
    auto grid = std::make_shared<SlopedGrid>(352, 352, 16, 16);
    using masks::TileType;  // not the graphics' tile-set source
    const TileType kinds[] = {TileType::Solid, TileType::TopLeft, TileType::BottomRight, TileType::BelowSlope};
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 22; ++c)
            if ((r * 5 + c * 3) % 4 == 0) grid->setTile(c, r, kinds[(r + c) % 4], 0.5, 0.25);
    auto ground = std::make_shared<Entity>(0, 0, nullptr, grid);
    auto circle = std::make_shared<Circle>(10);
    auto ball = std::make_shared<Entity>(0, 0, nullptr, circle);
    Sweep sx, sy;
    int hits = 0;
    for (auto _ : state) {
        ball->x = sx.next();
        ball->y = sy.next();
        hits += circle->collide(*grid);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// ---- the dispatch, now and before

void BM_Dispatch(benchmark::State& state) {
    setUpGlobals();
    auto a = std::make_shared<Hitbox>(10, 10), b = std::make_shared<Hitbox>(10, 10);
    auto ea = std::make_shared<Entity>(0, 0, nullptr, a), eb = std::make_shared<Entity>(5, 5, nullptr, b);
    int hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ea.get());
        hits += a->collide(*b);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

/// The previous way: every mask made its own table of std::functions bound
/// to it, keyed by class-path strings, and a test hashed the other's path.
struct StringTable {
    explicit StringTable(Hitbox& box) : cls(Hitbox::CLASS_PATH) {
        check["com.vornik.Mask"] = [&box](Mask& o) { return box.collideMask(o); };
        check["com.vornik.masks.Masklist"] = [&box](Mask& o) { return box.collideMasklist(o); };
        check["com.vornik.masks.Hitbox"] = [&box](Mask& o) {
            auto* other = dynamic_cast<Hitbox*>(&o);
            return other != nullptr && box.collideHitbox(*other);
        };
    }
    bool collide(StringTable& other, Mask& otherMask, Mask& self) {
        auto mine = check.find(other.cls);
        if (mine != check.end()) return mine->second(otherMask);
        auto theirs = other.check.find(cls);
        if (theirs != other.check.end()) return theirs->second(self);
        return false;
    }
    std::string cls;
    std::unordered_map<std::string, std::function<bool(Mask&)>> check;
};

void BM_DispatchStringTable(benchmark::State& state) {
    setUpGlobals();
    auto a = std::make_shared<Hitbox>(10, 10), b = std::make_shared<Hitbox>(10, 10);
    auto ea = std::make_shared<Entity>(0, 0, nullptr, a), eb = std::make_shared<Entity>(5, 5, nullptr, b);
    StringTable ta(*a), tb(*b);
    int hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ea.get());
        hits += ta.collide(tb, *b, *a);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CreateMaskedEntity(benchmark::State& state) {
    for (auto _ : state) {
        auto e = std::make_shared<Entity>(0, 0, nullptr, std::make_shared<Hitbox>(8, 8));
        benchmark::DoNotOptimize(e.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_CreateMaskedEntityStringTable(benchmark::State& state) {
    // The same entity, plus the two tables (its HITBOX's and its mask's) that were made with it.
    for (auto _ : state) {
        auto box = std::make_shared<Hitbox>(8, 8);
        auto e = std::make_shared<Entity>(0, 0, nullptr, box);
        StringTable hitbox(*box), mask(*box);
        benchmark::DoNotOptimize(e.get());
        benchmark::DoNotOptimize(&hitbox);
        benchmark::DoNotOptimize(&mask);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(BM_EntityAgainstGrid);
BENCHMARK(BM_EntityAgainstBoxes)->Arg(1000);
BENCHMARK(BM_PolygonAgainstPolygon);
BENCHMARK(BM_CircleAgainstSlopedGrid);
BENCHMARK(BM_Dispatch);
BENCHMARK(BM_DispatchStringTable);
BENCHMARK(BM_CreateMaskedEntity);
BENCHMARK(BM_CreateMaskedEntityStringTable);
