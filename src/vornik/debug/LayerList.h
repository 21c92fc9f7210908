#pragma once
// The console's layer list: a panel at the right edge that lists every
// layer of the current scene holding entities, lowest number first, with
// its entity count, and a "Masks" entry after them. Entries below the
// panel's height are cut off.

#include <memory>
#include <unordered_map>

#include "platform/Display.h"
#include "platform/TextField.h"
#include "vornik/Reflect.h"
#include "vornik/debug/LayerLabel.h"
#include "vornik/debug/MaskLabel.h"

namespace vornik::debug {

class LayerList : public platform::Sprite, public Reflectable {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.debug.LayerList";

    explicit LayerList(int width = 250, int height = 400);

    /// Orders layer numbers ascending: a - b (saturated to the int range).
    static int layerSort(int a, int b);
    /// Rebuilds the layer entries from layer numbers and entity counts;
    /// layers with no entities get none. Each entry shows the scene's
    /// visibility of its layer; the "Masks" entry (made once) follows them.
    void set(const std::unordered_map<int, int>& layerCounts);

    /// The layer entries by layer number.
    std::unordered_map<int, std::shared_ptr<LayerLabel>> _labels;
    /// The "Masks" entry, made by the first set().
    std::shared_ptr<MaskLabel> _maskLabel;
    /// The entries' format: the console font, size 16, white.
    platform::TextFormat _textFormat;

    std::string classPath() const override { return CLASS_PATH; }
    /// By name: _labels, _maskLabel and _textFormat, which read as null.
    const MemberTable& members() const override;
};

}  // namespace vornik::debug
