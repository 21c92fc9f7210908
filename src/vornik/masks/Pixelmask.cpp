/*
 * Implements the bitmap mask: the box takes the bitmap's size, and a pixel is solid when its top
 * byte is not 0. The bitmap is shared, not copied. Only another pixel mask can collide with it:
 * the two bitmaps are lined up by their world offset, split into whole pixels and a fraction, and
 * each solid pixel here is checked against the one to four pixels of the other that it covers.
 */
#include "vornik/masks/Pixelmask.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "vornik/VNK.h"

namespace vornik::masks {

namespace {

std::shared_ptr<platform::BitmapData> checkedSource(std::shared_ptr<platform::BitmapData> data) {
    if (!data) throw std::invalid_argument("Invalid Pixelmask source image.");
    return data;
}

bool solid(const platform::BitmapData& b, long long x, long long y) {
    // Coordinates outside the bitmap count as empty, so callers can probe neighbours without
    // checking the edges. The top 8 bits of the pixel word are the ones tested.
    return x >= 0 && y >= 0 && x < b.width() && y < b.height() && (b.data()[y * b.width() + x] >> 24) != 0;
}

}  // namespace

Pixelmask::Pixelmask(std::shared_ptr<platform::BitmapData> source, int x, int y)
    : Hitbox(1, 1, x, y), _data(checkedSource(std::move(source))) {
    setKind(CLASS_ID);
    _width = _data->width();
    _height = _data->height();
}

// Goes through the main constructor, so a name that finds no bitmap throws the same error.
Pixelmask::Pixelmask(const std::string& source, int x, int y) : Pixelmask(VNK::getBitmap(source), x, y) {}

const CollisionTable& Pixelmask::checks() const {
    static const CollisionTable table = Hitbox::checks().with({
        CollisionTable::entry<&Pixelmask::collideMask>(maskclass::MASK),
        CollisionTable::entry<&Pixelmask::collidePixelmask>(maskclass::PIXELMASK),
        CollisionTable::entry<&Pixelmask::collideHitbox>(maskclass::HITBOX),
    });
    return table;
}

const std::shared_ptr<platform::BitmapData>& Pixelmask::set_data(std::shared_ptr<platform::BitmapData> value) {
    _data = checkedSource(std::move(value));
    _width = _data->width();
    _height = _data->height();
    // Pushes the new size into the parent, or into the holding list.
    update();
    return _data;
}

bool Pixelmask::collideMask(Mask& other) {
    (void)other;
    return false;
}

bool Pixelmask::collideHitbox(Hitbox& other) {
    (void)other;
    return false;
}

bool Pixelmask::collidePixelmask(Pixelmask& other) {
    const platform::BitmapData& a = *_data;
    const platform::BitmapData& b = *other._data;
    // The other bitmap's offset from this one: whole pixels k and a fraction f in [0, 1).
    const double dx = other.worldX() - worldX(), dy = other.worldY() - worldY();
    // A cheap reject when the offset is not smaller than the combined sizes. It is loose, so an
    // overlap is never missed.
    if (!(std::abs(dx) < a.width() + b.width() && std::abs(dy) < a.height() + b.height())) return false;
    // dx = 2.5 gives kx = 2 with fx set, so pixel x here, spanning [x, x + 1), meets pixels x - 2
    // and x - 3 of the other bitmap.
    const long long kx = (long long)std::floor(dx), ky = (long long)std::floor(dy);
    const bool fx = dx != double(kx), fy = dy != double(ky);
    // Pixel x of this bitmap overlaps pixel x - kx of the other, and x - kx - 1 too when the offset has a fraction.
    const long long x0 = std::max(0LL, kx), x1 = std::min<long long>(a.width(), kx + b.width() + fx);
    const long long y0 = std::max(0LL, ky), y1 = std::min<long long>(a.height(), ky + b.height() + fy);
    for (long long y = y0; y < y1; ++y)
        for (long long x = x0; x < x1; ++x) {
            // Empty pixels here are skipped first. solid() is false outside the other bitmap, so
            // the u - 1 and v - 1 probes at its edges need no checks.
            if (!solid(a, x, y)) continue;
            const long long u = x - kx, v = y - ky;
            if (solid(b, u, v) || (fx && solid(b, u - 1, v)) || (fy && solid(b, u, v - 1)) ||
                (fx && fy && solid(b, u - 1, v - 1)))
                return true;
        }
    return false;
}

const MemberTable& Pixelmask::members() const {
    using M = Members<Pixelmask>;
    // Built once: threshold is listed by name, and "data" gives the shared bitmap.
    static const MemberTable table = Hitbox::members().with({
        M::field("threshold", &Pixelmask::threshold),
        M::object("data", &Pixelmask::get_data),
        M::listingOnly("_rect"),
        M::listingOnly("_point"),
        M::listingOnly("_point2"),
    });
    return table;
}

}  // namespace vornik::masks
