/*
 * Builds and refreshes the console's layer panel. The constructor clips the panel to its size with
 * a mask sprite and paints a faint black background. set() removes every old entry and makes one
 * LayerLabel for each layer with entities, in ascending order and twenty pixels apart. Each
 * entry's state comes from the current scene. A single MaskLabel, kept across calls, is placed
 * below the last entry.
 */
#include "vornik/debug/LayerList.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"

namespace vornik::debug {

LayerList::LayerList(int width, int height) : _textFormat(Console::fontName(), 16, 0xFFFFFF) {
    // The clipping shape: entries below the panel's height are cut off.
    auto clip = std::make_shared<platform::Sprite>();
    clip->graphics().beginFill(0x000000);
    clip->graphics().drawRect(0, 0, width, height);
    clip->graphics().endFill();
    addChild(clip);
    mask = clip;

    graphics().beginFill(0x000000, 0.15);
    graphics().drawRect(0, 0, width, height);
    graphics().endFill();
}

int LayerList::layerSort(int a, int b) {
    // Subtracting in 64 bits avoids int overflow: layerSort(INT_MIN, 1) is clamped to INT_MIN and
    // stays negative instead of wrapping to a positive value.
    const int64_t d = int64_t(a) - int64_t(b);
    return int(std::clamp<int64_t>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void LayerList::set(const std::unordered_map<int, int>& layerCounts) {
    for (auto& [layer, label] : _labels) removeChild(*label);
    _labels.clear();

    std::vector<int> layers;
    for (const auto& [layer, count] : layerCounts)
        if (count > 0) layers.push_back(layer);
    std::sort(layers.begin(), layers.end(), [](int a, int b) { return layerSort(a, b) < 0; });

    const std::shared_ptr<Scene> scene = VNK::get_scene();
    for (size_t i = 0; i < layers.size(); ++i) {
        const int layer = layers[i];
        auto label = std::make_shared<LayerLabel>(layer, _textFormat);
        _labels[layer] = label;
        label->set_count(layerCounts.at(layer));
        // Without a scene, every entry starts shown.
        label->set_display(!scene || scene->layerVisible(layer));
        label->set_y(20.0 * double(i) + 5);
        addChild(label);
    }
    if (!_maskLabel) {
        _maskLabel = std::make_shared<MaskLabel>(_textFormat);
        addChild(_maskLabel);
    }
    // With three layers the entries sit at y 5, 25 and 45, and the Masks entry sits at y 65; with
    // none it sits at 5.
    _maskLabel->set_y(20.0 * double(layers.size()) + 5);
}

const MemberTable& LayerList::members() const {
    using M = Members<LayerList>;
    static const MemberTable table({M::object("_labels", &LayerList::_labels),
                                    M::object("_maskLabel", &LayerList::_maskLabel),
                                    M::object("_textFormat", &LayerList::_textFormat)});
    return table;
}

}  // namespace vornik::debug
