#pragma once
// Submits draw lists to an SDL renderer: the base picture (or a fill with
// the background when nothing was drawn into it), then one
// SDL_RenderGeometry call per command. Every frame clears the target to
// black where the picture does not cover it (the bars beside a picture
// kept in proportion). A bitmap's texture is uploaded once
// and again only when the bitmap's pixels have changed; textures of bitmaps
// that are gone, or that no frame has used for a while, are released.
//
// Blend modes without a renderer equivalent are drawn with the closest one:
// SCREEN as ADD, every mode other than ADD and MULTIPLY as NORMAL.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/DrawList.h"

namespace platform::sdl {

class ListRenderer {
public:
    explicit ListRenderer(SDL_Renderer* renderer);
    ~ListRenderer();
    ListRenderer(const ListRenderer&) = delete;
    ListRenderer& operator=(const ListRenderer&) = delete;

    /// Draws the frame into the renderer's target; presenting is the caller's.
    void draw(DrawList& list);
    /// Draws a whole picture (a rasterised frame) into the renderer's target.
    void show(const BitmapData& picture);

    /// SDL_RenderGeometry calls of the last draw.
    int drawCalls() const { return drawCalls_; }
    /// Textures created or refreshed by the last draw (the base picture aside).
    int uploads() const { return uploads_; }

private:
    struct Texture {
        std::weak_ptr<const BitmapData> bitmap;
        SDL_Texture* texture = nullptr;  // null: the renderer refused it
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    /// The texture of a bitmap, uploaded when new or changed; null when it cannot be made.
    SDL_Texture* textureFor(const std::shared_ptr<const BitmapData>& bitmap);
    void release();
    /// Clears the target to black unless a width x height picture (or the
    /// logical size, when one is set) covers it exactly.
    void clearAround(int width, int height);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Texture> textures_;
    SDL_Texture* base_ = nullptr;
    int baseWidth_ = 0, baseHeight_ = 0;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
    int uploads_ = 0;
};

}  // namespace platform::sdl
