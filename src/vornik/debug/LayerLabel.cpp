/*
 * Gives a layer's console entry its text and its click behaviour: the base class flips the entry,
 * the new state becomes the layer's visibility in the current scene, the engine draws once, and
 * the console's debug drawing is set again so that its overlay is rebuilt.
 */
#include "vornik/debug/LayerLabel.h"

#include <string>

#include "platform/Event.h"
#include "vornik/Engine.h"
#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"

namespace vornik::debug {

LayerLabel::LayerLabel(int layer_, const platform::TextFormat& format) : VisibleLabel(format), layer(layer_) {
    // Writes the first text, so layer 3 starts as "Layer 3 [0]".
    set_count(0);
}

int LayerLabel::set_count(int count) {
    label->set_text("Layer " + std::to_string(layer) + " [" + std::to_string(count) + "]");
    return count;
}

void LayerLabel::onClick(platform::Event& event) {
    VisibleLabel::onClick(event);
    if (auto scene = VNK::get_scene()) scene->showLayer(layer, get_display());
    if (VNK::engine) VNK::engine->render();
    Console& console = VNK::get_console();
    // Rebuilds the screen list without the hidden layer's entities and redraws the overlay.
    console.set_debugDraw(console.get_debugDraw());
}

const MemberTable& LayerLabel::members() const {
    using M = Members<LayerLabel>;
    static const MemberTable table = VisibleLabel::members().with({
        M::field("layer", &LayerLabel::layer),
        M::custom(
            "count", [](const LayerLabel&, bool) { return MemberValue(); },
            [](LayerLabel& l, const MemberValue& v, bool) {
                // Only numbers are accepted: a double goes through toInt, and any other value is
                // refused with false, leaving the text as it was.
                if (!std::holds_alternative<int>(v) && !std::holds_alternative<double>(v)) return false;
                l.set_count(toInt(memberNumber(v)));
                return true;
            }),
    });
    return table;
}

}  // namespace vornik::debug
