// The console's set-up: construction, enable and the layout of the overlay,
// the background, showing and hiding, and the log and watch lists.

#include "vornik/debug/Console.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/Font.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/debug/LayerList.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

namespace vornik::debug {

namespace {

// Tried first by fontName; the font of VNK::defaultFont is the fallback.
const char* const kConsoleFont = "font/04B_03__.ttf";

/// The console's control for the four arrow keys.
void defineArrows() {
    using utils::Key;
    utils::Input::define("_ARROWS", {Key::RIGHT, Key::LEFT, Key::DOWN, Key::UP});
}

/// A rounded rectangle filled black at an alpha, the background of the console's panels.
void drawPanel(platform::Graphics& g, double alpha, double x, double y, double w, double h) {
    g.beginFill(0x000000, alpha);
    g.drawRoundRect(x, y, w, h, 40, 40);
    g.endFill();
}

/// A text field with a copy of the format, a size and a position.
void setUpField(platform::TextField& field, const platform::TextFormat& format, double w, double h, double x = 0,
                double y = 0) {
    field.set_defaultTextFormat(format);
    field.set_width(w);
    field.set_height(h);
    field.set_x(x);
    field.set_y(y);
}

}  // namespace

// Builds the overlay's parts but adds nothing to the stage; only enable does that.
Console::Console() {
    init();
    defineArrows();
}

// Undoes what enable attached. The trace handler captures this and would otherwise call into a
// destroyed console, so the previous handler is put back. The resize listener is removed only if
// the stage still exists.
Console::~Console() {
    if (previousTrace_) platform::Lib::setTraceHandler(std::move(*previousTrace_));
    if (auto stage = stage_.lock()) stage->removeEventListener(platform::Event::RESIZE, resizeListener_);
    if (auto* parent = _sprite->parent()) parent->removeChild(*_sprite);
}

// Gives an empty name when neither font is available.
std::string Console::fontName() {
    auto font = platform::Assets::getFont(kConsoleFont);
    if (!font) font = platform::Assets::getFont(VNK::defaultFont);
    return font ? font->fontName : std::string();
}

// Every display object and text field exists from construction on, so the destructor, get_visible
// and set_visible can use _sprite before enable.
void Console::init() {
    _sprite = std::make_shared<platform::Sprite>();
    _format = platform::TextFormat(fontName(), 8, 0xFFFFFF);
    _back = std::make_shared<platform::Bitmap>();
    for (auto* s : {&_fpsRead, &_fpsInfo, &_logRead, &_entRead, &_debRead, &_butRead, &_entScreen, &_entSelect})
        *s = std::make_shared<platform::Sprite>();
    for (auto* t : {&_fpsReadText, &_fpsInfoText0, &_fpsInfoText1, &_memReadText, &_logReadText0, &_logReadText1,
                    &_entReadText, &_debReadText0, &_debReadText1})
        *t = std::make_shared<platform::TextField>();
    _layerList = std::make_shared<LayerList>();
    outlines_ = std::make_shared<platform::Sprite>();
    outlinePicture_ = std::make_shared<platform::Bitmap>();
    _logScroll = 0;
    _logLines = 33;
    _entRect = platform::Rectangle(0, 0, 0, 0);
}

int Console::get_width() const { return VNK::windowWidth; }
int Console::get_height() const { return VNK::windowHeight; }

// ---- enable and layout -------------------------------------------------------------

void Console::enable(std::optional<TraceCapture> traceCapture, int toggleKey_) {
    toggleKey = toggleKey_;
    if (_enabled) return;
    // Reached only on the first enable; a second call returns above after storing the key.
    if (!VNK::stage || !VNK::engine) throw std::logic_error("Console.enable needs a running engine on the stage");
    defineArrows();

    struct Picture {
        std::shared_ptr<platform::Bitmap>* bitmap;
        const char* id;
    };
    // Loaded all or nothing: the pictures go into temporaries first, and the members are set only
    // when all six have loaded, so a failed enable leaves them untouched and can be retried.
    const Picture pictures[] = {
        {&_bmpLogo, "graphics/debug/console_logo.png"},     {&_butDebug, "graphics/debug/console_debug.png"},
        {&_butOutput, "graphics/debug/console_output.png"}, {&_butPlay, "graphics/debug/console_play.png"},
        {&_butPause, "graphics/debug/console_pause.png"},   {&_butStep, "graphics/debug/console_step.png"}};
    std::shared_ptr<platform::BitmapData> loaded[std::size(pictures)];
    for (size_t i = 0; i < std::size(pictures); ++i) {
        loaded[i] = platform::Assets::getBitmapData(pictures[i].id);
        if (!loaded[i]) return;  // the store has traced why; the console stays disabled
    }
    for (size_t i = 0; i < std::size(pictures); ++i)
        *pictures[i].bitmap = std::make_shared<platform::Bitmap>(loaded[i]);

    _enabled = true;
    _visible = true;
    // A weak reference, so the destructor can tell whether the stage still exists before removing
    // its listener.
    stage_ = VNK::stage->weak_from_this();
    VNK::stage->addChild(_sprite);
    // Chosen once: onResize rebuilds only the background, so later window sizes keep this layout.
    wide_ = get_width() >= BIG_WIDTH_THRESHOLD;
    layOut(wide_);

    updateButtons();
    drawPanel(_butRead->graphics(), 0.75, -20, -20, 100, 40);

    // Both calls come after _enabled is set, because set_debug and set_paused do nothing before
    // enable.
    set_debug(true);

    resizeListener_ = VNK::stage->addEventListener(platform::Event::RESIZE, [this](platform::Event&) { onResize(); });
    // Builds the background once for the current size; the listener repeats this on every resize.
    onResize();

    set_paused(false);

    // Only an explicit Yes captures traces, and the handler it replaces is kept for the
    // destructor.
    if (traceCapture == TraceCapture::Yes)
        previousTrace_ = platform::Lib::setTraceHandler(
            [this](const std::string& text, const platform::Lib::TracePosition& where) { traceLog(text, where); });

    appendLog("-- Vornik v" + VNK::VERSION + " --");
    if (_sprite->visible) updateLog();
}

void Console::layOut(bool wide) {
    const int w = get_width(), h = get_height();

    _sprite->addChild(_back);
    _entScreen->addChild(outlinePicture_);
    _entScreen->addChild(_entSelect);
    _sprite->addChild(_entScreen);

    setUpField(*_entReadText, format(16, 0xFFFFFF, "right"), 100, 20);
    _entRead->addChild(_entReadText);
    // The right-aligned count sits in a panel at the window's right edge; the text is 100 wide, so
    // the panel is at x = width - 100.
    _entRead->set_x(w - _entReadText->get_width());
    drawPanel(_entRead->graphics(), 0.5, 0, -20, _entReadText->get_width() + 20, 40);
    _sprite->addChild(_entRead);

    setUpField(*_fpsReadText, format(16), 70, 20, 2, 1);
    _fpsRead->addChild(_fpsReadText);
    drawPanel(_fpsRead->graphics(), 0.75, -20, -20, wide ? 340 : 180, 40);
    _sprite->addChild(_fpsRead);

    _sprite->addChild(_layerList);

    setUpField(*_fpsInfoText0, format(8, 0xAAAAAA), 60, 20, 0);
    setUpField(*_fpsInfoText1, format(8, 0xAAAAAA), 60, 20, 60);
    _fpsInfo->addChild(_fpsInfoText0);
    _fpsInfo->addChild(_fpsInfoText1);
    _fpsInfo->set_x(75);
    // In the narrow layout, the timing fields are built but never put on the stage.
    if (wide) {
        _sprite->addChild(_fpsInfo);
        _fpsInfo->set_width(_fpsInfoText0->get_width() + _fpsInfoText1->get_width());
    }

    // In the wide layout, the memory readout follows the timing fields at 75 + 60 + 60 + 5 = 200.
    // In the narrow layout it sits at 75 + 9 = 84.
    const double memX =
        wide ? _fpsInfo->get_x() + _fpsInfoText0->get_width() + _fpsInfoText1->get_width() + 5 : _fpsInfo->get_x() + 9;
    setUpField(*_memReadText, format(16), 110, 20, memX, 1);
    _memReadText->embedFonts = true;
    _fpsRead->addChild(_memReadText);

    setUpField(*_logReadText0, format(16), 80, 20, 2, 3);
    _logReadText0->set_selectable(false);
    _logReadText0->set_text("OUTPUT:");
    _logReadText1->set_defaultTextFormat(format(wide ? 16 : 8));
    _logReadText1->set_width(w);
    _logRead->addChild(_logReadText0);
    _logRead->addChild(_logReadText1);
    _sprite->addChild(_logRead);

    setUpField(*_debReadText0, format(16), 80, 20, 2, 3);
    _debReadText0->set_selectable(false);
    _debReadText0->set_text("DEBUG:");
    // A quarter of the window high, with the panel moved up so its text ends at the bottom edge:
    // an h of 480 gives height 120 and y = 480 - (24 + 120) = 336.
    setUpField(*_debReadText1, format(8), 160, toInt(h * 0.25), 2, 24);
    _debRead->addChild(_debReadText0);
    _debRead->addChild(_debReadText1);
    _debRead->set_y(h - (_debReadText1->get_y() + _debReadText1->get_height()));
    _sprite->addChild(_debRead);

    // Debug and output share x 0, and play and pause share x 20. showButtons keeps only the one of
    // each pair that fits the state.
    _butDebug->set_x(0);
    _butOutput->set_x(0);
    _butPlay->set_x(20);
    _butPause->set_x(20);
    _butStep->set_x(40);
    for (auto* b : {&_butDebug, &_butOutput, &_butPlay, &_butPause, &_butStep}) _butRead->addChild(*b);
    _sprite->addChild(_butRead);

    // For an h of 480, the body is 420 and the bar is (8, 24, 16, 412), with its window copy 40
    // lower at y 64. The log lines are 420 / 16.5 = 25.45 in the wide layout and 49.41 in the
    // narrow one, made whole by toInt.
    _logHeight = std::max(0, h - 60);
    _logBar = platform::Rectangle(8, 24, 16, std::max(0, _logHeight - 8));
    _logBarGlobal = _logBar;
    _logBarGlobal.y += 40;
    _logLines = toInt(_logHeight / (wide ? 16.5 : 8.5));
}

void Console::onResize() {
    // The previous background's pixels are released before a new bitmap replaces them.
    if (auto old = _back->bitmapData) old->dispose();
    // At least 1 by 1, so a zero-sized window still gets a bitmap.
    const int w = std::max(1, get_width()), h = std::max(1, get_height());
    auto back = VNK::createBitmap(w, h, true, 0xFFFFFFFF);
    _back->bitmapData = back;

    // VNK::matrix is shared scratch, so it is reset before use.
    platform::Matrix& m = VNK::matrix;
    m.identity();
    const platform::BitmapData* logo = _bmpLogo ? _bmpLogo->bitmapData.get() : nullptr;
    // The logo is centred on the white bitmap and multiplied in, which on white keeps its colours.
    if (logo) {
        m.translate(std::max(0.0, (back->width() - logo->width()) / 2.0),
                    std::max(0.0, (back->height() - logo->height()) / 2.0));
        m.scale(std::min(1.0, double(get_width()) / back->width()),
                std::min(1.0, double(get_height()) / back->height()));
        back->draw(*logo, &m, nullptr, platform::BlendMode::MULTIPLY, nullptr, true);
    }
    // White turns black, the logo's colours invert; then half transparent.
    back->draw(*back, nullptr, nullptr, platform::BlendMode::INVERT, nullptr, true);
    back->colorTransform(back->rect(), platform::ColorTransform(1, 1, 1, 0.5));
    // Lays the log out again for the new size.
    updateLog();
}

// ---- showing ---------------------------------------------------------------------

void Console::show() {
    // Does nothing when the overlay is already on the stage or when there is no stage.
    if (_visible || !VNK::stage) return;
    VNK::stage->addChild(_sprite);
    _visible = true;
}

void Console::hide() {
    if (!_visible) return;
    if (auto* parent = _sprite->parent()) parent->removeChild(*_sprite);
    _visible = false;
}

// There are two kinds of visibility: _visible tracks whether the overlay is on the stage (through
// show and hide), and this one is the sprite's visible flag.
bool Console::get_visible() const { return _sprite->visible; }

bool Console::set_visible(bool value) {
    _sprite->visible = value;
    // log and traceLog skip the redraw while the sprite is invisible, so becoming visible brings
    // the log up to date.
    if (_enabled && value) updateLog();
    return _sprite->visible;
}

// ---- log and watch list ------------------------------------------------------------

void Console::appendLog(std::string line) {
    // Bounded at LOG_LIMIT: a full log drops its oldest line first, so it never holds more than
    // 1000.
    if (LOG.size() >= LOG_LIMIT) LOG.pop_front();
    LOG.push_back(std::move(line));
}

// The values "a" and "b" join to "a b". Splitting at each "\n" keeps empty pieces, so "a\n" adds
// "a" and an empty line, and no data adds one empty line.
void Console::log(const std::vector<MemberValue>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) text += ' ';
        text += memberText(data[i]);
    }
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        appendLog(text.substr(start, nl - start));
    appendLog(text.substr(start));
    if (_enabled && _sprite->visible) updateLog();
}

void Console::watch(const std::vector<MemberValue>& properties) {
    // Names are appended as text in order; a name already watched is added again.
    for (const MemberValue& name : properties) WATCH_LIST.push_back(memberText(name));
}

void Console::traceLog(const std::string& value, const platform::Lib::TracePosition& infos) {
    std::string line = infos.className + "(" +
                       (infos.lineNumber ? numberToString(*infos.lineNumber) : std::string("null")) + "): " + value;
    platform::System::println(line);
    appendLog(std::move(line));
    if (_enabled && _sprite->visible) updateLog();
}

// ---- members by name -------------------------------------------------------------------

const MemberTable& Console::members() const {
    using M = Members<Console>;
    // One table serves all consoles and is built on the first call.
    static const MemberTable table({
        M::field("toggleKey", &Console::toggleKey),
        M::property("visible", &Console::get_visible, &Console::set_visible),
        M::property("debugDraw", &Console::get_debugDraw, &Console::set_debugDraw, &Console::debugDraw_),
        M::property("paused", &Console::get_paused, &Console::set_paused),
        M::property("debug", &Console::get_debug, &Console::set_debug),
        M::property("width", &Console::get_width),
        M::property("height", &Console::get_height),
        M::constant("_enabled", &Console::_enabled),
        M::constant("_visible", &Console::_visible),
        M::constant("_paused", &Console::_paused),
        M::constant("_debug", &Console::_debug),
        M::constant("_scrolling", &Console::_scrolling),
        M::constant("_selecting", &Console::_selecting),
        M::constant("_dragging", &Console::_dragging),
        M::constant("_panning", &Console::_panning),
        M::object("_sprite", &Console::_sprite),
        M::object("_format", &Console::_format),
        M::object("_back", &Console::_back),
        M::object("_fpsRead", &Console::_fpsRead),
        M::object("_fpsReadText", &Console::_fpsReadText),
        M::object("_fpsInfo", &Console::_fpsInfo),
        M::object("_fpsInfoText0", &Console::_fpsInfoText0),
        M::object("_fpsInfoText1", &Console::_fpsInfoText1),
        M::object("_memReadText", &Console::_memReadText),
        M::object("_layerList", &Console::_layerList),
        M::object("_logRead", &Console::_logRead),
        M::object("_logReadText0", &Console::_logReadText0),
        M::object("_logReadText1", &Console::_logReadText1),
        M::constant("_logHeight", &Console::_logHeight),
        M::object("_logBar", &Console::_logBar),
        M::object("_logBarGlobal", &Console::_logBarGlobal),
        M::constant("_logScroll", &Console::_logScroll),
        M::object("_entRead", &Console::_entRead),
        M::object("_entReadText", &Console::_entReadText),
        M::object("_debRead", &Console::_debRead),
        M::object("_debReadText0", &Console::_debReadText0),
        M::object("_debReadText1", &Console::_debReadText1),
        M::object("_butRead", &Console::_butRead),
        M::object("_butDebug", &Console::_butDebug),
        M::object("_butOutput", &Console::_butOutput),
        M::object("_butPlay", &Console::_butPlay),
        M::object("_butPause", &Console::_butPause),
        M::object("_butStep", &Console::_butStep),
        M::object("_bmpLogo", &Console::_bmpLogo),
        M::object("_entScreen", &Console::_entScreen),
        M::object("_entSelect", &Console::_entSelect),
        M::object("_entRect", &Console::_entRect),
        M::constant("_logLines", &Console::_logLines),
        M::object("LOG", &Console::LOG),
        M::object("LAYER_LIST", &Console::LAYER_LIST),
        M::object("ENTITY_LIST", &Console::ENTITY_LIST),
        M::object("SCREEN_LIST", &Console::SCREEN_LIST),
        M::object("SELECT_LIST", &Console::SELECT_LIST),
        M::object("WATCH_LIST", &Console::WATCH_LIST),
    });
    return table;
}

}  // namespace vornik::debug
