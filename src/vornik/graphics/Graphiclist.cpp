/*
 * Holds an ordered list of shared graphics and forwards update, destroy and drawing to each one in
 * turn. add fixes the list's drawing path from its first graphic and can only raise active;
 * removals rebuild the list through a spare vector and recompute active from what remains. Each
 * drawing method moves the point by the list's offset and scales the camera by its scroll factors.
 * prepare then fills the scratch point and camera that each visible graphic is handed.
 */
#include "vornik/graphics/Graphiclist.h"

#include <algorithm>
#include <stdexcept>

namespace vornik::graphics {

Graphiclist::Graphiclist(const std::vector<GraphicPtr>& graphics) {
    for (const auto& g : graphics) add(g);
}

GraphicPtr Graphiclist::add(const GraphicPtr& graphic) {
    if (!graphic) return graphic;
    // An emptied list (count 0) takes its drawing path from the next graphic; later graphics must
    // match it.
    if (_count == 0) blit = graphic->blit;
    else if (graphic->blit != blit)
        throw std::runtime_error("Can't add graphic objects with different render methods.");
    _graphics.push_back(graphic);
    ++_count;
    // This only raises active; removals and updateCheck are what lower it.
    if (!active) active = graphic->active;
    return graphic;
}

GraphicPtr Graphiclist::remove(const GraphicPtr& graphic) {
    // A graphic not in the list is returned untouched, with count and active unchanged.
    if (std::find(_graphics.begin(), _graphics.end(), graphic) == _graphics.end()) return graphic;
    // The argument may refer into _graphics itself (an element of
    // get_children()), which the rebuild below clears: hold it first.
    GraphicPtr held = graphic;
    _temp.clear();
    for (auto& g : _graphics) {
        // Every duplicate is dropped and counted, so a graphic added twice and then removed lowers
        // count by 2.
        if (g == held) --_count;
        else _temp.push_back(g);
    }
    _graphics.swap(_temp);
    _temp.clear();
    updateCheck();
    return held;
}

void Graphiclist::removeAt(int index) {
    if (_graphics.empty()) return;
    // E.g. with 3 graphics, index 4 removes the second one, while index -1 gives -1 and removes
    // nothing.
    const int i = index % int(_graphics.size());  // keeps the sign of index
    if (i >= 0) remove(_graphics[size_t(i)]);     // holds its argument and rechecks activity
    else updateCheck();
}

void Graphiclist::removeAll() {
    _graphics.clear();
    _temp.clear();
    _count = 0;
    active = false;
}

void Graphiclist::updateCheck() {
    active = std::any_of(_graphics.begin(), _graphics.end(), [](const GraphicPtr& g) { return g->active; });
}

void Graphiclist::update() {
    // Index loop: an update may add graphics to this list.
    for (size_t k = 0; k < _graphics.size(); ++k) {
        // The copy keeps the graphic alive even if its own update removes it from this list.
        GraphicPtr g = _graphics[k];
        if (g->active) g->update();
    }
}

void Graphiclist::destroy() {
    for (size_t k = 0; k < _graphics.size(); ++k) {
        GraphicPtr g = _graphics[k];
        g->destroy();
    }
}

bool Graphiclist::prepare(const Graphic& g, const platform::Point& point, const platform::Point& camera) {
    if (!g.get_visible()) return false;
    // Relative graphics are placed from the list's shifted point; the others are placed from the
    // origin and ignore the list's offset.
    if (g.relative) _point.setTo(point.x, point.y);
    else _point.setTo(0, 0);
    _camera.setTo(camera.x, camera.y);
    return true;
}

void Graphiclist::render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) {
    const platform::Point p(point.x + get_x(), point.y + get_y());
    // E.g. camera x 100 with scrollX 0.5 hands 50 on to the children.
    const platform::Point c(camera.x * scrollX, camera.y * scrollY);
    for (size_t k = 0; k < _graphics.size(); ++k) {
        Graphic& g = *_graphics[k];
        if (prepare(g, p, c)) g.render(target, _point, _camera);
    }
}

void Graphiclist::renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) {
    const platform::Point p(point.x + get_x(), point.y + get_y());
    const platform::Point c(camera.x * scrollX, camera.y * scrollY);
    for (size_t k = 0; k < _graphics.size(); ++k) {
        Graphic& g = *_graphics[k];
        if (prepare(g, p, c)) g.renderAtlas(layer, _point, _camera);
    }
}

void Graphiclist::renderList(
    const std::function<void(Graphic&, const platform::Point&, const platform::Point&)>& renderFunc,
    const platform::Point& point, const platform::Point& camera) {
    if (!renderFunc) throw std::invalid_argument("renderList needs a function");
    const platform::Point p(point.x + get_x(), point.y + get_y());
    const platform::Point c(camera.x * scrollX, camera.y * scrollY);
    for (size_t k = 0; k < _graphics.size(); ++k) {
        Graphic& g = *_graphics[k];
        if (prepare(g, p, c)) renderFunc(g, _point, _camera);
    }
}

const MemberTable& Graphiclist::members() const {
    using M = Members<Graphiclist>;
    // Built once, on the first call: Graphic's entries plus the list's own.
    static const MemberTable table = Graphic::members().with({
        M::object("children", &Graphiclist::get_children),
        M::property("count", &Graphiclist::get_count),
        M::object("_graphics", &Graphiclist::_graphics),
        M::object("_temp", &Graphiclist::_temp),
        M::field("_count", &Graphiclist::_count),
        M::object("_camera", &Graphiclist::_camera),
    });
    return table;
}

}  // namespace vornik::graphics
