// What the console writes and draws: frame statistics, memory, the entity
// count, the log panel, the debug panel, the button bar, the entity lists
// and the entity overlay.

#include <algorithm>
#include <cmath>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/Lib.h"
#include "platform/geom.h"
#include "vornik/Engine.h"
#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/debug/LayerList.h"
#include "vornik/utils/Input.h"

namespace vornik::debug {

namespace {

/// Whether the user is selecting in a read-out (the left button held after a
/// press on it) or has a selection there.
bool beingSelected(const platform::TextField& field) {
    if (field.get_selectionBeginIndex() < field.get_selectionEndIndex()) return true;
    return utils::Input::mouseDown && VNK::stage && VNK::stage->get_focus() == &field;
}

/// Replaces a field's text only when it changed (a new text lays the field
/// out again). A read-out being selected keeps its text until the selection
/// goes, so that what was selected can still be copied.
void setText(platform::TextField& field, const std::string& text) {
    if (field.get_text() != text && !beingSelected(field)) field.set_text(text);
}

/// The start of a line that a field `width` pixels wide can show: every
/// character is at least a pixel wide, so at most `width` of them (UTF-8 kept whole).
std::string_view visiblePart(std::string_view line, double width) {
    const size_t limit = width > 0 ? size_t(width) : 0;
    size_t chars = 0, i = 0;
    for (; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (chars++ == limit) break;
    }
    return line.substr(0, i);
}

/// The tab above a panel: a rectangle with a curved right corner, w wide and 20 high.
void drawTab(platform::Graphics& g, double w) {
    g.drawRect(0, 0, w - 20, 20);
    g.moveTo(w, 20);
    g.lineTo(w - 20, 20);
    g.lineTo(w - 20, 0);
    g.curveTo(w, 0, w, 20);
}

}  // namespace

platform::TextFormat& Console::format(int size, int color, const std::string& align) {
    _format.size = size;
    _format.color = color;
    using namespace platform::TextFormatAlign;
    if (align == LEFT || align == RIGHT || align == CENTER || align == JUSTIFY) _format.align = align;
    return _format;
}

// ---- statistics -----------------------------------------------------------------------

void Console::updateFPSRead() {
    // Infinite while no frame has taken a millisecond yet.
    const double fps = VNK::frameRate;
    setText(*_fpsReadText, "FPS: " + (std::isfinite(fps) ? numberToString(toInt(fps)) : numberToString(fps)));
    setText(*_fpsInfoText0,
            "Update: " + numberToString(VNK::_updateTime) + "ms\nRender: " + numberToString(VNK::_renderTime) + "ms");
    setText(*_fpsInfoText1,
            "System: " + numberToString(VNK::_systemTime) + "ms\nGame: " + numberToString(VNK::_gameTime) + "ms");
    setText(*_memReadText, memoryText(platform::System::totalMemory(), get_width() >= BIG_WIDTH_THRESHOLD));
}

std::string Console::memoryText(std::size_t bytes, bool wide) {
    const double megabytes = double(bytes) / 1024 / 1024;
    const double rounded = std::floor(megabytes * 100 + 0.5) / 100;
    return std::string(wide ? "Mem: " : "") + numberToString(rounded) + "MB";
}

void Console::updateEntityCount() {
    const auto scene = VNK::get_scene();
    setText(*_entReadText, numberToString(scene ? scene->get_count() : 0) + " Entities");
}

// ---- the log panel ----------------------------------------------------------------------

void Console::updateLog() {
    const int h = get_height();
    _logHeight = std::max(0, h - 60);
    _logBar.height = std::max(0, h - 68);
    // The bar's hit area follows the bar (the window may have been resized).
    _logBarGlobal.height = _logBar.height;
    _logLines = toInt(_logHeight / (wide_ ? 16.5 : 8.5));

    platform::Graphics& g = _logRead->graphics();
    g.clear();
    g.beginFill(0x000000, 0.75);
    drawTab(g, _logReadText0->get_width());
    const double textWidth = _logReadText1->get_width();
    if (_paused) {
        _logRead->set_y(40);
        g.drawRect(0, 20, get_width(), _logHeight);
        g.endFill();

        g.beginFill(0x202020, 1);
        g.drawRoundRect(_logBar.x, _logBar.y, _logBar.width, _logBar.height, 16, 16);
        g.endFill();
        const int count = int(LOG.size());
        // No thumb when not even one line fits: there is nothing to scroll through.
        if (_logLines > 0 && count > _logLines) {
            g.beginFill(0xFFFFFF, 1);
            g.drawRoundRect(_logBar.x + 2, toInt(_logBar.y + 2 + std::max(0.0, _logBar.height - 16) * _logScroll), 12,
                            12, 12, 12);
            g.endFill();
        }

        std::string text;
        if (count > 0 && _logLines > 0) {
            const int shown = std::min(_logLines, count);
            // Kept inside the log whatever _logScroll holds.
            const int first = count > _logLines ? std::clamp(toInt(std::floor((count - _logLines) * _logScroll + 0.5)),
                                                             0, count - shown)
                                                : 0;
            for (int i = first; i < first + shown; ++i) {
                text += visiblePart(LOG[size_t(i)], textWidth);
                text += '\n';
            }
        }
        setText(*_logReadText1, text);
        _logReadText1->set_height(_logHeight);
        _logReadText1->set_x(32);
        _logReadText1->set_y(24);
    } else {
        _logRead->set_y(h - 40);
        _logReadText1->set_height(20);
        g.drawRect(0, 20, get_width(), 20);
        g.endFill();
        setText(*_logReadText1, LOG.empty() ? std::string() : std::string(visiblePart(LOG.back(), textWidth)));
        _logReadText1->set_x(2);
        _logReadText1->set_y(21);
    }
    selectReadouts(_paused);
}

void Console::selectReadouts(bool selectable) {
    for (auto* t : {&_fpsReadText, &_fpsInfoText0, &_fpsInfoText1, &_memReadText, &_entReadText, &_debReadText1})
        (*t)->set_selectable(selectable);
    if (!selectable)
        for (auto* t : {&_logReadText1, &_debReadText0}) (*t)->set_selectable(false);
}

// ---- the debug panel ----------------------------------------------------------------------

void Console::updateDebugRead() {
    const bool wide = get_width() >= BIG_WIDTH_THRESHOLD;
    const auto scene = VNK::get_scene();
    const platform::Point sceneCamera = scene ? scene->camera : platform::Point();
    std::string text = "Mouse: " + numberToString(toInt(VNK::screen->get_mouseX() + sceneCamera.x)) + ", " +
                       numberToString(toInt(VNK::screen->get_mouseY() + sceneCamera.y)) +
                       "\nCamera: " + numberToString(VNK::camera->x) + ", " + numberToString(VNK::camera->y);
    if (SELECT_LIST.size() > 1) {
        text += "\n\nSelected: " + numberToString(double(SELECT_LIST.size()));
    } else if (SELECT_LIST.size() == 1) {
        const Entity& e = *SELECT_LIST.front();
        text += "\n\n- " + e.get_class() + " -\n";
        for (const std::string& name : WATCH_LIST) {
            MemberValue value;
            if (e.getMember(name, value, false) && !std::holds_alternative<std::monostate>(value))
                text += "\n" + name + ": " + memberText(value);
        }
    }
    setText(*_debReadText1, text);
    _debReadText1->setTextFormat(format(wide ? 16 : 8));

    _debReadText1->set_width(std::max(_debReadText0->get_width(), _debReadText1->get_textWidth() + 4));
    _debReadText1->set_height(_debReadText1->get_y() + _debReadText1->get_textHeight() + 4);
    _debRead->set_y(toInt(get_height() - _debReadText1->get_height()));

    platform::Graphics& g = _debRead->graphics();
    g.clear();
    g.beginFill(0x000000, 0.75);
    drawTab(g, _debReadText0->get_width());
    // Runs past the left and bottom edges: only its upper right corner shows rounded.
    g.drawRoundRect(-20, 20, _debReadText1->get_width() + 40, get_height() - _debRead->get_y(), 40, 40);
    g.endFill();
}

// ---- the buttons ----------------------------------------------------------------------------

void Console::updateButtons() {
    if (get_width() < BIG_WIDTH_THRESHOLD) {
        _butRead->set_x(180);
    } else {
        const double a = _fpsInfo->get_x() + _fpsInfoText0->get_width() + _fpsInfoText1->get_width();
        _butRead->set_x(a + toInt((_entRead->get_x() - a) * 0.5) - 30);
    }

    auto hovered = [](const platform::Bitmap& button) {
        const platform::Rectangle area = button.contentBounds();
        return area.contains(button.get_mouseX(), button.get_mouseY());
    };
    const bool press = utils::Input::mousePressed;
    const bool overView = hovered(*_butDebug);
    _butDebug->alpha = _butOutput->alpha = overView ? 1 : 0.5;
    if (overView && press) set_debug(!_debug);
    const bool overPlay = hovered(*_butPlay);
    _butPlay->alpha = _butPause->alpha = overPlay ? 1 : 0.5;
    if (overPlay && press && VNK::engine) {
        VNK::engine->paused = !VNK::engine->paused;
        renderEntities();
    }
    const bool overStep = hovered(*_butStep);
    _butStep->alpha = overStep ? 1 : 0.5;
    if (overStep && press) stepFrame();
    showButtons();
}

void Console::showButtons() {
    const bool enginePaused = VNK::engine && VNK::engine->paused;
    _butDebug->visible = _paused && !_debug;
    _butOutput->visible = _paused && _debug;
    _butPlay->visible = enginePaused;
    _butPause->visible = !enginePaused;
    _butStep->visible = _paused;
}

// ---- entity lists and the overlay ------------------------------------------------------------

void Console::updateEntityLists(bool fetch) {
    forgetRemovedEntities();
    const auto scene = VNK::get_scene();
    if (fetch) {
        ENTITY_LIST.clear();
        if (scene) scene->getAll(ENTITY_LIST);
        for (auto& entry : LAYER_LIST) entry.second = 0;
    }
    SCREEN_LIST.clear();
    for (const EntityPtr& e : ENTITY_LIST) {
        if (const Scene* own = e->get_scene(); own && scene && scene->layerVisible(e->get_layer())) {
            // The hit box where the entity is drawn (its graphic's scroll factors move it against the
            // camera) against the view, edges included. By the box, not the mask: a pixel mask never
            // meets a rectangle, yet its entity is on screen.
            const GraphicPtr& graphic = e->get_graphic();
            const double scrollX = graphic ? graphic->scrollX : 1, scrollY = graphic ? graphic->scrollY : 1;
            const platform::Point& camera = own->camera;
            const double left = e->get_x() - e->originX - camera.x * scrollX;
            const double top = e->get_y() - e->originY - camera.y * scrollY;
            if (left <= VNK::width && left + e->width >= 0 && top <= VNK::height && top + e->height >= 0)
                SCREEN_LIST.push_back(e);
        }
        if (fetch) ++LAYER_LIST[e->get_layer()];
    }
    if (fetch) _layerList->set(LAYER_LIST);
}

void Console::renderEntities() {
    _entScreen->visible = _debug;
    _entScreen->set_x(VNK::screen->get_x());
    _entScreen->set_y(VNK::screen->get_y());
    if (!_debug) return;

    selectedLookup_.clear();
    for (const EntityPtr& e : SELECT_LIST) selectedLookup_.push_back(e.get());
    std::sort(selectedLookup_.begin(), selectedLookup_.end());

    const double sx = VNK::screen->get_fullScaleX(), sy = VNK::screen->get_fullScaleY();
    const platform::Point& camera = *VNK::camera;
    platform::Graphics& g = outlines_->graphics();
    g.clear();
    for (const EntityPtr& e : SCREEN_LIST) {
        const GraphicPtr& graphic = e->get_graphic();
        const double scrollX = graphic ? graphic->scrollX : 1, scrollY = graphic ? graphic->scrollY : 1;
        const bool selected = std::binary_search(selectedLookup_.begin(), selectedLookup_.end(), e.get());
        const uint32_t boxColor = selected ? 0xFFFFFF : 0xFF0000;
        const uint32_t originColor = selected ? 0xFFFFFF : 0x00FF00;
        if (e->width != 0 && e->height != 0) {
            g.lineStyle(1, boxColor);
            g.drawRect((e->get_x() - e->originX - camera.x * scrollX) * sx,
                       (e->get_y() - e->originY - camera.y * scrollY) * sy, e->width * sx, e->height * sy);
            if (debugDraw_ && e->get_mask()) {
                g.lineStyle(1, 0x0000FF);
                e->get_mask()->debugDraw(g, sx, sy);
            }
        }
        g.lineStyle(1, originColor);
        g.drawCircle((e->get_x() - camera.x * scrollX) * sx, (e->get_y() - camera.y * scrollY) * sy, 3);
    }

    // The picture covers the window; the overlay stands at the screen's origin.
    const int w = std::max(1, get_width()), h = std::max(1, get_height());
    std::shared_ptr<platform::BitmapData>& picture = outlinePicture_->bitmapData;
    if (!picture || picture->width() != w || picture->height() != h)
        picture = std::make_shared<platform::BitmapData>(w, h, true, 0);
    else picture->fillRect(picture->rect(), 0);
    outlinePicture_->set_x(-_entScreen->get_x());
    outlinePicture_->set_y(-_entScreen->get_y());
    const platform::Matrix toWindow(1, 0, 0, 1, _entScreen->get_x(), _entScreen->get_y());
    if (!g.empty()) picture->draw(*outlines_, &toWindow);
}

bool Console::set_debugDraw(bool value) {
    debugDraw_ = value;
    updateEntityLists(false);
    renderEntities();
    return value;
}

}  // namespace vornik::debug
