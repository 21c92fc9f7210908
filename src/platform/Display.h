#pragma once
// The display list: objects with a transform, containers, vector sprites,
// bitmaps and the stage. Objects are shared (a parent holds its children),
// a child refers back to its parent with a plain pointer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/DrawList.h"
#include "platform/Event.h"
#include "platform/Graphics.h"
#include "platform/geom.h"

namespace platform {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher,
                      public IBitmapDrawable,
                      public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::string name;
    bool visible = true;
    double alpha = 1;
    BlendMode blendMode = BlendMode::NORMAL;
    /// Only the bounds of a mask clip this object (rectangular masks), its
    /// size and bounds included. The mask may hang anywhere in the list,
    /// often as this object's own child; it is not drawn and takes no mouse
    /// hits while it serves as a mask.
    std::shared_ptr<DisplayObject> mask;
    /// When set, the object's content is clipped to and scrolled by this rectangle.
    std::shared_ptr<Rectangle> scrollRect;

    double get_x() const { return matrix_.tx; }
    void set_x(double v) { matrix_.tx = v; }
    double get_y() const { return matrix_.ty; }
    void set_y(double v) { matrix_.ty = v; }
    double get_scaleX() const { return scaleX_; }
    void set_scaleX(double v);
    double get_scaleY() const { return scaleY_; }
    void set_scaleY(double v);
    /// Degrees, clockwise on the screen.
    double get_rotation() const { return rotation_; }
    void set_rotation(double degrees);
    /// Size of the bounds in the parent's coordinates.
    double get_width() const;
    void set_width(double v);
    double get_height() const;
    void set_height(double v);

    const Matrix& get_matrix() const { return matrix_; }
    void set_matrix(const Matrix& m);
    ColorTransform colorTransform;
    /// This object's transform concatenated with its parents' up to the stage.
    Matrix concatenatedMatrix() const;

    DisplayObjectContainer* parent() const { return parent_; }
    /// The stage, when this object hangs in the stage's display list.
    Stage* stage() const { return stage_; }
    /// The top-most container above this object (itself when it has no parent).
    DisplayObject* root() const;

    /// The mouse position in this object's coordinates.
    double get_mouseX() const;
    double get_mouseY() const;

    Point localToGlobal(const Point& p) const;
    Point globalToLocal(const Point& p) const;
    /// Bounds in targetSpace's coordinates (own coordinates when null).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    /// Whether the stage point lies on this object: inside its bounds, or
    /// with shapeFlag on its drawn content or a child's.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    /// Captures through the parents, delivers at this object, then bubbles
    /// back up when the event bubbles.
    bool dispatchEvent(Event& event) override;
    /// Draws this object and its children in its own coordinates: matrix maps
    /// them into target; the object's own transform, alpha and colour
    /// transform are not applied, its children's are.
    void drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform, BlendMode blend,
                  const Rectangle* clip, bool smoothing) const override;

    /// Bounds of this object's own content (children excluded), own coordinates.
    virtual Rectangle contentBounds() const { return {}; }
    /// Draws this object's own content (children excluded). The colour
    /// transform (null for none) already holds the alpha of the object and
    /// of its parents in its alpha multiplier.
    virtual void renderContent(BitmapData&, const Matrix&, const ColorTransform*, BlendMode, const Rectangle*,
                               bool /*smoothing*/) const {}
    /// The same into a render target: by default renderContent into the
    /// target's current pixels, when there is content at all. Objects with
    /// tiles (sprites) override it to hand them on as quads.
    virtual void renderContentTo(RenderTarget& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                                 const Rectangle* clip, bool smoothing) const;
    /// Whether the own content covers a point given in own coordinates.
    virtual bool hitTestContent(double localX, double localY) const;
    /// Whether this kind of object receives mouse events itself (a bitmap
    /// does not: a hit on it goes to its parent).
    virtual bool isInteractive() const { return true; }
    /// The top-most interactive object under a stage point, or null.
    virtual DisplayObject* hitTarget(double stageX, double stageY);
    bool mouseEnabled = true;
    /// Whether a press on this object gives it the stage's focus (a selectable text field).
    virtual bool takesFocus() const { return false; }

    /// Composites this object (own transform, alpha, colour transform, blend
    /// mode and clipping included) below a parent drawn through parentMatrix.
    void renderTree(RenderTarget& target, const Matrix& parentMatrix, const ColorTransform& parentColor,
                    BlendMode parentBlend, const Rectangle* clip, bool smoothing) const;

protected:
    friend class DisplayObjectContainer;
    virtual void setStage(Stage* stage);
    /// Draws children after the own content; containers override it.
    virtual void renderChildren(RenderTarget&, const Matrix&, const ColorTransform&, BlendMode, const Rectangle*,
                                bool) const {}
    /// Bounds of the content and the children, own coordinates, cut down to
    /// the mask's area; false when there is nothing.
    virtual bool localBounds(Rectangle& out) const;
    /// Cuts bounds (holding something when `any`) down to the mask's area;
    /// whether anything is left.
    bool clipToMask(Rectangle& bounds, bool any) const;
    /// Whether a point in own coordinates lies inside the scroll rectangle and the mask.
    bool insideClip(double localX, double localY) const;
    /// The transform from own coordinates to the parent's, scroll rectangle included.
    Matrix localMatrix() const;
    /// The mouse position on the stage this object hangs in (or the last stage made).
    Point stageMouse() const;

private:
    void drawWith(RenderTarget& target, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                  const Rectangle* clip, bool smoothing) const;
    bool hitTestShape(double stageX, double stageY) const;
    Matrix matrix_;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    void updateMatrix();
    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    /// Adds (or moves) child to the top. Dispatches "added", and
    /// "addedToStage" synchronously when this container is on the stage.
    DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
    DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, int index);
    /// Throws std::invalid_argument when child is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(DisplayObject& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();
    int numChildren() const { return int(children_.size()); }
    DisplayObject* getChildAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject& child) const;
    void setChildIndex(DisplayObject& child, int index);
    void swapChildren(DisplayObject& a, DisplayObject& b);
    /// True for this object itself and every descendant.
    bool contains(const DisplayObject* child) const;
    bool mouseChildren = true;

    DisplayObject* hitTarget(double stageX, double stageY) override;

protected:
    void setStage(Stage* stage) override;
    void renderChildren(RenderTarget& target, const Matrix& matrix, const ColorTransform& ct, BlendMode blend,
                        const Rectangle* clip, bool smoothing) const override;
    bool localBounds(Rectangle& out) const override;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

private:
    friend class DisplayObject;
    /// Whether child clips this container or one of its other children: a
    /// mask is not drawn and takes no hits itself.
    bool isMaskHere(const DisplayObject& child) const;
    /// Detaches a child: "removed", "removedFromStage", then out of the list.
    std::shared_ptr<DisplayObject> detach(DisplayObject& child);
    std::vector<std::shared_ptr<DisplayObject>> children_;
};

class Sprite : public DisplayObjectContainer {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    bool buttonMode = false;
    bool useHandCursor = true;

    Rectangle contentBounds() const override;
    void renderContent(BitmapData& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                       const Rectangle* clip, bool smoothing) const override;
    void renderContentTo(RenderTarget& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                         const Rectangle* clip, bool smoothing) const override;
    bool hitTestContent(double localX, double localY) const override;

private:
    Graphics graphics_;
};

enum class PixelSnapping { NEVER, AUTO, ALWAYS };

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, PixelSnapping pixelSnapping = PixelSnapping::AUTO,
                    bool smoothing = false);

    std::shared_ptr<BitmapData> bitmapData;
    PixelSnapping pixelSnapping;
    bool smoothing;

    Rectangle contentBounds() const override;
    /// With AUTO or ALWAYS snapping and a translation-only matrix the
    /// bitmap lands on whole pixels.
    void renderContent(BitmapData& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                       const Rectangle* clip, bool smoothing) const override;
    /// A bitmap shown plainly (no colour transform, normal blending, no
    /// smoothing) enlarged by whole numbers onto whole pixels goes to a draw
    /// list that takes such bitmaps as one quad; drawn in software, an
    /// opaque one spares the background below it.
    void renderContentTo(RenderTarget& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                         const Rectangle* clip, bool smoothing) const override;
    bool isInteractive() const override { return false; }

private:
    /// The matrix as drawn: snapped to whole pixels when asked.
    Matrix snapped(const Matrix& matrix) const;
};

enum class StageAlign { TOP_LEFT, TOP, TOP_RIGHT, LEFT, RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT, CENTER };
enum class StageScaleMode { NO_SCALE, SHOW_ALL, EXACT_FIT, NO_BORDER };
enum class StageQuality { LOW, MEDIUM, HIGH, BEST };
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

/// The root of the display list: the window's content.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, uint32_t color);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    /// Changes the size (the window was resized) and dispatches "resize".
    void resize(int width, int height);

    uint32_t color;
    double frameRate = 60;
    StageAlign align = StageAlign::TOP_LEFT;
    StageScaleMode scaleMode = StageScaleMode::NO_SCALE;
    StageQuality quality = StageQuality::HIGH;
    StageDisplayState get_displayState() const { return displayState_; }
    /// Asks the window to enter or leave full screen.
    void set_displayState(StageDisplayState state);
    /// Asked when the device turns: an orientation code in, whether the interface may rotate out.
    std::function<bool(int)> shouldRotateInterface;
    /// Called by the window layer when full screen is requested.
    std::function<void(StageDisplayState)> onDisplayStateRequest;

    double mouseX = 0, mouseY = 0;  ///< last mouse position in stage coordinates

    /// The object that has the focus: the one the last left press landed on
    /// when it takes focus, else null (a press elsewhere takes the focus
    /// away). Null as well once that object has left this stage.
    DisplayObject* get_focus() const;
    /// Moves the focus: "focusOut" to the object that loses it, then
    /// "focusIn" to the one that gains it; nothing when it does not change.
    void set_focus(DisplayObject* object);

    /// Composites the whole display list into target (stage colour first).
    void renderTo(BitmapData& target) const;
    /// Draws the whole display list into a draw list whose base is target.
    void renderTo(DrawList& list, BitmapData& target) const;

    /// The root object every application hangs its content below; already on the stage.
    DisplayObjectContainer& root() { return *root_; }

    /// The whole stage area is a hit: a click on nothing else goes to the stage.
    bool hitTestContent(double localX, double localY) const override;

private:
    int width_, height_;
    StageDisplayState displayState_ = StageDisplayState::NORMAL;
    std::weak_ptr<DisplayObject> focus_;
    std::shared_ptr<Sprite> root_;
};

}  // namespace platform
