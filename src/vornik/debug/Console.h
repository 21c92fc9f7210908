#pragma once
// The engine's debug console: an overlay of display objects on the stage,
// above the game's screen, in window pixels whatever the screen's scale.
//
// Running, it shows the frame rate, the timing (in windows at least
// BIG_WIDTH_THRESHOLD wide) and the memory in use at the top left, the
// entity count at the top right and the last log line along the bottom.
// The toggle key (192 by default) pauses the game under the console, which
// then dims the game and shows one of two views:
// - the debug view: every entity on screen outlined with its mask and
//   origin; a drag selects entities (Ctrl toggles them), A selects all,
//   Shift-drag or Shift+arrows move the selection or, with nothing
//   selected, pan the camera; a panel lists the layers, whose entries hide
//   and show layers and masks; the debug panel shows the pointer, the camera
//   and the watched members of a single selected entity;
// - the output view: the log (its last LOG_LIMIT lines) with a scroll bar.
// Buttons switch the views, run the game under the paused console and step
// it by single frames.
//
// The console exists once VNK::get_console() is first called; it shows
// nothing until enable(). The engine calls update() once per logic step,
// also while paused; the game never creates the console itself.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Display.h"
#include "platform/Lib.h"
#include "platform/TextField.h"
#include "platform/geom.h"
#include "vornik/Entity.h"
#include "vornik/Reflect.h"
#include "vornik/debug/TraceCapture.h"
#include "vornik/utils/Key.h"

namespace vornik::debug {

class LayerList;

class Console : public Reflectable {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.debug.Console";
    /// Windows at least this wide get the wide layout.
    static constexpr int BIG_WIDTH_THRESHOLD = 420;
    /// The log keeps this many lines, dropping the oldest.
    static constexpr std::size_t LOG_LIMIT = 1000;
    /// The default toggle key (the key left of 1).
    static constexpr int DEFAULT_TOGGLE_KEY = utils::Key::TILDE;

    /// The console, not yet enabled. Defines the input control "_ARROWS"
    /// (key codes 39, 37, 40, 38). Only VNK::get_console() makes one.
    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// The console's font: the asset "font/04B_03__.ttf", else VNK::defaultFont's.
    static std::string fontName();

    // --- set-up ----------------------------------------------------------------
    /// Builds the overlay, puts it on the stage and starts unpaused, the debug
    /// view chosen, and (again) defines "_ARROWS", which a new engine's input
    /// reset forgets. toggleKey is stored even when the console is enabled
    /// already, which changes nothing else. When a console picture cannot be
    /// loaded the console stays disabled (and can be enabled later). With
    /// TraceCapture::Yes every trace becomes a log line and is still printed.
    /// Throws std::logic_error without an engine on the stage.
    void enable(std::optional<TraceCapture> traceCapture = std::nullopt, int toggleKey = DEFAULT_TOGGLE_KEY);
    /// Puts the overlay (back) on the stage.
    void show();
    /// Takes the overlay off the stage; update() then does nothing, the toggle key included.
    void hide();
    /// The overlay's visibility; an invisible console still updates.
    bool get_visible() const;
    bool set_visible(bool value);
    /// Rebuilds the dimmed background for the window size (the stage's "resize").
    void onResize();

    // --- log and watch list ----------------------------------------------------
    /// Joins the values' texts with " " ("null" for no value) and appends the
    /// text as one line, or one line per "\n"-separated piece.
    void log(const std::vector<MemberValue>& data);
    /// Adds member names to the watch list: every one of several, else the
    /// only one; no names add nothing.
    void watch(const std::vector<MemberValue>& properties);
    /// The trace output while captured: "<className>(<lineNumber>): <value>"
    /// becomes one log line and is printed.
    void traceLog(const std::string& value, const platform::Lib::TracePosition& infos);

    // --- frame and pause -------------------------------------------------------
    /// The per-frame step: layout, the console's keys and mouse gestures, readouts.
    void update();
    bool get_paused() const { return _paused; }
    /// Pauses or resumes the console and the engine; resuming forgets the
    /// selection. Does nothing and answers false before enable().
    bool set_paused(bool value);
    bool get_debug() const { return _debug; }
    /// Chooses the debug view (true) or the output view. Does nothing and
    /// answers false before enable().
    bool set_debug(bool value);
    bool get_debugDraw() const { return debugDraw_; }
    /// Whether the overlay draws masks; rebuilds the screen list and redraws.
    bool set_debugDraw(bool value);
    /// One logic step and one render of the engine, whatever its pause flag.
    void stepFrame();

    // --- gestures of the paused debug view ------------------------------------
    void startDragging();
    void updateDragging();
    /// Moves every selected entity by whole pixels, then redraws.
    void moveSelected(int xDelta, int yDelta);
    void startPanning();
    void updatePanning();
    /// Moves the camera by whole pixels, then redraws.
    void panCamera(int xDelta, int yDelta);
    void setCamera(int x, int y);
    void startSelection();
    void updateSelection();
    /// Selects the on-screen entities whose 6 × 6 origin marker the rectangle
    /// (window pixels relative to the screen) touches; with Ctrl held toggles
    /// them in the selection instead. The rectangle is normalised in place.
    void selectEntities(platform::Rectangle& rect);
    /// Selects everything on screen, or nothing when everything is selected.
    void selectAll();
    void updateKeyMoving();
    void updateKeyPanning();
    // --- the log's scroll bar (output view) ------------------------------------
    void startScrolling();
    void updateScrolling();

    // --- readouts ----------------------------------------------------------------
    /// Refetches the scene's entities and layer counts (with fetch) and
    /// rebuilds the list of entities on screen in visible layers.
    void updateEntityLists(bool fetch = true);
    /// Draws the entity overlay: boxes, masks and origins.
    void renderEntities();
    /// Lays out the log panel: the last line, or (paused) the scrollable log.
    void updateLog();
    void updateFPSRead();
    /// The memory readout for a byte count: megabytes to two decimals, after
    /// "Mem: " in the wide layout ("Mem: 1.23MB" for 1288490 bytes).
    static std::string memoryText(std::size_t bytes, bool wide);
    void updateDebugRead();
    void updateEntityCount();
    void updateButtons();
    /// Rewrites the shared text format (an unknown alignment keeps the old one) and returns it.
    platform::TextFormat& format(int size = 16, int color = 0xFFFFFF, const std::string& align = "left");

    /// VNK::windowWidth and VNK::windowHeight.
    int get_width() const;
    int get_height() const;

    std::string classPath() const override { return CLASS_PATH; }
    /// By name: toggleKey and the properties visible, debugDraw, paused and
    /// debug read and write; width, height and the state below read only
    /// (its display objects and lists read as null).
    const MemberTable& members() const override;

    // --- state, public for tools and tests: change it through the operations above.
    int toggleKey = DEFAULT_TOGGLE_KEY;
    bool _enabled = false;
    /// The overlay is on the stage.
    bool _visible = false;
    bool _paused = false;
    /// While paused: the debug view rather than the output view.
    bool _debug = false;
    /// Mouse gestures in progress.
    bool _scrolling = false;
    bool _selecting = false;
    bool _dragging = false;
    bool _panning = false;

    /// The overlay's root, at (0, 0) on the stage.
    std::shared_ptr<platform::Sprite> _sprite;
    /// The format format() rewrites.
    platform::TextFormat _format;
    /// The window-sized dimmed background with the logo (shown while paused).
    std::shared_ptr<platform::Bitmap> _back;
    std::shared_ptr<platform::Sprite> _fpsRead;
    std::shared_ptr<platform::TextField> _fpsReadText;
    /// Timing details, on the stage in the wide layout only.
    std::shared_ptr<platform::Sprite> _fpsInfo;
    std::shared_ptr<platform::TextField> _fpsInfoText0;
    std::shared_ptr<platform::TextField> _fpsInfoText1;
    std::shared_ptr<platform::TextField> _memReadText;
    std::shared_ptr<LayerList> _layerList;
    std::shared_ptr<platform::Sprite> _logRead;
    std::shared_ptr<platform::TextField> _logReadText0;
    std::shared_ptr<platform::TextField> _logReadText1;
    /// The log panel body's height: window height - 60 (never below 0).
    int _logHeight = 0;
    /// The log's scroll bar, in log-panel and in window coordinates.
    platform::Rectangle _logBar;
    platform::Rectangle _logBarGlobal;
    /// 0 shows the oldest lines, 1 the newest.
    double _logScroll = 0;
    std::shared_ptr<platform::Sprite> _entRead;
    std::shared_ptr<platform::TextField> _entReadText;
    std::shared_ptr<platform::Sprite> _debRead;
    std::shared_ptr<platform::TextField> _debReadText0;
    std::shared_ptr<platform::TextField> _debReadText1;
    std::shared_ptr<platform::Sprite> _butRead;
    std::shared_ptr<platform::Bitmap> _butDebug;
    std::shared_ptr<platform::Bitmap> _butOutput;
    std::shared_ptr<platform::Bitmap> _butPlay;
    std::shared_ptr<platform::Bitmap> _butPause;
    std::shared_ptr<platform::Bitmap> _butStep;
    std::shared_ptr<platform::Bitmap> _bmpLogo;
    /// The entity overlay, at the screen's origin: the picture of the
    /// outlines, then the selection rectangle.
    std::shared_ptr<platform::Sprite> _entScreen;
    /// The selection rectangle, inside the overlay.
    std::shared_ptr<platform::Sprite> _entSelect;
    /// The pointer anchor of drags and pans; the rectangle of a selection.
    platform::Rectangle _entRect;
    /// How many lines the paused log panel shows.
    int _logLines = 33;

    /// The log, oldest line first.
    std::deque<std::string> LOG;
    /// Entities per layer, as the last fetch counted them.
    std::unordered_map<int, int> LAYER_LIST;
    /// The current scene's entities, in update order.
    EntityArray ENTITY_LIST;
    /// The entities on screen in visible layers.
    EntityArray SCREEN_LIST;
    EntityArray SELECT_LIST;
    /// Members shown for a single selected entity.
    std::vector<std::string> WATCH_LIST{"x", "y"};

private:
    void init();
    void layOut(bool wide);
    void appendLog(std::string line);
    /// Drops the entities that have left the current scene from the lists.
    void forgetRemovedEntities();
    /// Whether a stage point lies on the (shown) layer list.
    bool overLayerList() const;
    /// Whether the last left press went to selectable text (it then starts no gesture).
    bool pressedOnText() const;
    /// Makes the read-outs selectable (paused) or not; unselectable, they drop their selections.
    void selectReadouts(bool selectable);
    void clearGestures();
    /// Shows the buttons that fit the pause state and the view.
    void showButtons();

    bool debugDraw_ = true;
    /// The layout chosen when enabled.
    bool wide_ = false;
    std::weak_ptr<platform::DisplayObject> stage_;
    platform::ListenerId resizeListener_ = 0;
    std::optional<platform::Lib::TraceHandler> previousTrace_;
    /// SELECT_LIST sorted by address while the overlay is drawn.
    std::vector<const Entity*> selectedLookup_;
    /// The outlines are recorded here and rasterised once into outlinePicture_,
    /// which the overlay shows: a paused console does not draw them again in every frame.
    std::shared_ptr<platform::Sprite> outlines_;
    std::shared_ptr<platform::Bitmap> outlinePicture_;
};

}  // namespace vornik::debug
