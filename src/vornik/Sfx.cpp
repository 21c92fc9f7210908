/*
 * Implements sound effects that play through a platform channel, track themselves in a per-type
 * playing list and follow per-type volume and pan. play and resume open a channel, add the effect
 * to its type's list and listen for the channel's completion; stop and the destructor undo both.
 * The effective volume is the type volume times the effect volume, and the effective pan is the
 * type pan plus the effect pan, clamped. The setters and type changes push a new transform to the
 * channel only when an effective value changes.
 */
#include "vornik/Sfx.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Assets.h"

namespace vornik {

// The name constructors overwrite the entry for their asset name each time, even when the lookup
// found no sound; the Sound-object constructor adds no entry.
std::unordered_map<std::string, std::shared_ptr<platform::Sound>> Sfx::_sounds;
std::unordered_map<std::string, std::vector<Sfx*>> Sfx::_typePlaying;
std::unordered_map<std::string, platform::SoundTransform> Sfx::_typeTransforms;

namespace {
// Pan stays in -1..1: 1.5 becomes 1 and -3 becomes -1.
double clampPan(double v) { return v < -1 ? -1 : (v > 1 ? 1 : v); }
// Only negatives are cut, so a volume of 2 passes through unchanged.
double atLeastZero(double v) { return v < 0 ? 0 : v; }
}  // namespace

// When the lookup yields no sound, play and resume return at once.
Sfx::Sfx(const std::string& assetName, Complete complete) : complete(std::move(complete)) {
    _sound = platform::Assets::getSound(assetName);
    _sounds[assetName] = _sound;
}

// Checked before use because building a std::string from a null pointer is undefined.
Sfx::Sfx(const char* assetName, Complete complete) : complete(std::move(complete)) {
    if (!assetName) throw std::runtime_error("Invalid source Sound.");
    _sound = platform::Assets::getSound(assetName);
    _sounds[assetName] = _sound;
}

Sfx::Sfx(std::shared_ptr<platform::Sound> sound, Complete complete) : complete(std::move(complete)) {
    if (!sound) throw std::runtime_error("Invalid source Sound.");
    // A sound object plays itself: two objects are two sounds, whatever their kind.
    _sound = std::move(sound);
}

// Without a channel the effect is neither listed nor subscribed, so there is nothing to undo.
Sfx::~Sfx() {
    if (!_channel) return;
    // The sound plays out; this effect just stops listening to it.
    unlisten();
    // A pointer left in _typePlaying would let a later setVolume or setPan for this type call
    // applyType on a destroyed object.
    removePlaying();
}

// The handler captures this, so it must be removed by unlisten before the effect dies or drops the
// channel.
void Sfx::listen() {
    listenerId_ = _channel->addEventListener(platform::Event::SOUND_COMPLETE,
                                             [this](platform::Event& event) { onComplete(&event); });
}

void Sfx::unlisten() {
    // An id of 0 means no listener is registered.
    if (_channel && listenerId_ != 0) _channel->removeEventListener(platform::Event::SOUND_COMPLETE, listenerId_);
    listenerId_ = 0;
}

void Sfx::play(double volume, double pan, bool loop) {
    if (!_sound) return;
    // Restarting first stops the old channel, which takes it out of the playing list and removes
    // its listener.
    if (_channel) stop();
    _pan = clampPan(pan);
    _volume = atLeastZero(volume);
    // Example: type pan 0.5 and effect pan 0.8 give clampPan(1.3) = 1; type volume 0.5 and effect
    // volume 2 give 1.
    _filteredPan = clampPan(getPan(_type) + _pan);
    _filteredVol = atLeastZero(getVolume(_type) * _volume);
    _transform.pan = _filteredPan;
    _transform.volume = _filteredVol;
    // Starts at 0 ms and passes a loop count of -1 when looping, 0 otherwise.
    _channel = _sound->play(0, loop ? -1 : 0, &_transform);
    // When play yields no channel, the effect is neither listed nor subscribed and reads as not
    // playing.
    if (_channel) {
        addPlaying();
        listen();
    }
    _looping = loop;
    _position = 0;
}

bool Sfx::stop() {
    if (!_channel) return false;
    removePlaying();
    // The position is read before the channel is dropped, since afterwards get_position reads
    // _position instead.
    _position = _channel->position();
    unlisten();
    // Moving into a local clears _channel, so the effect already reads as not playing when
    // channel->stop() runs.
    auto channel = std::move(_channel);
    _channel = nullptr;
    channel->stop();
    return true;
}

void Sfx::resume() {
    // Nothing to resume without a sound, and a playing effect keeps its one
    // channel (a second would play on unheard of and never be stopped).
    if (!_sound || _channel) return;
    // Restarts at the remembered millisecond position with the transform last computed.
    _channel = _sound->play(_position, _looping ? -1 : 0, &_transform);
    if (_channel) {
        addPlaying();
        listen();
    }
    _position = 0;
}

void Sfx::onComplete(platform::Event* event) {
    // Only the current channel's end counts.
    if (event && event->target && event->target != _channel.get()) return;
    // A looping effect starts over through play; any other effect stops, and _position is then
    // reset so a later resume starts from the beginning.
    if (_looping) loop(_volume, _pan);
    else stop();
    _position = 0;
    // Runs last, so the function sees the effect already stopped or restarted.
    if (complete) complete();
}

// One entry per start; removePlaying erases only the first match.
void Sfx::addPlaying() { _typePlaying[_type].push_back(this); }

void Sfx::removePlaying() {
    auto it = _typePlaying.find(_type);
    // The type's entry stays in the map, possibly empty, after its last effect leaves.
    if (it == _typePlaying.end()) return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), this);
    if (found != list.end()) list.erase(found);
}

double Sfx::set_volume(double value) {
    value = atLeastZero(value);
    if (!_channel) return value;
    if (value == _volume) return value;
    _volume = value;
    const double filtered = atLeastZero(getVolume(_type) * value);
    // The channel is only updated when the effective volume changes: with a type volume of 0 every
    // effect volume maps to 0, so no new transform is pushed.
    if (filtered == _filteredVol) return value;
    _transform.volume = _filteredVol = filtered;
    _channel->set_soundTransform(_transform);
    return _volume;
}

double Sfx::set_pan(double value) {
    value = clampPan(value);
    if (!_channel) return value;
    if (value == _pan) return value;
    // Example: type pan -0.5 and effect pan 0.2 give -0.3.
    const double filtered = clampPan(getPan(_type) + value);
    if (filtered == _filteredPan) return value;
    _pan = value;
    _transform.pan = _filteredPan = filtered;
    _channel->set_soundTransform(_transform);
    return _pan;
}

std::string Sfx::set_type(const std::string& value) {
    if (value == _type) return value;
    if (!_channel) {
        _type = value;
    } else {
        // While playing, the effect moves from the old type's list to the new one's, so only the
        // new type's setVolume and setPan reach it, and applyType takes on its values at once.
        removePlaying();
        _type = value;
        addPlaying();
        applyType();
    }
    return value;
}

void Sfx::applyType() {
    const double pan = clampPan(getPan(_type) + _pan);
    const double volume = atLeastZero(getVolume(_type) * _volume);
    bool changed = false;
    if (pan != _filteredPan) {
        _transform.pan = _filteredPan = pan;
        changed = true;
    }
    if (volume != _filteredVol) {
        _transform.volume = _filteredVol = volume;
        changed = true;
    }
    // Both values are recomputed, but the channel gets at most one new transform.
    if (changed && _channel) _channel->set_soundTransform(_transform);
}

// Milliseconds are kept and seconds reported: 1500 gives 1.5.
double Sfx::get_position() const { return (_channel ? _channel->position() : _position) / 1000; }

double Sfx::get_length() const { return _sound ? _sound->length() / 1000 : 0; }

double Sfx::getVolume(const std::string& type) {
    auto it = _typeTransforms.find(type);
    // A type with no settings acts as volume 1 and pan 0, so its effects play at their own volume
    // and pan.
    return it == _typeTransforms.end() ? 1 : it->second.volume;
}

double Sfx::getPan(const std::string& type) {
    auto it = _typeTransforms.find(type);
    return it == _typeTransforms.end() ? 0 : it->second.pan;
}

void Sfx::setVolume(const std::string& type, double volume) {
    // try_emplace makes a default SoundTransform for a new type; the pan keeps that default until
    // setPan is called.
    _typeTransforms.try_emplace(type).first->second.volume = atLeastZero(volume);
    applyTypeToPlaying(type);
}

void Sfx::setPan(const std::string& type, double pan) {
    _typeTransforms.try_emplace(type).first->second.pan = clampPan(pan);
    applyTypeToPlaying(type);
}

void Sfx::applyTypeToPlaying(const std::string& type) {
    auto it = _typePlaying.find(type);
    if (it == _typePlaying.end()) return;
    // Iterating a copy keeps the loop valid even if the list changes while it runs.
    const std::vector<Sfx*> playing = it->second;
    for (Sfx* sfx : playing) sfx->applyType();
}

const MemberTable& Sfx::members() const {
    using M = Members<Sfx>;
    // Platform objects show as their kind, or null.
    auto kind = [](const char* name, auto field, const char* text) {
        // One lambda serves both fields through the pointer to member: "[Sound]" or
        // "[SoundChannel]" when the pointer is set, null otherwise.
        return M::custom(name, [field, text](const Sfx& s, bool) -> MemberValue {
            return s.*field ? MemberValue(std::string(text)) : MemberValue();
        });
    };
    // Built on the first call and shared by every effect.
    static const MemberTable table({
        M::property("volume", &Sfx::get_volume, &Sfx::set_volume, &Sfx::_volume),
        M::property("pan", &Sfx::get_pan, &Sfx::set_pan, &Sfx::_pan),
        M::property("type", &Sfx::get_type, &Sfx::set_type, &Sfx::_type),
        M::property("playing", &Sfx::get_playing),
        M::property("position", &Sfx::get_position),
        M::property("length", &Sfx::get_length),
        M::field("_type", &Sfx::_type),
        M::field("_volume", &Sfx::_volume),
        M::field("_pan", &Sfx::_pan),
        M::field("_filteredVol", &Sfx::_filteredVol),
        M::field("_filteredPan", &Sfx::_filteredPan),
        kind("_sound", &Sfx::_sound, "[Sound]"),
        kind("_channel", &Sfx::_channel, "[SoundChannel]"),
        M::custom("_transform", [](const Sfx&, bool) -> MemberValue { return std::string("[SoundTransform]"); }),
        M::field("_position", &Sfx::_position),
        M::field("_looping", &Sfx::_looping),
    });
    return table;
}

}  // namespace vornik
