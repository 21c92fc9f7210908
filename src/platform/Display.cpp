/*
 * Implements the display tree. Each DisplayObject derives its matrix from scale and rotation, and
 * containers own their children through shared_ptr while each child keeps a raw parent pointer.
 * Events travel capture, target, then bubble along a path fixed before delivery. Bounds, hit tests
 * and rendering all walk the tree through local matrices, with scrollRect and mask acting as
 * rectangles. Child-list changes fire ADDED/REMOVED and stage events, and they recheck the parent
 * after each dispatch because listeners may reshape the tree. A Stage is its own stage and roots
 * everything under one Sprite.
 */
#include "platform/Display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/Blit.h"

namespace platform {

namespace {

const char* const kNotAChild = "The supplied DisplayObject must be a child of the caller.";
const char* const kBadIndex = "The supplied index is out of bounds.";

// The bounding box of r after transformation by m.
Rectangle transformBounds(const Rectangle& r, const Matrix& m) {
    Point p[4] = {m.transformPoint({r.x, r.y}), m.transformPoint({r.right(), r.y}), m.transformPoint({r.x, r.bottom()}),
                  m.transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, b = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        b = std::max(b, q.y);
    }
    return {l, t, rr - l, b - t};
}

// True when either side is positive, so a zero-width vertical line (width 0, height 5) still
// counts as having bounds.
bool hasArea(const Rectangle& r) { return r.width > 0 || r.height > 0; }

// The stage most recently made: objects off the display list read its mouse.
Stage* lastStage = nullptr;

// Sends a non-bubbling stage event to obj and then to each descendant that
// is still in the matching state when its turn comes.
void broadcast(DisplayObject& obj, const char* type, bool onStage) {
    // Skips an object whose stage state no longer matches, for example one a listener removed from
    // the stage before its turn came.
    if ((obj.stage() != nullptr) != onStage) return;
    Event e(type);
    obj.dispatchEvent(e);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&obj)) {
        // Snapshot the children as owning pointers so listeners that reorder or remove children
        // neither break the iteration nor destroy a child mid-walk.
        std::vector<std::shared_ptr<DisplayObject>> kids;
        kids.reserve(size_t(c->numChildren()));
        for (int i = 0; i < c->numChildren(); ++i) kids.push_back(c->getChildAt(i)->shared_from_this());
        for (auto& k : kids)
            if (k->parent() == c) broadcast(*k, type, onStage);
    }
}

}  // namespace

// ---------------------------------------------------------------- DisplayObject

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::updateMatrix() {
    double r = rotation_ * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // Exact quarter turns keep exact matrices (no 6e-17 leftovers).
    if (std::fmod(rotation_, 90.0) == 0) {
        cs = std::round(cs);
        sn = std::round(sn);
    }
    // Only a to d are rewritten; tx and ty keep the position.
    matrix_.a = cs * scaleX_;
    matrix_.b = sn * scaleX_;
    matrix_.c = -sn * scaleY_;
    matrix_.d = cs * scaleY_;
}

void DisplayObject::set_scaleX(double v) {
    scaleX_ = v;
    updateMatrix();
}

void DisplayObject::set_scaleY(double v) {
    scaleY_ = v;
    updateMatrix();
}

void DisplayObject::set_rotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // Normalises to (-180, 180]: 450 becomes 90, -190 becomes 170, and -180 becomes 180.
    // Non-finite input leaves the rotation unchanged.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    rotation_ = r;
    updateMatrix();
}

void DisplayObject::set_matrix(const Matrix& m) {
    matrix_ = m;
    // Decomposes the matrix: each scale is the length of its column, scaleY is negated when the
    // determinant is negative (a mirror), and the rotation is the first column's angle. For
    // (a,b,c,d) = (0,2,-3,0): scaleX 2, scaleY 3, det 6, rotation 90.
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    rotation_ = (m.a == 0 && m.b == 0) ? 0 : std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
}

Matrix DisplayObject::localMatrix() const {
    if (!scrollRect) return matrix_;
    // A scrollRect first shifts its origin to (0,0), so with scrollRect at (10,20) the point
    // (10,20) lands on the object's origin before its own matrix applies.
    Matrix m(1, 0, 0, 1, -scrollRect->x, -scrollRect->y);
    m.concat(matrix_);
    return m;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    // Each ancestor's matrix is appended after the child's, so the local transform applies first
    // and the topmost ancestor last.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m.concat(p->localMatrix());
    return m;
}

DisplayObject* DisplayObject::root() const {
    // On a stage this is the stage's root Sprite rather than the Stage, the actual top ancestor;
    // off stage it is the topmost ancestor.
    if (stage_) return &stage_->root();
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return const_cast<DisplayObject*>(top);
}

void DisplayObject::setStage(Stage* stage) { stage_ = stage; }

Point DisplayObject::stageMouse() const {
    // Objects off the display list fall back to the most recent stage's mouse, and to a default
    // Point when no stage exists.
    const Stage* s = stage_ ? stage_ : lastStage;
    return s ? Point(s->mouseX, s->mouseY) : Point();
}

double DisplayObject::get_mouseX() const { return globalToLocal(stageMouse()).x; }
double DisplayObject::get_mouseY() const { return globalToLocal(stageMouse()).y; }

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
    Matrix m = concatenatedMatrix();
    m.invert();
    return m.transformPoint(p);
}

bool DisplayObject::localBounds(Rectangle& out) const {
    // A scrollRect replaces content and mask entirely; otherwise content bounds are clipped by the
    // mask. The result tells whether any bounds exist.
    if (scrollRect) {
        out = *scrollRect;
        return true;
    }
    out = contentBounds();
    return clipToMask(out, hasArea(out));
}

bool DisplayObject::clipToMask(Rectangle& bounds, bool any) const {
    // Passes through when there is nothing to clip, no mask, or the object masks itself; otherwise
    // intersects with the mask's bounds in this object's space.
    if (!any || !mask || mask.get() == this) return any;
    bounds = bounds.intersection(mask->getBounds(this));
    return hasArea(bounds);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix m;
    // A null or self target space keeps the identity matrix, giving local bounds. Otherwise the
    // path is local to global and then into the target's space.
    if (targetSpace && targetSpace != this) {
        m = concatenatedMatrix();
        Matrix inv = targetSpace->concatenatedMatrix();
        inv.invert();
        m.concat(inv);
    }
    Rectangle r;
    if (!localBounds(r)) {
        // Without bounds, returns an empty rectangle at the object's mapped origin.
        Point o = m.transformPoint({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return transformBounds(r, m);
}

double DisplayObject::get_width() const {
    Rectangle r;
    // Uses the object's own matrix only, so width is measured in the parent's space.
    return localBounds(r) ? transformBounds(r, matrix_).width : 0;
}

double DisplayObject::get_height() const {
    Rectangle r;
    return localBounds(r) ? transformBounds(r, matrix_).height : 0;
}

void DisplayObject::set_width(double v) {
    Rectangle r;
    if (!localBounds(r) || r.width == 0) return;
    double current = transformBounds(r, matrix_).width;
    // Unrotated: local width 50 set to 100 gives scaleX 2. Rotated: the current scaleX is scaled
    // by v / current, so scaleX 1, current 70, v 140 gives 2. Zero local width or no bounds does
    // nothing.
    set_scaleX(rotation_ == 0 || current == 0 ? v / r.width : scaleX_ * v / current);
}

void DisplayObject::set_height(double v) {
    Rectangle r;
    if (!localBounds(r) || r.height == 0) return;
    double current = transformBounds(r, matrix_).height;
    set_scaleY(rotation_ == 0 || current == 0 ? v / r.height : scaleY_ * v / current);
}

bool DisplayObject::hitTestContent(double localX, double localY) const {
    return contentBounds().contains(localX, localY);
}

bool DisplayObject::insideClip(double localX, double localY) const {
    if (scrollRect && !scrollRect->contains(localX, localY)) return false;
    // The mask is tested by its bounding rectangle, not by its shape.
    if (mask && mask.get() != this && !mask->getBounds(this).contains(localX, localY)) return false;
    return true;
}

// Children get the stage point, not the local one, because each converts it through its own
// matrix. Mask children are skipped.
bool DisplayObject::hitTestShape(double stageX, double stageY) const {
    Point local = globalToLocal({stageX, stageY});
    if (!insideClip(local.x, local.y)) return false;
    if (hitTestContent(local.x, local.y)) return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this))
        for (const auto& child : c->children_)
            if (!c->isMaskHere(*child) && child->hitTestShape(stageX, stageY)) return true;
    return false;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (shapeFlag) return hitTestShape(stageX, stageY);
    Rectangle r;
    if (!localBounds(r)) return false;
    // Without shapeFlag, the test is against the axis-aligned box of the bounds in stage space.
    return transformBounds(r, concatenatedMatrix()).contains(stageX, stageY);
}

DisplayObject* DisplayObject::hitTarget(double stageX, double stageY) {
    // Leaves take a hit only when visible, interactive and mouseEnabled, and only inside their
    // clip and content.
    if (!visible || !isInteractive() || !mouseEnabled) return nullptr;
    Point local = globalToLocal({stageX, stageY});
    if (!insideClip(local.x, local.y)) return nullptr;
    return hitTestContent(local.x, local.y) ? this : nullptr;
}

bool DisplayObject::dispatchEvent(Event& event) {
    event.begin(this);
    // Fix the path before delivering, and keep every object on it alive even
    // when a listener takes it out of the list.
    constexpr int kInline = 32;
    // Keeps the target alive through its own listeners; it is empty when the object is not owned
    // by a shared_ptr.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    std::array<DisplayObject*, kInline> inlinePath;
    std::array<std::shared_ptr<DisplayObject>, kInline> inlineKeep;
    std::vector<DisplayObject*> deepPath;
    std::vector<std::shared_ptr<DisplayObject>> deepKeep;
    int n = 0;
    // path[0] is the parent and path[n-1] the topmost ancestor. The first 32 go into stack arrays,
    // and reaching a 33rd copies them into the vectors before appending.
    for (DisplayObject* p = parent_; p; p = p->parent_, ++n) {
        if (n == kInline) {
            deepPath.assign(inlinePath.begin(), inlinePath.end());
            deepKeep.assign(inlineKeep.begin(), inlineKeep.end());
        }
        if (n < kInline) {
            inlinePath[size_t(n)] = p;
            inlineKeep[size_t(n)] = p->weak_from_this().lock();
        } else {
            deepPath.push_back(p);
            deepKeep.push_back(p->weak_from_this().lock());
        }
    }
    DisplayObject* const* path = n <= kInline ? inlinePath.data() : deepPath.data();

    event.eventPhase = Event::CAPTURING_PHASE;
    // Capture runs from the topmost ancestor down to the parent. Stopping propagation ends it, and
    // the target phase is then skipped as well.
    for (int i = n - 1; i >= 0 && !event.propagationStopped(); --i) path[i]->invokeListeners(event, true);
    if (!event.propagationStopped()) {
        event.eventPhase = Event::AT_TARGET;
        event.currentTarget = this;
        invokeListeners(event, false);
    }
    if (event.bubbles) {
        event.eventPhase = Event::BUBBLING_PHASE;
        // Bubbling runs from the parent outward, and only for events marked bubbles.
        for (int i = 0; i < n && !event.propagationStopped(); ++i) path[i]->invokeListeners(event, false);
    }
    event.eventPhase = 0;
    // Reports false when a listener prevented the default action.
    return !event.isDefaultPrevented();
}

void DisplayObject::drawInto(BitmapData& target, const Matrix& matrix, const ColorTransform* colorTransform,
                             BlendMode blend, const Rectangle* clip, bool smoothing) const {
    RenderTarget t(target);
    // Draws content and children under the given matrix as is: the object's own matrix, visible
    // flag, alpha and colorTransform are not applied.
    drawWith(t, matrix, colorTransform ? *colorTransform : ColorTransform(), blend, clip, smoothing);
}

void DisplayObject::renderContentTo(RenderTarget& target, const Matrix& matrix, const ColorTransform* ct,
                                    BlendMode blend, const Rectangle* clip, bool smoothing) const {
    // Objects whose content bounds are empty draw nothing of their own.
    if (hasArea(contentBounds())) renderContent(target.pixels(), matrix, ct, blend, clip, smoothing);
}

void DisplayObject::renderTree(RenderTarget& target, const Matrix& parentMatrix, const ColorTransform& parentColor,
                               BlendMode parentBlend, const Rectangle* clip, bool smoothing) const {
    if (!visible) return;
    Matrix m = localMatrix();
    m.concat(parentMatrix);
    ColorTransform ct = colorTransform;
    // Folds the object's alpha into its colour multiplier before combining with the parent's
    // transform.
    ct.alphaMultiplier *= alpha;
    ct.concat(parentColor);
    // Both terms must be non-positive: a zero multiplier with a positive offset can still show.
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;  // nothing of it can show
    // NORMAL inherits the parent's blend; any other mode overrides it for the whole subtree.
    drawWith(target, m, ct, blendMode != BlendMode::NORMAL ? blendMode : parentBlend, clip, smoothing);
}

void DisplayObject::drawWith(RenderTarget& target, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                             const Rectangle* clip, bool smoothing) const {
    Rectangle area;
    const Rectangle* areaPtr = clip;
    // scrollRect and mask narrow the clip to their transformed bounding boxes, starting from the
    // given clip or the whole target. An empty result also skips the children.
    if (scrollRect || (mask && mask.get() != this)) {
        area = clip ? *clip : target.rect();
        if (scrollRect) area = area.intersection(transformBounds(*scrollRect, m));
        if (mask && mask.get() != this) area = area.intersection(transformBounds(mask->getBounds(this), m));
        if (area.isEmpty()) return;
        areaPtr = &area;
    }
    // An identity transform is passed as null so renderers can take their untransformed paths,
    // such as Bitmap's plain copy.
    renderContentTo(target, m, ct.isIdentity() ? nullptr : &ct, blend, areaPtr, smoothing);
    renderChildren(target, m, ct, blend, areaPtr, smoothing);
}

// ------------------------------------------------------- DisplayObjectContainer

DisplayObjectContainer::~DisplayObjectContainer() {
    // Surviving children must not point at a destroyed parent.
    for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObjectContainer::setStage(Stage* stage) {
    DisplayObject::setStage(stage);
    for (auto& c : children_) c->setStage(stage);
}

DisplayObject& DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // Re-adding a current child moves it to the top instead of adding it twice.
    if (child && child->parent_ == this) {
        setChildIndex(*child, numChildren() - 1);
        return *child;
    }
    return addChildAt(std::move(child), numChildren());
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy keeps the child alive while listeners run
DisplayObject& DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) throw std::invalid_argument("Parameter child must be non-null.");
    // contains walks up from this, so it also catches adding a container to itself.
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(child.get()); c && c->contains(this))
        throw std::invalid_argument(
            "An object cannot be added as a child of itself or one of its children (or children's children, "
            "etc.).");
    // Reordering uses setChildIndex, whose valid range is [0, n-1], while a new child may go at n.
    if (child->parent_ == this) {
        setChildIndex(*child, index);
        return *child;
    }
    if (index < 0 || index > numChildren()) throw std::out_of_range(kBadIndex);
    // Detaching fires REMOVED listeners, which may change either list or move the child again.
    if (child->parent_) child->parent_->detach(*child);
    // A listener of the old parent may have changed this list meanwhile.
    index = std::min(index, numChildren());
    if (child->parent_) throw std::logic_error("The child was added elsewhere while being moved.");
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;

    Event added(Event::ADDED, true);
    child->dispatchEvent(added);
    // Stage events are sent only if ADDED listeners left the child here.
    if (stage_ && child->parent_ == this) {
        child->setStage(stage_);
        broadcast(*child, Event::ADDED_TO_STAGE, true);
    }
    return *child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::detach(DisplayObject& child) {
    std::shared_ptr<DisplayObject> keep;
    // Take ownership before any listener runs so the child survives its erase.
    for (auto& c : children_)
        if (c.get() == &child) keep = c;
    Event removed(Event::REMOVED, true);
    child.dispatchEvent(removed);
    // Each step rechecks the parent because REMOVED listeners may already have moved the child.
    // Nothing is erased if it left, but the kept pointer is still returned.
    if (child.parent_ == this && child.stage_) broadcast(child, Event::REMOVED_FROM_STAGE, true);
    if (child.parent_ == this) {
        children_.erase(std::find(children_.begin(), children_.end(), keep));
        child.parent_ = nullptr;
        child.setStage(nullptr);
    }
    return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject& child) {
    if (child.parent_ != this) throw std::invalid_argument(kNotAChild);
    return detach(child);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range(kBadIndex);
    return detach(*children_[size_t(index)]);
}

void DisplayObjectContainer::removeChildren() {
    // Iterates a copy so removals made by listeners do not disturb it, and skips children a
    // listener already moved.
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) detach(*c);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw std::out_of_range(kBadIndex);
    return children_[size_t(index)].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return int(i);
    throw std::invalid_argument(kNotAChild);
}

void DisplayObjectContainer::setChildIndex(DisplayObject& child, int index) {
    int from = getChildIndex(child);
    // index is the final position: in A,B,C moving A to 2 gives B,C,A.
    if (index < 0 || index >= numChildren()) throw std::out_of_range(kBadIndex);
    auto keep = children_[size_t(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(DisplayObject& a, DisplayObject& b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    // Throws if either is not a child; swapping a child with itself changes nothing.
    std::swap(children_[size_t(ia)], children_[size_t(ib)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    // True for this itself as well as any descendant.
    for (const DisplayObject* p = child; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool DisplayObjectContainer::localBounds(Rectangle& out) const {
    if (scrollRect) {
        out = *scrollRect;
        return true;
    }
    // Unions own content with each child's bounds mapped by the child's local matrix, keeping the
    // result in this object's space; children without bounds are skipped.
    out = contentBounds();
    bool any = hasArea(out);
    for (auto& c : children_) {
        Rectangle r;
        if (!c->localBounds(r)) continue;
        r = transformBounds(r, c->localMatrix());
        out = any ? out.unionWith(r) : r;
        any = true;
    }
    return clipToMask(out, any);
}

bool DisplayObjectContainer::isMaskHere(const DisplayObject& child) const {
    // A child is a mask here when it masks this container or any sibling.
    if (mask.get() == &child) return true;
    for (auto& c : children_)
        if (c->mask.get() == &child) return true;
    return false;
}

void DisplayObjectContainer::renderChildren(RenderTarget& target, const Matrix& matrix, const ColorTransform& ct,
                                            BlendMode blend, const Rectangle* clip, bool smoothing) const {
    // Without any mask in play, the per-child isMaskHere scan is skipped; otherwise mask children
    // are never drawn directly.
    bool masks = mask != nullptr;
    for (auto& c : children_) masks = masks || c->mask != nullptr;
    for (auto& c : children_)
        if (!masks || !isMaskHere(*c)) c->renderTree(target, matrix, ct, blend, clip, smoothing);
}

DisplayObject* DisplayObjectContainer::hitTarget(double stageX, double stageY) {
    if (!visible) return nullptr;
    Point local = globalToLocal({stageX, stageY});
    if (!insideClip(local.x, local.y)) return nullptr;
    // Children are tried topmost first. With mouseChildren off, the container takes a child's hit,
    // or no object at all when it is not mouseEnabled.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject& c = **it;
        if (!c.visible || isMaskHere(c)) continue;
        if (DisplayObject* hit = c.hitTarget(stageX, stageY))
            return mouseChildren ? hit : (mouseEnabled ? this : nullptr);
        // A hit on something that takes no mouse events itself goes to its parent.
        if (!c.isInteractive() && c.hitTestShape(stageX, stageY)) return mouseEnabled ? this : nullptr;
    }
    // Only when no child was hit does the container's own content count.
    return mouseEnabled && hitTestContent(local.x, local.y) ? this : nullptr;
}

// ------------------------------------------------------------------- Sprite

Rectangle Sprite::contentBounds() const { return graphics_.bounds(); }

void Sprite::renderContent(BitmapData& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                           const Rectangle* clip, bool) const {
    graphics_.render(target, matrix, ct, blend, clip);
}

// Unlike the base path, there is no content-bounds check, and smoothing is ignored.
void Sprite::renderContentTo(RenderTarget& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                             const Rectangle* clip, bool) const {
    graphics_.render(target, matrix, ct, blend, clip);
}

bool Sprite::hitTestContent(double localX, double localY) const { return graphics_.hitTest(localX, localY); }

// ------------------------------------------------------------------- Bitmap

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, PixelSnapping snapping, bool smooth)
    : bitmapData(std::move(data)), pixelSnapping(snapping), smoothing(smooth) {}

Rectangle Bitmap::contentBounds() const {
    if (!bitmapData || bitmapData->disposed()) return {};
    return bitmapData->rect();
}

Matrix Bitmap::snapped(const Matrix& matrix) const {
    Matrix m = matrix;
    // Snaps only pure translations, rounding half up: tx 2.5 becomes 3, -2.5 becomes -2.
    if (pixelSnapping != PixelSnapping::NEVER && m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        m.tx = std::floor(m.tx + 0.5);
        m.ty = std::floor(m.ty + 0.5);
    }
    return m;
}

void Bitmap::renderContent(BitmapData& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                           const Rectangle* clip, bool smooth) const {
    if (!bitmapData || bitmapData->disposed()) return;
    blitBitmap(target, *bitmapData, snapped(matrix), ct, blend, clip, smoothing || smooth);
}

void Bitmap::renderContentTo(RenderTarget& target, const Matrix& matrix, const ColorTransform* ct, BlendMode blend,
                             const Rectangle* clip, bool smooth) const {
    if (!bitmapData || bitmapData->disposed()) return;
    const Matrix m = snapped(matrix);
    auto whole = [](double v) { return std::isfinite(v) && std::floor(v) == v; };
    // The plain path requires no colour transform, a normal or layer blend, no smoothing, no skew,
    // and whole scales of at least 1 with whole offsets: a=d=2, tx=10 qualifies, while a=1.5 does
    // not.
    const bool plain = !ct && (blend == BlendMode::NORMAL || blend == BlendMode::LAYER) && !smoothing && !smooth &&
                       m.b == 0 && m.c == 0 && m.a >= 1 && m.d >= 1 && whole(m.a) && whole(m.d) && whole(m.tx) &&
                       whole(m.ty);
    if (!plain) {
        // The unsnapped matrix is passed on because renderContent snaps it again.
        DisplayObject::renderContentTo(target, matrix, ct, blend, clip, smooth);
        return;
    }
    if (target.takesBitmapQuads()) {
        *target.beginQuads(bitmapData, BlendMode::NORMAL, false, clip, 1) = DrawQuad{bitmapData->rect(), m};
        target.endQuads();
        return;
    }
    if (!bitmapData->knownOpaque()) {
        blitBitmap(target.pixels(), *bitmapData, m, nullptr, blend, clip, false);
        return;
    }
    // The pixels the bitmap covers: whole ones, those whose centres the clip admits.
    Rectangle area(m.tx, m.ty, m.a * bitmapData->width(), m.d * bitmapData->height());
    if (clip) {
        // Clip edges move to the first pixel whose centre lies inside: x 3.4 gives 3 (centre 3.5),
        // while x 3.6 gives 4.
        const double x0 = std::ceil(clip->x - 0.5), y0 = std::ceil(clip->y - 0.5);
        const double x1 = std::ceil(clip->right() - 0.5), y1 = std::ceil(clip->bottom() - 0.5);
        area = area.intersection(Rectangle(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)));
    }
    // The covered area goes to pixelsCovering only when finite and non-empty; otherwise the full
    // pixels are used.
    const bool known = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                       std::isfinite(area.height) && !area.isEmpty();
    blitBitmap(known ? target.pixelsCovering(area) : target.pixels(), *bitmapData, m, nullptr, blend, clip, false);
}

// -------------------------------------------------------------------- Stage

Stage::Stage(int width, int height, uint32_t color_) : color(color_), width_(width), height_(height) {
    // The stage is set before adding the root, so addChild also sends ADDED_TO_STAGE to root1.
    setStage(this);
    lastStage = this;
    root_ = std::make_shared<Sprite>();
    root_->name = "root1";
    addChild(root_);
}

Stage::~Stage() {
    // Only clears the fallback if no newer stage took it over.
    if (lastStage == this) lastStage = nullptr;
    setStage(nullptr);  // children that outlive the stage must not point at it
}

void Stage::resize(int width, int height) {
    width_ = width;
    height_ = height;
    // The size changes before RESIZE listeners run, so they read the new size.
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

void Stage::set_displayState(StageDisplayState state) {
    if (state == displayState_) return;
    displayState_ = state;
    // The callback runs only on a real change and may be unset.
    if (onDisplayStateRequest) onDisplayStateRequest(state);
}

DisplayObject* Stage::get_focus() const {
    DisplayObject* focus = focus_.lock().get();
    // Focus is held weakly, and an object that left this stage no longer counts as focused.
    return focus && focus->stage() == this ? focus : nullptr;
}

void Stage::set_focus(DisplayObject* object) {
    std::shared_ptr<DisplayObject> old = focus_.lock();
    std::shared_ptr<DisplayObject> next = object ? object->weak_from_this().lock() : nullptr;
    // Refocusing the same object sends no events; FOCUS_OUT always goes before FOCUS_IN.
    if (old == next) return;
    focus_ = next;
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT);
        old->dispatchEvent(out);
    }
    // A focusOut listener may have moved the focus on.
    if (next && focus_.lock() == next) {
        FocusEvent in(FocusEvent::FOCUS_IN);
        next->dispatchEvent(in);
    }
}

bool Stage::hitTestContent(double localX, double localY) const {
    // Covers [0, width) × [0, height) in stage coordinates.
    return localX >= 0 && localY >= 0 && localX < width_ && localY < height_;
}

void Stage::renderTo(BitmapData& target) const {
    // The background is forced opaque, and the stage's own content is not drawn, only its
    // children.
    target.fillRect(target.rect(), 0xFF000000u | color);
    RenderTarget t(target);
    renderChildren(t, get_matrix(), ColorTransform(), BlendMode::NORMAL, nullptr, false);
}

void Stage::renderTo(DrawList& list, BitmapData& target) const {
    // The draw list starts with the stage colour instead of filling the target directly.
    list.begin(target, color);
    RenderTarget t(list);
    renderChildren(t, get_matrix(), ColorTransform(), BlendMode::NORMAL, nullptr, false);
}

}  // namespace platform
