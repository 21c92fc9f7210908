// The console from frame to frame: the per-frame step, pausing and the
// views, single-frame steps, and the mouse and key gestures of the paused
// debug view (selecting, dragging, panning) and of the output view (the log's
// scroll bar).

#include <algorithm>

#include "platform/Display.h"
#include "platform/geom.h"
#include "vornik/Engine.h"
#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/debug/LayerList.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

namespace vornik::debug {

using utils::Input;
using utils::Key;

namespace {

// A missing engine counts as running, so the layer list stays hidden and the paused-only gestures
// and keys are skipped.
bool enginePaused() { return VNK::engine && VNK::engine->paused; }

}  // namespace

// ---- the per-frame step --------------------------------------------------------------

void Console::update() {
    // Runs before the enabled and visible check, so the lists drop entities that left the current
    // scene even while the console is hidden or disabled.
    forgetRemovedEntities();
    if (!_enabled || !_visible || !VNK::engine) return;

    // Aligns the entity read-out to the right edge by its text's width. The layer list sits 20
    // pixels in from the right and is centred vertically: with a height of 600 and a list 200
    // high, y is 200.
    _entRead->set_x(get_width() - _entReadText->get_width());
    _layerList->set_x(get_width() - _layerList->get_width() - 20);
    _layerList->set_y((get_height() - _layerList->get_height()) * 0.5);
    _layerList->visible = enginePaused() && _debug;

    if (_butRead->visible) updateButtons();

    // Three states follow. Running, only the statistics refresh. Paused in the debug view, the
    // mouse and key gestures run. Paused in the output view, only the log's scroll bar reacts.
    if (!_paused) {
        updateFPSRead();
        updateEntityCount();
    } else if (_debug) {
        const auto scene = VNK::get_scene();
        // The lists are fetched again only when the scene's count differs from ENTITY_LIST's size.
        // Otherwise only the on-screen list is rebuilt from the entities already held.
        updateEntityLists(scene && scene->get_count() != int(ENTITY_LIST.size()));
        if (enginePaused()) {
            if (Input::mousePressed) {
                // A press counts as off the debug panel when it lies right of the panel's text or
                // above the panel.
                const bool offDebugPanel = Input::get_mouseFlashX() > _debReadText1->get_width() ||
                                           Input::get_mouseFlashY() < _debRead->get_y();
                // A press with y of 20 or less, on the layer list or on a focused text field
                // starts no gesture. Otherwise, without SHIFT it starts a selection; with SHIFT it
                // drags the selection if there is one, else it pans.
                if (Input::get_mouseFlashY() > 20 && offDebugPanel && !overLayerList() && !pressedOnText()) {
                    if (!Input::check(Key::SHIFT)) startSelection();
                    else if (!SELECT_LIST.empty()) startDragging();
                    else startPanning();
                }
            } else {
                // Gestures advance only on frames without a new press, and each update ends its
                // own gesture on the release.
                if (_selecting) updateSelection();
                if (_dragging) updateDragging();
                if (_panning) updatePanning();
            }
            if (Input::pressed(Key::A)) selectAll();
            // With SHIFT, each arrow press moves the selection one pixel. With nothing selected,
            // held arrows pan the camera every frame instead.
            if (Input::check(Key::SHIFT)) {
                if (!SELECT_LIST.empty()) {
                    if (Input::pressed("_ARROWS")) updateKeyMoving();
                } else if (Input::check("_ARROWS")) {
                    updateKeyPanning();
                }
            }
        } else {
            // Played under the paused console: the overlay and readouts follow the game.
            renderEntities();
            updateFPSRead();
            updateEntityCount();
        }
        // The debug panel refreshes on every paused frame, whether the engine runs or not.
        updateDebugRead();
    } else {
        // In the output view a press can start scrolling, which then continues on the following
        // frames until the button is let go.
        if (_scrolling) updateScrolling();
        else if (Input::mousePressed) startScrolling();
    }

    // Checked last, so the gestures of this frame ran under the old state before set_paused clears
    // them.
    if (Input::pressed(toggleKey)) set_paused(!_paused);
}

bool Console::pressedOnText() const {
    // The last left press gave the focus to the text field it landed on.
    return VNK::stage && VNK::stage->get_focus() != nullptr;
}

bool Console::overLayerList() const {
    // Hit-tests the stage mouse position, and only while the list is visible.
    return _layerList->visible && VNK::stage && _layerList->hitTestPoint(VNK::stage->mouseX, VNK::stage->mouseY);
}

void Console::forgetRemovedEntities() {
    // Skips the scene lookup when there is nothing to prune.
    if (ENTITY_LIST.empty() && SCREEN_LIST.empty() && SELECT_LIST.empty()) return;
    const Scene* scene = VNK::get_scene().get();
    // An entity counts as removed once its scene is no longer the current one, which also drops
    // every entity when the scene changes.
    auto gone = [scene](const EntityPtr& e) { return e->get_scene() != scene; };
    for (EntityArray* list : {&ENTITY_LIST, &SCREEN_LIST, &SELECT_LIST}) std::erase_if(*list, gone);
}

// ---- pause and views -------------------------------------------------------------------

void Console::clearGestures() {
    // Also erases any selection rectangle that is still drawn.
    _scrolling = _selecting = _dragging = _panning = false;
    _entSelect->graphics().clear();
}

bool Console::set_paused(bool value) {
    // A disabled console returns false and changes nothing.
    if (!_enabled) return false;
    _paused = value;
    // Pausing the console also pauses the engine. The play button can later resume the engine
    // while the console stays paused.
    if (VNK::engine) VNK::engine->paused = value;
    // Selectable while paused, in either view.
    selectReadouts(value);
    _back->visible = value;
    _entScreen->visible = value;
    _butRead->visible = value;
    // A gesture begun in one state does not carry over into the other.
    clearGestures();
    showButtons();
    if (value) {
        // set_debug(true) refetches the lists and redraws the panels and the overlay.
        if (_debug) set_debug(true);
        else updateLog();
    } else {
        _debRead->visible = false;
        _logRead->visible = true;
        updateLog();
        // Unpausing empties all three lists, so no selection or entity pointers are kept while the
        // game runs.
        ENTITY_LIST.clear();
        SCREEN_LIST.clear();
        SELECT_LIST.clear();
    }
    return _paused;
}

bool Console::set_debug(bool value) {
    if (!_enabled) return false;
    _debug = value;
    _debRead->visible = value;
    _logRead->visible = !value;
    showButtons();
    // Entering the debug view refetches the lists; leaving it redraws the log. renderEntities then
    // shows or hides the overlay by _debug.
    if (value) updateEntityLists(true);
    else updateLog();
    renderEntities();
    return _debug;
}

void Console::stepFrame() {
    if (!VNK::engine) return;
    // Advances exactly one frame while paused, then refetches the lists so the overlay follows the
    // new positions.
    VNK::engine->update();
    VNK::engine->render();
    updateEntityCount();
    updateEntityLists(true);
    renderEntities();
}

// ---- dragging the selection ---------------------------------------------------------------

void Console::startDragging() {
    _dragging = true;
    // _entRect's x and y hold the last mouse position for dragging and panning, not a rectangle
    // corner.
    _entRect.x = Input::get_mouseX();
    _entRect.y = Input::get_mouseY();
}

void Console::updateDragging() {
    // Moves by the mouse travel since the last frame: a mouse going from 100 to 104 moves every
    // selected entity 4 to the right.
    moveSelected(toInt(Input::get_mouseX() - _entRect.x), toInt(Input::get_mouseY() - _entRect.y));
    _entRect.x = Input::get_mouseX();
    _entRect.y = Input::get_mouseY();
    // The release is checked after the final move, so the last bit of travel still applies.
    if (Input::mouseReleased) _dragging = false;
}

void Console::moveSelected(int xDelta, int yDelta) {
    forgetRemovedEntities();
    const platform::Point& camera = *VNK::camera;
    for (const EntityPtr& e : SELECT_LIST) {
        // get_x of an entity that follows the camera adds the camera: move the stored position only.
        const double followX = e->followCamera ? camera.x : 0;
        const double followY = e->followCamera ? camera.y : 0;
        e->set_x(e->get_x() - followX + xDelta);
        e->set_y(e->get_y() - followY + yDelta);
    }
    // Renders so that the moved entities show while the engine is paused, then redraws the overlay
    // and rebuilds the on-screen list.
    if (VNK::engine) VNK::engine->render();
    renderEntities();
    updateEntityLists(true);
}

// ---- panning the camera ----------------------------------------------------------------------

void Console::startPanning() {
    _panning = true;
    _entRect.x = Input::get_mouseX();
    _entRect.y = Input::get_mouseY();
}

void Console::updatePanning() {
    // Ending before panning still applies the release frame's travel. The camera moves against the
    // mouse: dragging 10 pixels right lowers camera x by 10, so the scene follows the pointer.
    if (Input::mouseReleased) _panning = false;
    panCamera(toInt(_entRect.x - Input::get_mouseX()), toInt(_entRect.y - Input::get_mouseY()));
    _entRect.x = Input::get_mouseX();
    _entRect.y = Input::get_mouseY();
}

void Console::panCamera(int xDelta, int yDelta) {
    VNK::camera->x += xDelta;
    VNK::camera->y += yDelta;
    if (VNK::engine) VNK::engine->render();
    updateEntityLists(true);
    renderEntities();
}

void Console::setCamera(int x, int y) {
    VNK::camera->x = x;
    VNK::camera->y = y;
    if (VNK::engine) VNK::engine->render();
    updateEntityLists(true);
    renderEntities();
}

// ---- selecting ---------------------------------------------------------------------------------

void Console::startSelection() {
    _selecting = true;
    // Starts as a zero-size rectangle at the press point.
    _entRect = platform::Rectangle(Input::get_mouseFlashX(), Input::get_mouseFlashY(), 0, 0);
}

void Console::updateSelection() {
    // Width and height go negative when the mouse is dragged left or up; selectEntities normalises
    // them.
    _entRect.width = Input::get_mouseFlashX() - _entRect.x;
    _entRect.height = Input::get_mouseFlashY() - _entRect.y;
    platform::Graphics& g = _entSelect->graphics();
    if (Input::mouseReleased) {
        selectEntities(_entRect);
        renderEntities();
        _selecting = false;
        g.clear();
        return;
    }
    g.clear();
    g.lineStyle(1, 0xFFFFFF);
    g.drawRect(_entRect.x, _entRect.y, _entRect.width, _entRect.height);
}

void Console::selectEntities(platform::Rectangle& rect) {
    // Normalises the rectangle: x 200 with width -50 becomes x 150 with width 50. A zero extent
    // becomes 1, so a plain click can still hit a marker.
    if (rect.width < 0) {
        rect.width = -rect.width;
        rect.x -= rect.width;
    } else if (rect.width == 0) {
        rect.width = 1;
    }
    if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
    } else if (rect.height == 0) {
        rect.height = 1;
    }

    // Markers are 6 by 6 squares around each entity's origin, in scaled screen pixels, so they
    // match the drawn circles.
    const double sx = VNK::screen->get_fullScaleX(), sy = VNK::screen->get_fullScaleY();
    const platform::Point& camera = *VNK::camera;
    // Without CONTROL the hits replace the selection. With CONTROL each hit toggles in or out of
    // the current selection.
    if (!Input::check(Key::CONTROL)) SELECT_LIST.clear();
    for (const EntityPtr& e : SCREEN_LIST) {
        // The marker sits on the origin where the entity is drawn (its graphic's scroll factors included).
        const GraphicPtr& graphic = e->get_graphic();
        const double scrollX = graphic ? graphic->scrollX : 1, scrollY = graphic ? graphic->scrollY : 1;
        // VNK::rect is a shared scratch rectangle, overwritten for each entity.
        platform::Rectangle& marker = VNK::rect;
        marker.setTo((e->get_x() - camera.x * scrollX) * sx - 3, (e->get_y() - camera.y * scrollY) * sy - 3, 6, 6);
        if (!rect.intersects(marker)) continue;
        auto it = std::find(SELECT_LIST.begin(), SELECT_LIST.end(), e);
        if (it != SELECT_LIST.end()) SELECT_LIST.erase(it);
        else SELECT_LIST.push_back(e);
    }
}

void Console::selectAll() {
    // Toggles by count alone. When as many entities are selected as are on screen, the selection
    // is emptied; otherwise every on-screen entity is selected, e.g. 3 of 5 become all 5.
    const size_t selected = SELECT_LIST.size();
    SELECT_LIST.clear();
    if (selected != SCREEN_LIST.size() && !SCREEN_LIST.empty())
        SELECT_LIST.insert(SELECT_LIST.end(), SCREEN_LIST.begin(), SCREEN_LIST.end());
    renderEntities();
}

// ---- moving and panning by keys --------------------------------------------------------------

void Console::updateKeyMoving() {
    platform::Point& p = VNK::point;
    // pressed() gives one step per key press; opposite keys cancel each other to 0.
    p.x = int(Input::pressed(Key::RIGHT)) - int(Input::pressed(Key::LEFT));
    p.y = int(Input::pressed(Key::DOWN)) - int(Input::pressed(Key::UP));
    if (p.x != 0 || p.y != 0) moveSelected(toInt(p.x), toInt(p.y));
}

void Console::updateKeyPanning() {
    platform::Point& p = VNK::point;
    // check() holds for every frame the key is down, so panning continues at one pixel per frame.
    p.x = int(Input::check(Key::RIGHT)) - int(Input::check(Key::LEFT));
    p.y = int(Input::check(Key::DOWN)) - int(Input::check(Key::UP));
    panCamera(toInt(p.x), toInt(p.y));
}

// ---- the log's scroll bar ------------------------------------------------------------------------

void Console::startScrolling() {
    // There is nothing to scroll when no line fits or the whole log fits.
    if (_logLines <= 0 || int(LOG.size()) <= _logLines) return;
    // Scrolling starts only when the press lands inside the bar's hit area.
    _scrolling = _logBarGlobal.contains(Input::get_mouseFlashX(), Input::get_mouseFlashY());
}

void Console::updateScrolling() {
    // Ends once the button is up, but the release frame still sets the position.
    _scrolling = Input::mouseDown;
    // Scales the mouse y between the bar's top and bottom into the 0 to 1 range that updateLog
    // reads as its scroll position.
    _logScroll = VNK::scaleClamp(Input::get_mouseFlashY(), _logBarGlobal.y, _logBarGlobal.bottom(), 0, 1);
    updateLog();
}

}  // namespace vornik::debug
