// The cost of a scene's membership changes: entities joining and leaving its
// update, render and type lists.
//
//   BM_EmptyScene/N       removing all of N members of one type and layer
//                         (removeAll, then updateLists); time_per_entity
//                         should not grow with N
//   BM_ReplaceOnePercent  32,000 members of one type, 1 % of them (320)
//                         leaving and joining again in one updateLists, as a
//                         frame of a busy scene has it

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vornik/Entity.h"
#include "vornik/Scene.h"

using namespace vornik;

namespace {

EntityArray typedEntities(int n) {
    EntityArray all;
    all.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto e = std::make_shared<Entity>(i % 320, i / 320);
        e->setHitbox(4, 4);
        e->set_type("thing");
        all.push_back(std::move(e));
    }
    return all;
}

void BM_EmptyScene(benchmark::State& state) {
    const int n = int(state.range(0));
    const EntityArray all = typedEntities(n);
    Scene scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.addList(all);
        scene.updateLists();
        state.ResumeTiming();
        scene.removeAll();
        scene.updateLists();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["time_per_entity"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReplaceOnePercent(benchmark::State& state) {
    const int n = 32000, replaced = n / 100;
    const EntityArray all = typedEntities(n);
    Scene scene;
    scene.addList(all);
    scene.updateLists();
    // Each frame the next 320 of a fixed scattered order leave and join again
    // (at the tails of the update and render lists, the head of the type list).
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 7919) % order.size();
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < replaced; ++i) {
            const EntityPtr& e = all[order[next]];
            next = (next + 1) % order.size();
            scene.remove(e);
            scene.add(e);
        }
        scene.updateLists();
    }
    state.counters["replaced"] = replaced;
}

}  // namespace

BENCHMARK(BM_EmptyScene)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceOnePercent)->Unit(benchmark::kMicrosecond);
