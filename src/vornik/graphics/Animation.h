#pragma once
// One named animation of a sprite map: frame numbers in play order, a frame
// rate, a loop flag and the sprite map that plays it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vornik/Reflect.h"

namespace vornik::graphics {

class Spritemap;

class Animation : public Reflectable, public std::enable_shared_from_this<Animation> {
public:
    /// frameRate 0 stands for the engine's assigned frame rate, read now.
    Animation(std::optional<std::string> name, std::vector<int> frames, double frameRate = 0, bool loop = true,
              Spritemap* parent = nullptr);

    /// The name it was added under; none for the animations of playFrames.
    std::optional<std::string> name;
    /// Sheet frame numbers in play order.
    std::vector<int> frames;
    /// Frames per second.
    double frameRate;
    /// The length of frames when the animation was made.
    int frameCount;
    bool loop;

    /// Plays it on its sprite map (by name when it has one). Without a
    /// sprite map, or when it is not owned by a shared pointer, nothing happens.
    virtual void play(bool reset = false, bool reverse = false);
    virtual Spritemap* set_parent(Spritemap* value) {
        _parent = value;
        return value;
    }
    Spritemap* get_parent() const { return _parent; }

    /// The caller's array the frames came from (identity only, never read).
    const void* framesSource = nullptr;

    std::string classPath() const override { return "com.vornik.graphics.Animation"; }
    const MemberTable& members() const override;

private:
    Spritemap* _parent = nullptr;
};

}  // namespace vornik::graphics
