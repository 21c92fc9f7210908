#include "vornik/debug/LayerLabel.h"

#include <string>

#include "vornik/Engine.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"

namespace vornik::debug {

LayerLabel::LayerLabel(int layer_, const platform::TextFormat& format) : VisibleLabel(format), layer(layer_) {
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

}  // namespace vornik::debug
