#pragma once
// Submits draw lists to an SDL renderer: the base picture (or a fill with
// the background when nothing was drawn into it), then one
// SDL_RenderGeometry call per command. Every frame clears the target to
// black where the picture does not cover it (the bars beside a picture
// kept in proportion). A bitmap's texture is uploaded once
// and again only when the bitmap's pixels have changed; textures of bitmaps
// that are gone, or that no frame has used for a while, are released.
//
// SCREEN is drawn with a composed blend mode, src + dst − src·dst, from
// premultiplied texels and vertex colours, where the renderer takes it
// (OpenGL, OpenGL ES 2, Direct3D, Metal); where it refuses it (SDL's
// software renderer) SCREEN is drawn as ADD. Every other mode without a
// renderer equivalent is drawn as NORMAL.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/DrawList.h"

namespace platform::sdl {

class ListRenderer {
public:
    /// Sets a texture's blend mode and gives 0 when the renderer takes it.
    using BlendSetter = std::function<int(SDL_Texture*, SDL_BlendMode)>;

    /// setBlend is SDL_SetTextureBlendMode unless a test puts in another.
    explicit ListRenderer(SDL_Renderer* renderer, BlendSetter setBlend = SDL_SetTextureBlendMode);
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
    /// Bytes of pixels sent to the renderer by the last draw or show, the base picture included.
    int64_t uploadedBytes() const { return uploadedBytes_; }

    /// How SCREEN is drawn on this renderer; Unknown until the first SCREEN command.
    enum class ScreenBlend { Unknown, Composed, Add };
    ScreenBlend screenBlend() const { return screen_; }
    /// The composed mode of SCREEN: colour src + dst × (1 − src) from
    /// premultiplied colours, alpha as in normal blending.
    static SDL_BlendMode screenMode();

private:
    struct Texture {
        std::weak_ptr<const BitmapData> bitmap;
        SDL_Texture* texture = nullptr;  // null: the renderer refused it
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    /// The texture of a bitmap (its colours premultiplied by alpha when
    /// asked), uploaded when new or changed; null when it cannot be made.
    SDL_Texture* textureFor(const std::shared_ptr<const BitmapData>& bitmap, bool premultiplied = false);
    void upload(SDL_Texture* texture, const BitmapData& bitmap, bool premultiplied);
    /// Whether SCREEN commands get the composed mode, found out on the first one.
    bool composesScreen(const std::shared_ptr<const BitmapData>& bitmap);
    void release();
    /// Uploads a whole picture and copies it to the target.
    void copyPicture(const BitmapData& picture);
    /// Clears the target to black unless a width x height picture (or the
    /// logical size, when one is set) covers it exactly.
    void clearAround(int width, int height);

    SDL_Renderer* renderer_;
    BlendSetter setBlend_;
    ScreenBlend screen_ = ScreenBlend::Unknown;
    /// Keyed by bitmap id, twice over and one more for the premultiplied copy.
    std::unordered_map<uint64_t, Texture> textures_;
    std::vector<uint32_t> premultiplied_;
    std::vector<SDL_Vertex> screenVertices_;
    SDL_Texture* base_ = nullptr;
    int baseWidth_ = 0, baseHeight_ = 0;
    uint64_t frame_ = 0;
    int drawCalls_ = 0;
    int uploads_ = 0;
    int64_t uploadedBytes_ = 0;
};

}  // namespace platform::sdl
