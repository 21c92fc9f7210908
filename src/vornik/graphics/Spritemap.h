#pragma once
// An image cut into equal frames, numbered row by row from the top left,
// that shows one frame at a time and plays named animations over them.
// Active from construction: the scene's update advances the animation by
// the frame's elapsed time (or by steps with a fixed time step).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vornik/Graphic.h"
#include "vornik/graphics/Animation.h"
#include "vornik/graphics/Image.h"

namespace vornik::graphics {

class Spritemap : public Image {
public:
    using Callback = std::function<void()>;

    /// A frame width or height of 0 stands for the whole sheet's. Throws
    /// "Source image width and height should be multiples of the frame width
    /// and height." when the sheet does not divide into whole frames.
    explicit Spritemap(const TileType& source, int frameWidth = 0, int frameHeight = 0, Callback callback = {});
    explicit Spritemap(std::shared_ptr<platform::BitmapData> source, int frameWidth = 0, int frameHeight = 0,
                       Callback callback = {});
    /// The cached bitmap of an asset name; throws "Image not found: <name>" when there is none.
    explicit Spritemap(const std::string& asset, int frameWidth = 0, int frameHeight = 0, Callback callback = {});
    /// Animations that outlive the sprite map (one that add() returned and a
    /// caller kept) lose their parent, so that their play() does nothing.
    ~Spritemap() override;

    /// Whether the current animation has ended (or nothing plays).
    bool complete = true;
    /// Run at an animation's end (every lap of a looping one).
    Callback callbackFunc;
    /// Speed factor of playback.
    double rate = 1;
    /// Whether the current animation plays from its last frame to its first.
    bool reverse = false;

    /// Adds a named animation. The frame numbers are wrapped into the sheet's
    /// range in the caller's own array. Throws "Cannot have multiple
    /// animations with the same name" for a name already added.
    std::shared_ptr<Animation> add(const std::string& name, std::vector<int>& frames, double frameRate = 0,
                                   bool loop = true);
    std::shared_ptr<Animation> add(const std::string& name, std::vector<int>&& frames, double frameRate = 0,
                                   bool loop = true);
    /// Plays a named animation; null (after stop(reset)) when there is none.
    /// Without reset an animation already current under that name is left as it is.
    std::shared_ptr<Animation> play(const std::string& name = "", bool reset = false, bool reverse = false);
    /// Plays an unnamed animation of the frames; null (after stop(reset)) for an empty list.
    std::shared_ptr<Animation> playFrames(std::vector<int>& frames, double frameRate = 0, bool loop = true,
                                          bool reset = false, bool reverse = false);
    std::shared_ptr<Animation> playFrames(std::vector<int>&& frames, double frameRate = 0, bool loop = true,
                                          bool reset = false, bool reverse = false);
    /// Throws "No animation supplied" for null.
    std::shared_ptr<Animation> playAnimation(std::shared_ptr<Animation> animation, bool reset = false,
                                             bool reverse = false);
    void restart();
    void stop(bool reset = false);
    int getFrame(int column = 0, int row = 0) const;
    /// Shows the frame at (column, row) and stops the animation.
    void setFrame(int column = 0, int row = 0);
    /// Shows a random frame (engine's seeded generator) and stops the animation.
    void randFrame();
    /// Shows the index-th frame of a named animation and stops playback.
    void setAnimFrame(const std::string& name, int index);

    int get_frame() const { return _frame; }
    int set_frame(int value);
    int get_index() const { return _anim ? _index : 0; }
    int set_index(int value);
    int get_frameCount() const { return _frameCount; }
    int get_columns() const { return _columns; }
    int get_rows() const { return _rows; }
    /// The current animation's name, "" when none.
    std::string get_currentAnim() const;
    /// The current animation, or null.
    const std::shared_ptr<Animation>& get_anim() const { return _anim; }

    void update() override;
    void updateBuffer(bool clearFirst = false) override;

    std::string classPath() const override { return "com.vornik.graphics.Spritemap"; }
    const MemberTable& members() const override;

private:
    void setup(const TileType& source, int frameWidth, int frameHeight, Callback callback);
    int wrapFrame(int value) const;
    /// The sheet frame at _index of the playing animation (0 past its ends).
    int animFrame() const;

    // The current frame's rectangle in the sheet is the image's _sourceRect.
    int _width = 0;
    int _height = 0;
    int _columns = 0;
    int _rows = 0;
    int _frameCount = 0;
    std::unordered_map<std::string, std::shared_ptr<Animation>> _anims;
    std::shared_ptr<Animation> _anim;
    int _index = 0;
    int _frame = 0;
    double _timer = 0;
    std::shared_ptr<atlas::TileAtlas> _atlas;
};

}  // namespace vornik::graphics
