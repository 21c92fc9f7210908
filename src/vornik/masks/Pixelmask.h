#pragma once
// The mask given by a bitmap: a pixel belongs to the shape when its alpha
// is above 0. Two pixel masks collide where solid pixels of both overlap;
// a pixel mask meets no box, circle, polygon or grid.

#include <memory>
#include <string>

#include "platform/BitmapData.h"
#include "vornik/masks/Hitbox.h"

namespace vornik::masks {

class Pixelmask : public Hitbox {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.Pixelmask";
    static constexpr MaskClassId CLASS_ID = maskclass::PIXELMASK;

    /// The shape of a bitmap (not copied: later changes to its pixels change
    /// the shape) at offset (x, y). Throws std::invalid_argument("Invalid
    /// Pixelmask source image.") for no bitmap.
    explicit Pixelmask(std::shared_ptr<platform::BitmapData> source, int x = 0, int y = 0);
    /// The shape of the cached bitmap of an image asset; throws as above when there is no such image.
    explicit Pixelmask(const std::string& source, int x = 0, int y = 0);

    /// Kept for callers; the tests do not consult it.
    int threshold = 1;

    const std::shared_ptr<platform::BitmapData>& get_data() const { return _data; }
    /// Replaces the bitmap (throws as the constructor for none); the box takes its size.
    const std::shared_ptr<platform::BitmapData>& set_data(std::shared_ptr<platform::BitmapData> value);

    /// Some pixel square solid in both bitmaps overlaps by a positive area.
    virtual bool collidePixelmask(Pixelmask& other);
    /// Never: a pixel mask does not test against boxes.
    bool collideMask(Mask& other) override;
    bool collideHitbox(Hitbox& other) override;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

protected:
    const CollisionTable& checks() const override;

private:
    std::shared_ptr<platform::BitmapData> _data;
};

}  // namespace vornik::masks
