/*
 * Draws a DrawList through an SDL renderer. draw() first lays down the base picture or a
 * background fill, then makes one SDL_RenderGeometry call per command with that command's texture,
 * blend mode, scaling and clip. Textures are cached per bitmap in textures_ and refreshed when the
 * bitmap's version moves, and release() prunes the cache at the end of each draw, with frame_ as
 * its clock. SCREEN's blend mode is probed on the first SCREEN command and remembered in screen_.
 * show() goes through the same base-picture path for a whole rasterised frame.
 */
#include "platform/sdl/ListRenderer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/Lib.h"

namespace platform::sdl {

// The list's vertices go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
// draw() reinterprets the list's vertices as SDL_Vertex, so each field must line up, not just the
// total size.
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

/// Frames a texture may go unused before it is released.
constexpr uint64_t kKeepFrames = 600;

// SCREEN reaches this switch only after composesScreen found the composed mode refused. Modes SDL
// lacks fall to normal alpha blending.
SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
        case BlendMode::SCREEN: return SDL_BLENDMODE_ADD;  // where the composed mode is refused
        case BlendMode::MULTIPLY: return SDL_BLENDMODE_MUL;
        default: return SDL_BLENDMODE_BLEND;
    }
}

SDL_Rect pixelRect(const Rectangle& r) {
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    // Grows the rectangle outward to whole pixels: x 1.5 and right 3.2 give x 1 and width
    // ceil(3.2) − 1 = 3, so partly covered pixels stay inside.
    return SDL_Rect{int(x0), int(y0), int(std::ceil(r.right()) - x0), int(std::ceil(r.bottom()) - y0)};
}

/// c × a / 255, rounded.
inline uint8_t times(uint8_t c, uint8_t a) {
    // Adding 128 and then x >> 8 divides by 255 with rounding and no division: 255 × 255 gives x
    // 65153, 65153 + 254 = 65407, and >> 8 gives 255; 128 × 128 gives 16512 + 64 = 16576 >> 8 =
    // 64.
    const unsigned x = unsigned(c) * a + 128;
    return uint8_t((x + (x >> 8)) >> 8);
}

}  // namespace

ListRenderer::ListRenderer(SDL_Renderer* renderer, BlendSetter setBlend)
    : renderer_(renderer), setBlend_(std::move(setBlend)) {
    if (!renderer_) throw std::invalid_argument("ListRenderer: no renderer");
}

SDL_BlendMode ListRenderer::screenMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

ListRenderer::~ListRenderer() {
    for (auto& [id, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (base_) SDL_DestroyTexture(base_);
}

SDL_Texture* ListRenderer::textureFor(const std::shared_ptr<const BitmapData>& bitmap, bool premultiplied) {
    // Plain and premultiplied copies of one bitmap get separate keys, so id 7 maps to 14 and 15.
    // lastUsed is refreshed even for an entry whose texture is null.
    auto [it, added] = textures_.try_emplace(bitmap->id() * 2 + (premultiplied ? 1 : 0));
    Texture& t = it->second;
    t.lastUsed = frame_;
    if (added) {
        t.bitmap = bitmap;
        t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap->width(),
                                      bitmap->height());
        // The failed entry stays in the map with a null texture, so later calls return null at
        // once, without a new warning, until release() drops it.
        if (!t.texture) {
            Lib::trace("Warning: cannot make a " + std::to_string(bitmap->width()) + "x" +
                       std::to_string(bitmap->height()) + " texture (" + SDL_GetError() + "); it is not drawn");
            return nullptr;
        }
        t.version = bitmap->version() + 1;  // differs: uploaded below
    }
    // A changed version sends the pixels again. uploads_ counts only these, not base-picture
    // uploads.
    if (t.texture && t.version != bitmap->version()) {
        upload(t.texture, *bitmap, premultiplied);
        t.version = bitmap->version();
        ++uploads_;
    }
    return t.texture;
}

void ListRenderer::upload(SDL_Texture* texture, const BitmapData& bitmap, bool premultiplied) {
    const uint32_t* pixels = bitmap.data();
    if (premultiplied) {
        // The scratch buffer is reused between uploads. Alpha is kept and each colour channel is
        // scaled by it: 0x80FF0000 becomes 0x80800000.
        premultiplied_.resize(size_t(bitmap.width()) * size_t(bitmap.height()));
        for (size_t i = 0; i < premultiplied_.size(); ++i) {
            const uint32_t p = pixels[i];
            const uint8_t a = uint8_t(p >> 24);
            premultiplied_[i] = (p & 0xFF000000u) | uint32_t(times(uint8_t(p >> 16), a)) << 16 |
                                uint32_t(times(uint8_t(p >> 8), a)) << 8 | times(uint8_t(p), a);
        }
        pixels = premultiplied_.data();
    }
    // Rows are packed, so the pitch is the width times 4 bytes.
    SDL_UpdateTexture(texture, nullptr, pixels, bitmap.width() * int(sizeof(uint32_t)));
    uploadedBytes_ += int64_t(bitmap.width()) * bitmap.height() * int64_t(sizeof(uint32_t));
}

bool ListRenderer::composesScreen(const std::shared_ptr<const BitmapData>& bitmap) {
    if (screen_ == ScreenBlend::Unknown) {
        // The renderer's answer for one texture holds for all of them.
        SDL_Texture* probe = textureFor(bitmap);
        if (!probe) return false;
        // Any non-zero result fixes SCREEN as ADD for this renderer. A bitmap whose texture cannot
        // be made returns false and leaves screen_ Unknown, so the next SCREEN command probes
        // again.
        screen_ = setBlend_(probe, screenMode()) == 0 ? ScreenBlend::Composed : ScreenBlend::Add;
    }
    return screen_ == ScreenBlend::Composed;
}

void ListRenderer::clearAround(int width, int height) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    // With no logical size set, the picture's own size is compared with the output.
    if (w == 0 || h == 0) w = width, h = height;
    int outW = 0, outH = 0;
    // An exact match means the picture or fill that follows covers every pixel, so clearing is
    // skipped. A failed size query clears anyway.
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && outW == w && outH == h) return;
    // Whatever the target held before (a back buffer's content is undefined
    // after presenting) must not show beside the picture.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
}

void ListRenderer::show(const BitmapData& picture) {
    // Only the byte count is reset; drawCalls() and uploads() keep the last draw's values.
    uploadedBytes_ = 0;
    copyPicture(picture);
}

void ListRenderer::copyPicture(const BitmapData& picture) {
    clearAround(picture.width(), picture.height());
    // The streaming base texture is made again only when the picture size changes. BLENDMODE_NONE
    // makes it overwrite the target, alpha included.
    if (!base_ || baseWidth_ != picture.width() || baseHeight_ != picture.height()) {
        if (base_) SDL_DestroyTexture(base_);
        base_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, picture.width(),
                                  picture.height());
        if (!base_) throw std::runtime_error(std::string("Cannot create the window texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
        baseWidth_ = picture.width();
        baseHeight_ = picture.height();
    }
    upload(base_, picture, false);
    SDL_RenderCopy(renderer_, base_, nullptr, nullptr);
}

void ListRenderer::draw(DrawList& list) {
    // frame_ counts draws and is the clock that release() measures texture age against.
    ++frame_;
    drawCalls_ = 0;
    uploads_ = 0;
    uploadedBytes_ = 0;
    if (list.baseDrawn()) {
        copyPicture(list.base());
    } else {
        // Nothing was drawn in software below the quads: the background will do.
        clearAround(list.base().width(), list.base().height());
        const uint32_t c = list.background();
        SDL_SetRenderDrawColor(renderer_, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 0xFF);
        // With no blending, the fill replaces whatever the target held.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    const std::vector<int>& indices = list.indices();
    for (const DrawCommand& c : list.commands()) {
        // Commands with no quads or with a disposed bitmap are skipped before any texture is made.
        if (c.count == 0 || c.texture->disposed()) continue;
        const bool screen = c.blend == BlendMode::SCREEN && composesScreen(c.texture);
        SDL_Texture* texture = textureFor(c.texture, screen);
        if (!texture) continue;
        // Each command covers c.count quads from quad c.first, four vertices each. The index list
        // is read from its start for every command, so its indices are relative to the command's
        // own first vertex.
        const SDL_Vertex* v = vertices + 4 * std::ptrdiff_t(c.first);
        if (screen) {
            // The composed mode takes premultiplied colours: the texels are
            // uploaded so, and each quad's colour is multiplied by its alpha.
            screenVertices_.assign(v, v + 4 * std::ptrdiff_t(c.count));
            for (SDL_Vertex& p : screenVertices_) {
                p.color.r = times(p.color.r, p.color.a);
                p.color.g = times(p.color.g, p.color.a);
                p.color.b = times(p.color.b, p.color.a);
            }
            v = screenVertices_.data();
            setBlend_(texture, screenMode());
        } else {
            setBlend_(texture, sdlBlend(c.blend));
        }
        SDL_SetTextureScaleMode(texture, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (c.clipped) {
            const SDL_Rect r = pixelRect(c.clip);
            // A clip that rounds to no area skips the command.
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        // Six indices per quad, for two triangles.
        SDL_RenderGeometry(renderer_, texture, v, 4 * c.count, indices.data(), 6 * c.count);
        ++drawCalls_;
    }
    // The clip is reset so that whatever the caller draws next is not clipped.
    SDL_RenderSetClipRect(renderer_, nullptr);
    release();
}

void ListRenderer::release() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture& t = it->second;
        // A texture last used at frame 10 goes when frame_ reaches 611. A texture whose bitmap no
        // longer exists goes at once.
        if (t.bitmap.expired() || frame_ - t.lastUsed > kKeepFrames) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
