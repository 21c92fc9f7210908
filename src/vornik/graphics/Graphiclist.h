#pragma once
// A graphic made of other graphics: updated, drawn and destroyed in order as
// one, with the list's offset and scroll factors applied to all of them.
// All graphics of a list draw the same way (into bitmaps, or into atlas
// batches); the first graphic added to an empty list decides which.

#include <functional>
#include <memory>
#include <vector>

#include "vornik/Graphic.h"

namespace vornik::graphics {

class Graphiclist : public Graphic {
public:
    explicit Graphiclist(const std::vector<GraphicPtr>& graphics = {});

    /// Draws each visible graphic through renderFunc instead of drawing it,
    /// with the point and camera prepared as render() does.
    virtual void renderList(
        const std::function<void(Graphic&, const platform::Point&, const platform::Point&)>& renderFunc,
        const platform::Point& point, const platform::Point& camera);
    /// Adds a graphic at the end (the same graphic may be held several
    /// times). A null graphic is ignored. Throws "Can't add graphic objects
    /// with different render methods." when its drawing path differs from
    /// the list's.
    virtual GraphicPtr add(const GraphicPtr& graphic);
    /// Removes every occurrence of the graphic.
    virtual GraphicPtr remove(const GraphicPtr& graphic);
    /// Removes the graphic at index modulo the count (a negative remainder removes nothing).
    virtual void removeAt(int index = 0);
    virtual void removeAll();
    /// The live array of graphics (replaced by each removal).
    virtual const std::vector<GraphicPtr>& get_children() const { return _graphics; }
    virtual int get_count() const { return _count; }
    /// active becomes whether any graphic is active.
    virtual void updateCheck();

    void update() override;
    void destroy() override;
    /// Draws every visible graphic in order, handing it the point moved by
    /// the list's offset and the camera scaled by its scroll factors. Both
    /// are copies: the caller's point and camera (a scene's camera) stay as
    /// they were.
    void render(platform::BitmapData& target, const platform::Point& point, const platform::Point& camera) override;
    void renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) override;

    std::string classPath() const override { return "com.vornik.graphics.Graphiclist"; }
    const MemberTable& members() const override;

private:
    /// Points the scratch point and camera at a graphic's place; false for an invisible graphic.
    bool prepare(const Graphic& g, const platform::Point& point, const platform::Point& camera);

    std::vector<GraphicPtr> _graphics;
    /// The spare array a removal rebuilds into; swapped with _graphics.
    std::vector<GraphicPtr> _temp;
    int _count = 0;
    platform::Point _camera;
};

}  // namespace vornik::graphics
