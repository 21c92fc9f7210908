/*
 * Cuts a sheet into equal frames and keeps the shown frame in step with a playing animation.
 * setup() picks the path: a bitmap in software mode goes through Image::construct with a
 * frame-sized clip rectangle, while an atlas, or a bitmap in hardware mode, becomes a TileAtlas
 * cut with prepare() and starts on region 0. It then derives the columns, rows and frame count.
 * update() turns elapsed time into whole index steps through the current Animation. Every change
 * of _frame ends in updateBuffer(), which either picks the atlas region or moves _sourceRect and
 * rebakes the buffer.
 */
#include "vornik/graphics/Spritemap.h"

#include <cmath>
#include <stdexcept>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "vornik/Numbers.h"
#include "vornik/VNK.h"
#include "vornik/graphics/atlas/TileAtlas.h"

namespace vornik::graphics {

using platform::Rectangle;

namespace {

constexpr const char* NOT_MULTIPLES =
    "Source image width and height should be multiples of the frame width and height.";

}  // namespace

Spritemap::Spritemap(const TileType& source, int frameWidth, int frameHeight, Callback callback) {
    setup(source, frameWidth, frameHeight, std::move(callback));
}

Spritemap::Spritemap(std::shared_ptr<platform::BitmapData> source, int frameWidth, int frameHeight, Callback callback) {
    setup(TileType::fromBitmapData(std::move(source)), frameWidth, frameHeight, std::move(callback));
}

Spritemap::Spritemap(const std::string& asset, int frameWidth, int frameHeight, Callback callback) {
    TileType type = TileType::fromString(asset);
    // A bitmap-typed source without a bitmap means the name matched no cached picture.
    if (type.type.isLeft() && !type.type.left())
        throw std::runtime_error(missingPictureMessage("Image not found", asset));
    setup(type, frameWidth, frameHeight, std::move(callback));
}

Spritemap::~Spritemap() {
    // Only animations still parented to this map are detached; an animation reparented elsewhere
    // keeps its parent.
    for (auto& entry : _anims)
        if (entry.second->get_parent() == this) entry.second->set_parent(nullptr);
    if (_anim && _anim->get_parent() == this) _anim->set_parent(nullptr);
}

void Spritemap::setup(const TileType& source, int frameWidth, int frameHeight, Callback callback) {
    rate = 1;
    complete = true;
    _timer = 0;
    _frame = 0;
    // On the software path this rectangle is the clip rectangle, and construct writes the source's
    // size into a width or height given as 0.
    Rectangle rect(0, 0, frameWidth, frameHeight);
    if (source.type.isLeft()) {
        if (!source.type.left()) throw std::runtime_error("Image source bitmap is missing.");
        if (VNK::renderMode == RenderMode::HARDWARE) {
            // A sheet given as a bitmap in the hardware mode is cut like a tile atlas of it.
            _atlas = std::make_shared<atlas::TileAtlas>(source.type.left());
        } else {
            ImageType image = ImageType::fromBitmapData(source.type.left());
            construct(&image, &rect);
        }
    } else {
        _atlas = source.type.right();
        if (!_atlas) throw std::runtime_error("Image source region is missing.");
    }
    if (_atlas) {
        // Frames of 0 are the whole sheet's size.
        const int fw = frameWidth != 0 ? frameWidth : _atlas->get_width();
        const int fh = frameHeight != 0 ? frameHeight : _atlas->get_height();
        // Example: a 128x64 sheet with 32x32 frames passes; 48-pixel frames fail because 128 % 48
        // = 32.
        if (fw <= 0 || fh <= 0 || _atlas->get_width() % fw != 0 || _atlas->get_height() % fh != 0)
            throw std::runtime_error(NOT_MULTIPLES);
        _atlas->prepare(fw, fh);
        ImageType first = ImageType::fromAtlasRegion(_atlas->getRegion(0));
        // The first region is shown until updateBuffer picks the current frame's region.
        construct(&first, &rect);
        _width = _atlas->get_width();
        _height = _atlas->get_height();
    } else if (_source) {
        _width = _source->width();
        _height = _source->height();
    }
    // Fills in a frame size still 0 so that it equals the whole sheet, which then counts as a
    // single frame.
    if (_sourceRect.width == 0) _sourceRect.width = _width;
    if (_sourceRect.height == 0) _sourceRect.height = _height;
    const double fw = _sourceRect.width;
    const double fh = _sourceRect.height;
    if (_width > 0 && _height > 0) {
        // The software path gets the same divisibility check here, since its sheet size is only
        // known after construct.
        if (fw <= 0 || fh <= 0 || std::fmod(_width, fw) != 0 || std::fmod(_height, fh) != 0)
            throw std::runtime_error(NOT_MULTIPLES);
        // Example: a 128x64 sheet of 32x32 frames gives 4 columns, 2 rows and 8 frames.
        _columns = toInt(std::ceil(_width / fw));
        _rows = toInt(std::ceil(_height / fh));
    }
    _frameCount = _columns * _rows;
    callbackFunc = std::move(callback);
    // The updateBuffer that construct called ran while _width was still 0 and returned early, so
    // frame 0 is first baked here.
    updateBuffer();
    active = true;
}

void Spritemap::updateBuffer(bool clearFirst) {
    if (!blit) {
        // The hardware path shows the frame's region of the tile atlas.
        if (_atlas) {
            // A frame without a region leaves the previous region shown.
            if (const auto& region = _atlas->getRegion(_frame)) _region = region;
        }
        return;
    }
    if (_width <= 0 || _height <= 0) return;
    Rectangle& r = _sourceRect;
    // Example: frame 5 on a 128-wide sheet of 32x32 frames gives x = 160, then y = 1 * 32 = 32,
    // and x = 160 mod 128 = 32, which is column 1, row 1.
    r.x = _frame * r.width;
    r.y = toInt(r.x / _width) * r.height;
    r.x = std::fmod(r.x, double(_width));
    // The flipped buffer is mirrored, so the column is counted from the right: 128 - 32 - 32 = 64.
    if (_flipped) r.x = (_width - r.width) - r.x;
    Image::updateBuffer(clearFirst);
}

void Spritemap::update() {
    if (!_anim || complete) return;
    double step;
    // Example: frameRate 12 and 0.05 s elapsed add 0.6 a call, so the second call reaches 1.2,
    // moves one frame and keeps 0.2. With a fixed step each call adds frameRate /
    // assignedFrameRate, and 0 when no frame rate is assigned.
    if (VNK::fixed) step = VNK::assignedFrameRate > 0 ? _anim->frameRate / VNK::assignedFrameRate : 0;
    else step = _anim->frameRate * VNK::elapsed;
    _timer += step * rate;
    // With no whole step nothing changes, so the buffer is not rebaked.
    if (!(_timer >= 1)) return;
    while (_timer >= 1) {
        _timer -= 1;
        _index += reverse ? -1 : 1;
        const int count = _anim->frameCount;
        // An index past either end (an empty animation, or one moved off its
        // list by set_index) counts as the end too.
        if (reverse ? _index < 0 : _index >= count) {
            if (_anim->loop) {
                _index = reverse ? count - 1 : 0;
                if (callbackFunc) callbackFunc();
                // If the callback stopped playback, the loop ends and stop() has already set the
                // frame.
                if (!_anim) break;  // the callback stopped playback
            } else {
                // A non-looping animation rests on its last frame, or on its first when reversed.
                _index = reverse ? 0 : count - 1;
                complete = true;
                if (callbackFunc) callbackFunc();
                break;
            }
        }
    }
    // Only a still-playing animation decides the frame; after a stop in the callback, _frame keeps
    // what stop() wrote.
    if (_anim) _frame = animFrame();
    updateBuffer();
}

std::shared_ptr<Animation> Spritemap::add(const std::string& name, std::vector<int>& frames, double frameRate,
                                          bool loop) {
    if (_anims.count(name)) throw std::runtime_error("Cannot have multiple animations with the same name");
    // Example with 8 frames: -1 becomes 7 and 9 becomes 1. The caller's vector is changed in
    // place.
    if (_frameCount > 0)
        for (int& f : frames) f = wrapFrame(f);
    auto anim = std::make_shared<Animation>(name, frames, frameRate, loop);
    // Remembers the caller's vector so that playFrames can recognise the same array.
    anim->framesSource = &frames;
    _anims[name] = anim;
    anim->set_parent(this);
    return anim;
}

std::shared_ptr<Animation> Spritemap::add(const std::string& name, std::vector<int>&& frames, double frameRate,
                                          bool loop) {
    auto anim = add(name, frames, frameRate, loop);
    // The temporary vector dies with this call, so no address is kept.
    anim->framesSource = nullptr;
    return anim;
}

std::shared_ptr<Animation> Spritemap::play(const std::string& name, bool reset, bool reverse_) {
    // Without reset, asking for the animation already current keeps its position and timer.
    if (!reset && _anim && _anim->name && *_anim->name == name) return _anim;
    auto it = _anims.find(name);
    if (it == _anims.end()) {
        stop(reset);
        return nullptr;
    }
    _anim = it->second;
    reverse = reverse_;
    restart();
    return _anim;
}

std::shared_ptr<Animation> Spritemap::playFrames(std::vector<int>& frames, double frameRate, bool loop, bool reset,
                                                 bool reverse_) {
    if (frames.empty()) {
        stop(reset);
        return nullptr;
    }
    // The same array with unchanged contents keeps playing and does not restart.
    if (!reset && _anim && _anim->framesSource == &frames && _anim->frames == frames) return _anim;
    auto anim = std::make_shared<Animation>(std::nullopt, frames, frameRate, loop);
    anim->framesSource = &frames;
    return playAnimation(anim, reset, reverse_);
}

std::shared_ptr<Animation> Spritemap::playFrames(std::vector<int>&& frames, double frameRate, bool loop, bool reset,
                                                 bool reverse_) {
    if (frames.empty()) {
        stop(reset);
        return nullptr;
    }
    auto anim = std::make_shared<Animation>(std::nullopt, std::move(frames), frameRate, loop);
    return playAnimation(anim, reset, reverse_);
}

std::shared_ptr<Animation> Spritemap::playAnimation(std::shared_ptr<Animation> animation, bool reset, bool reverse_) {
    if (!animation) throw std::runtime_error("No animation supplied");
    if (!reset && animation == _anim) return animation;
    _anim = std::move(animation);
    reverse = reverse_;
    restart();
    return _anim;
}

void Spritemap::restart() {
    if (!_anim) return;
    const auto& frames = _anim->frames;
    _index = reverse ? int(frames.size()) - 1 : 0;
    _timer = 0;
    _frame = animFrame();
    complete = false;
    updateBuffer();
}

void Spritemap::stop(bool reset) {
    auto stopped = std::move(_anim);
    _anim = nullptr;
    if (reset) {
        const int n = stopped ? int(stopped->frames.size()) : 0;
        // Reset puts both index and frame at 0, or at the last position when playing in reverse.
        _index = _frame = (reverse && n > 0) ? n - 1 : 0;
    }
    complete = true;
    updateBuffer();
}

int Spritemap::getFrame(int column, int row) const {
    if (_rows <= 0 || _columns <= 0) return 0;
    // Column and row wrap. Example with 4 columns and 2 rows: (5, 1) gives 1 * 4 + 1 = 5.
    return (row % _rows) * _columns + (column % _columns);
}

void Spritemap::setFrame(int column, int row) {
    _anim = nullptr;
    const int frame = getFrame(column, row);
    // Even when the frame is unchanged, the animation has already stopped.
    if (frame == _frame) return;
    _frame = frame;
    updateBuffer();
}

int Spritemap::wrapFrame(int value) const {
    if (_frameCount <= 0) return 0;
    // Example with 8 frames: -1 gives fmod -1, then 7 after the correction below.
    int f = toInt(std::fmod(double(value), double(_frameCount)));
    if (f < 0) f += _frameCount;
    return f;
}

int Spritemap::animFrame() const {
    const auto& frames = _anim->frames;
    return _index >= 0 && _index < int(frames.size()) ? frames[size_t(_index)] : 0;
}

int Spritemap::set_frame(int value) {
    _anim = nullptr;
    const int frame = wrapFrame(value);
    if (frame == _frame) return _frame;
    _frame = frame;
    updateBuffer();
    return _frame;
}

void Spritemap::randFrame() { set_frame(VNK::rand(_frameCount)); }

void Spritemap::setAnimFrame(const std::string& name, int index) {
    auto it = _anims.find(name);
    if (it == _anims.end() || it->second->frames.empty()) return;
    const auto& frames = it->second->frames;
    const int n = int(frames.size());
    // Wraps the index like a frame number, so -1 picks the animation's last frame.
    int i = index % n;
    if (i < 0) i += n;
    set_frame(frames[size_t(i)]);
}

int Spritemap::set_index(int value) {
    if (!_anim) return 0;
    if (_anim->frameCount <= 0) return _index;
    // Example with an animation of 4 frames: 6 becomes index 2.
    const int index = toInt(std::fmod(double(value), double(_anim->frameCount)));
    if (index == _index) return _index;
    _index = index;
    _frame = animFrame();
    updateBuffer();
    return _index;
}

std::string Spritemap::get_currentAnim() const { return _anim && _anim->name ? *_anim->name : std::string(); }

const MemberTable& Spritemap::members() const {
    using M = Members<Spritemap>;
    // Built once on the first call and shared by all sprite maps; it extends Image's table and
    // exposes _sourceRect under the name "_rect".
    static const MemberTable table = Image::members().with({
        M::field("complete", &Spritemap::complete),
        M::object("callbackFunc", &Spritemap::callbackFunc),
        M::field("rate", &Spritemap::rate),
        M::field("reverse", &Spritemap::reverse),
        M::property("frameCount", &Spritemap::get_frameCount),
        M::property("columns", &Spritemap::get_columns),
        M::property("rows", &Spritemap::get_rows),
        M::property("currentAnim", &Spritemap::get_currentAnim),
        M::object("_rect", &Spritemap::_sourceRect),
        M::constant("_width", &Spritemap::_width),
        M::constant("_height", &Spritemap::_height),
        M::constant("_columns", &Spritemap::_columns),
        M::constant("_rows", &Spritemap::_rows),
        M::constant("_frameCount", &Spritemap::_frameCount),
        M::object("_anims", &Spritemap::_anims),
        M::constant("_anim", &Spritemap::_anim),
        M::constant("_index", &Spritemap::_index),
        M::constant("_frame", &Spritemap::_frame),
        M::field("_timer", &Spritemap::_timer),
        M::constant("_atlas", &Spritemap::_atlas),
        M::property("frame", &Spritemap::get_frame, &Spritemap::set_frame),
        M::property("index", &Spritemap::get_index, &Spritemap::set_index),
    });
    return table;
}

}  // namespace vornik::graphics
