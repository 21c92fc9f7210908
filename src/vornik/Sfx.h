#pragma once
// A sound effect: one sound with its own volume and pan, played once or
// looping, stopped and resumed, with an optional completion function.
// Every effect has a sound type (empty by default); per-type volume and pan
// scale and offset the effects of that type.
//
// An effect destroyed while it plays lets its sound play out but forgets it:
// no completion function runs and it leaves its type's playing list.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Event.h"
#include "platform/Sound.h"
#include "vornik/Reflect.h"

namespace vornik {

class Sfx : public Reflectable {
public:
    using Complete = std::function<void()>;

    /// An effect of the sound asset of that name (none when the asset is missing).
    explicit Sfx(const std::string& assetName, Complete complete = {});
    /// Throws std::runtime_error("Invalid source Sound.") for a null name.
    explicit Sfx(const char* assetName, Complete complete = {});
    /// An effect of that sound object. Throws std::runtime_error("Invalid source Sound.") when null.
    explicit Sfx(std::shared_ptr<platform::Sound> sound, Complete complete = {});
    ~Sfx() override;
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    /// Called after every completion of playback (looping or not).
    Complete complete;

    /// Plays from the beginning; volume at least 0, pan clamped to -1..1.
    virtual void play(double volume = 1, double pan = 0, bool loop = false);
    virtual void loop(double volume = 1, double pan = 0) { play(volume, pan, true); }
    /// Remembers the position and ends playback; false when not playing.
    virtual bool stop();
    /// Plays again from the remembered position with the last volume and pan.
    virtual void resume();
    /// The channel's completion handler.
    virtual void onComplete(platform::Event* event = nullptr);
    virtual void addPlaying();
    virtual void removePlaying();

    virtual double get_volume() const { return _volume; }
    virtual double set_volume(double value);
    virtual double get_pan() const { return _pan; }
    virtual double set_pan(double value);
    virtual std::string get_type() const { return _type; }
    virtual std::string set_type(const std::string& value);
    virtual bool get_playing() const { return _channel != nullptr; }
    /// Seconds: the channel's position while playing, else where stop left off.
    virtual double get_position() const;
    /// Seconds; 0 without a sound.
    virtual double get_length() const;

    static double getVolume(const std::string& type);
    static double getPan(const std::string& type);
    static void setVolume(const std::string& type, double volume);
    static void setPan(const std::string& type, double pan);

    std::string classPath() const override { return "com.vornik.Sfx"; }
    const MemberTable& members() const override;

    std::string _type;
    double _volume = 1;
    double _pan = 0;
    double _filteredVol = 0;
    double _filteredPan = 0;
    std::shared_ptr<platform::Sound> _sound;
    std::shared_ptr<platform::SoundChannel> _channel;
    platform::SoundTransform _transform;
    /// Where stop left off, in milliseconds.
    double _position = 0;
    bool _looping = false;

    /// Every sound an effect was made from, by asset name.
    static std::unordered_map<std::string, std::shared_ptr<platform::Sound>> _sounds;
    /// Per type, the playing effects in the order they started.
    static std::unordered_map<std::string, std::vector<Sfx*>> _typePlaying;
    /// Per type, its volume and pan.
    static std::unordered_map<std::string, platform::SoundTransform> _typeTransforms;

private:
    void listen();
    void unlisten();
    void applyType();
    /// Applies a type's volume and pan anew to its playing effects.
    static void applyTypeToPlaying(const std::string& type);

    platform::ListenerId listenerId_ = 0;
};

}  // namespace vornik
