#pragma once
// A layer's entry in the console's layer list: "Layer <n> [<count>]". A
// click hides or shows the layer in the current scene.

#include "vornik/debug/VisibleLabel.h"

namespace vornik::debug {

class LayerLabel : public VisibleLabel {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.debug.LayerLabel";

    /// An entry for the layer with the count 0.
    LayerLabel(int layer, const platform::TextFormat& format);

    /// Writes the entry's text; returns count.
    int set_count(int count);
    /// Flips the entry, records the layer's visibility in the current scene,
    /// draws the game once and refreshes the console's entity overlay.
    void onClick(platform::Event& event) override;

    /// The layer number.
    int layer;

    std::string classPath() const override { return CLASS_PATH; }
    /// By name: layer, and count, which can only be written (it reads as null).
    const MemberTable& members() const override;
};

}  // namespace vornik::debug
