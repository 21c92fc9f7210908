// Long random runs of membership and order changes, checked step by step
// against a plain model of the scene's update, render and type lists, also
// while a walk of a list is under way.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "scene_fixtures.h"

using namespace vornik;
using namespace scene_test;

namespace {

/// The lists as the scene should hold them, by entity number.
struct Model {
    std::vector<int> update;
    std::map<int, std::vector<int>> layers;
    std::map<std::string, std::vector<int>> types;

    static void erase(std::vector<int>& list, int id) { list.erase(std::find(list.begin(), list.end(), id)); }
};

class Numbered : public Probe {
public:
    Numbered(int id) : Probe(std::to_string(id)), id(id) {}
    int id;
    std::function<void(Numbered&)> onRender;
    void render() override {
        if (onRender) onRender(*this);
    }
};

std::vector<int> ids(const EntityArray& list) {
    std::vector<int> out;
    for (const EntityPtr& e : list) out.push_back(static_cast<Numbered&>(*e).id);
    return out;
}

TEST(SceneLists, RandomChurnKeepsEveryOrder) {
    resetGlobals();
    Scene scene;
    Model model;
    std::vector<std::shared_ptr<Numbered>> all;
    std::vector<int> members;  // ids of members, for picking
    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    const std::vector<std::string> typeNames{"", "a", "b", "c"};
    const int layerCount = 5;
    auto member = [&] { return all[size_t(members[size_t(pick(int(members.size())))])]; };
    // A member joins: at the tails of the update and render lists, the head of its type's.
    auto join = [&](Numbered& e) {
        members.push_back(e.id);
        model.update.push_back(e.id);
        model.layers[e.get_layer()].push_back(e.id);
        if (!e.get_type().empty()) {
            auto& t = model.types[e.get_type()];
            t.insert(t.begin(), e.id);
        }
    };

    auto check = [&](int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EntityArray got;
        scene.getAll(got);
        ASSERT_EQ(ids(got), model.update);
        std::vector<int> layersInUse;
        for (const auto& [layer, list] : model.layers) {
            if (list.empty()) continue;
            layersInUse.push_back(layer);
            got.clear();
            scene.getLayer(layer, got);
            ASSERT_EQ(ids(got), list) << "layer " << layer;
            ASSERT_EQ(scene.layerCount(layer), int(list.size()));
            ASSERT_EQ(static_cast<Numbered&>(*scene.layerFirst(layer)).id, list.front());
            ASSERT_EQ(static_cast<Numbered&>(*scene.layerLast(layer)).id, list.back());
        }
        ASSERT_EQ(scene.get_layers(), int(layersInUse.size()));
        int typesInUse = 0;
        for (const auto& [type, list] : model.types) {
            got.clear();
            scene.getType(type, got);
            ASSERT_EQ(ids(got), list) << "type " << type;
            ASSERT_EQ(scene.typeCount(type), int(list.size()));
            typesInUse += list.empty() ? 0 : 1;
        }
        ASSERT_EQ(scene.get_uniqueTypes(), typesInUse);
        ASSERT_EQ(scene.get_count(), int(model.update.size()));
    };

    for (int step = 0; step < 6000; ++step) {
        const int action = members.empty() ? 0 : pick(10);
        if (action <= 2) {  // a few new entities join
            const int n = 1 + pick(12);
            for (int i = 0; i < n; ++i) {
                auto e = std::make_shared<Numbered>(int(all.size()));
                e->set_layer(pick(layerCount));
                e->set_type(typeNames[size_t(pick(4))]);
                all.push_back(e);
                scene.add(e);
            }
            scene.updateLists();
            for (size_t id = all.size() - size_t(n); id < all.size(); ++id) join(*all[id]);
        } else if (action <= 4) {  // some members leave, one may join again at once
            const int n = 1 + pick(std::min(15, int(members.size())));
            std::vector<int> leaving;
            int lastQueued = 0;  // how often the last one to leave was queued for removal
            for (int i = 0; i < n; ++i) {
                auto e = member();
                scene.remove(e);
                if (std::find(leaving.begin(), leaving.end(), e->id) == leaving.end()) {
                    leaving.push_back(e->id);
                    lastQueued = 0;
                }
                if (e->id == leaving.back()) ++lastQueued;
            }
            // A second removal of an entity that has left cancels its queued addition.
            const bool rejoin = pick(3) == 0;
            const bool rejoins = rejoin && lastQueued == 1;
            if (rejoin) scene.add(all[size_t(leaving.back())]);
            scene.updateLists();
            for (int id : leaving) {
                Numbered& e = *all[size_t(id)];
                Model::erase(model.update, id);
                Model::erase(model.layers[e.get_layer()], id);
                if (!e.get_type().empty()) Model::erase(model.types[e.get_type()], id);
                Model::erase(members, id);
            }
            if (rejoins) join(*all[size_t(leaving.back())]);
        } else if (action == 5) {  // a member changes layer
            auto e = member();
            const int to = pick(layerCount);
            if (to != e->get_layer()) {
                Model::erase(model.layers[e->get_layer()], e->id);
                model.layers[to].push_back(e->id);
            }
            e->set_layer(to);
        } else if (action == 6) {  // a member changes type
            auto e = member();
            const std::string& to = typeNames[size_t(pick(4))];
            if (to != e->get_type()) {
                if (!e->get_type().empty()) Model::erase(model.types[e->get_type()], e->id);
                if (!to.empty()) {
                    auto& t = model.types[to];
                    t.insert(t.begin(), e->id);
                }
            }
            e->set_type(to);
        } else if (action == 7) {
            auto e = member();
            auto& list = model.layers[e->get_layer()];
            Model::erase(list, e->id);
            list.insert(list.begin(), e->id);
            ASSERT_TRUE(scene.bringToFront(e));
            ASSERT_TRUE(scene.isAtFront(e));
        } else {
            auto e = member();
            auto& list = model.layers[e->get_layer()];
            Model::erase(list, e->id);
            list.push_back(e->id);
            ASSERT_TRUE(scene.sendToBack(e));
            ASSERT_TRUE(scene.isAtBack(e));
        }
        check(step);
        if (HasFatalFailure()) return;
    }
}

// Render hooks move entities into, out of and within the one layer drawn
// while it is drawn. The walk must draw every entity that is in the layer
// when it is reached, in order, and none that left before.
TEST(SceneLists, AWalkFollowsTheChangesMadeDuringIt) {
    resetGlobals();
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Scene scene;
        scene.showLayer(1, false);  // the other entities wait on a hidden layer
        std::vector<std::shared_ptr<Numbered>> all;
        std::vector<int> shown, hidden;  // model of layer 0 and layer 1
        for (int i = 0; i < 120; ++i) {
            auto e = std::make_shared<Numbered>(i);
            e->set_layer(i % 2);
            (i % 2 ? hidden : shown).push_back(i);
            all.push_back(e);
            scene.add(e);
        }
        scene.updateLists();

        size_t next = 0;  // the model walk: the index in `shown` reached next
        std::vector<int> drawn, expected;
        auto eraseShown = [&](int id) {
            auto at = std::find(shown.begin(), shown.end(), id);
            if (size_t(at - shown.begin()) < next) --next;
            shown.erase(at);
        };
        for (auto& e : all) {
            e->onRender = [&](Numbered& self) {
                drawn.push_back(self.id);
                expected.push_back(next < shown.size() ? shown[next] : -1);
                ++next;
                for (int k = pick(6); k > 0; --k) {
                    switch (pick(4)) {
                        case 0:  // a shown entity leaves the layer
                            if (!shown.empty()) {
                                const int id = shown[size_t(pick(int(shown.size())))];
                                eraseShown(id);
                                hidden.push_back(id);
                                all[size_t(id)]->set_layer(1);
                            }
                            break;
                        case 1:  // a hidden entity joins it at the tail
                            if (!hidden.empty()) {
                                const size_t at = size_t(pick(int(hidden.size())));
                                const int id = hidden[at];
                                hidden.erase(hidden.begin() + std::ptrdiff_t(at));
                                shown.push_back(id);
                                all[size_t(id)]->set_layer(0);
                            }
                            break;
                        case 2:  // to the head: drawn first from now on, so not again in this walk
                            if (!shown.empty()) {
                                const int id = shown[size_t(pick(int(shown.size())))];
                                eraseShown(id);
                                shown.insert(shown.begin(), id);
                                ++next;
                                scene.bringToFront(all[size_t(id)]);
                            }
                            break;
                        default:  // to the tail: drawn (again) before the walk ends
                            if (!shown.empty()) {
                                const int id = shown[size_t(pick(int(shown.size())))];
                                eraseShown(id);
                                shown.push_back(id);
                                scene.sendToBack(all[size_t(id)]);
                            }
                            break;
                    }
                }
            };
        }
        scene.render();
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(next, shown.size());  // nothing left undrawn
        EntityArray layer;
        scene.getLayer(0, layer);
        EXPECT_EQ(ids(layer), shown);
        if (HasFailure()) return;
    }
}

}  // namespace
