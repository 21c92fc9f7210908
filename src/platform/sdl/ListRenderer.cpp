#include "platform/sdl/ListRenderer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/Lib.h"

namespace platform::sdl {

// The list's vertices go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

/// Frames a texture may go unused before it is released.
constexpr uint64_t kKeepFrames = 600;

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
        case BlendMode::SCREEN: return SDL_BLENDMODE_ADD;
        case BlendMode::MULTIPLY: return SDL_BLENDMODE_MUL;
        default: return SDL_BLENDMODE_BLEND;
    }
}

SDL_Rect pixelRect(const Rectangle& r) {
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    return SDL_Rect{int(x0), int(y0), int(std::ceil(r.right()) - x0), int(std::ceil(r.bottom()) - y0)};
}

}  // namespace

ListRenderer::ListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!renderer_) throw std::invalid_argument("ListRenderer: no renderer");
}

ListRenderer::~ListRenderer() {
    for (auto& [id, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (base_) SDL_DestroyTexture(base_);
}

SDL_Texture* ListRenderer::textureFor(const std::shared_ptr<const BitmapData>& bitmap) {
    auto [it, added] = textures_.try_emplace(bitmap->id());
    Texture& t = it->second;
    t.lastUsed = frame_;
    if (added) {
        t.bitmap = bitmap;
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap->width(),
                                      bitmap->height());
        if (!t.texture) {
            Lib::trace("Warning: cannot make a " + std::to_string(bitmap->width()) + "x" +
                       std::to_string(bitmap->height()) + " texture (" + SDL_GetError() + "); it is not drawn");
            return nullptr;
        }
        t.version = bitmap->version() + 1;  // differs: uploaded below
    }
    if (t.texture && t.version != bitmap->version()) {
        SDL_UpdateTexture(t.texture, nullptr, bitmap->data(), bitmap->width() * int(sizeof(uint32_t)));
        t.version = bitmap->version();
        ++uploads_;
    }
    return t.texture;
}

void ListRenderer::clearAround(int width, int height) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w == 0 || h == 0) w = width, h = height;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && outW == w && outH == h) return;
    // Whatever the target held before (a back buffer's content is undefined
    // after presenting) must not show beside the picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
}

void ListRenderer::show(const BitmapData& picture) {
    clearAround(picture.width(), picture.height());
    if (!base_ || baseWidth_ != picture.width() || baseHeight_ != picture.height()) {
        if (base_) SDL_DestroyTexture(base_);
        base_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture.width(),
                                  picture.height());
        if (!base_) throw std::runtime_error(std::string("Cannot create the window texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
        baseWidth_ = picture.width();
        baseHeight_ = picture.height();
    }
    SDL_UpdateTexture(base_, nullptr, picture.data(), picture.width() * int(sizeof(uint32_t)));
    SDL_RenderCopy(renderer_, base_, nullptr, nullptr);
}

void ListRenderer::draw(DrawList& list) {
    ++frame_;
    drawCalls_ = 0;
    uploads_ = 0;
    if (list.baseDrawn()) {
        show(list.base());
    } else {
        // Nothing was drawn in software below the quads: the background will do.
        clearAround(list.base().width(), list.base().height());
        const uint32_t c = list.background();
        SDL_SetRenderDrawColor(renderer_, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 0xFF);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    const std::vector<int>& indices = list.indices();
    for (const DrawCommand& c : list.commands()) {
        if (c.count == 0 || c.texture->disposed()) continue;
        SDL_Texture* texture = textureFor(c.texture);
        if (!texture) continue;
        SDL_SetTextureBlendMode(texture, sdlBlend(c.blend));
        SDL_SetTextureScaleMode(texture, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (c.clipped) {
            const SDL_Rect r = pixelRect(c.clip);
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_RenderGeometry(renderer_, texture, vertices + 4 * c.first, 4 * c.count, indices.data(), 6 * c.count);
        ++drawCalls_;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    release();
}

void ListRenderer::release() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture& t = it->second;
        if (t.bitmap.expired() || frame_ - t.lastUsed > kKeepFrames) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
