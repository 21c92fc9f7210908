#pragma once
// A mask made of other masks: it collides wherever a member collides. Its
// box is always the bounds of its members, so the owning entity's hit box
// covers them all; the exact test then goes member by member. Lists may be
// nested, but never into themselves.

#include <memory>
#include <vector>

#include "vornik/masks/Hitbox.h"

namespace vornik::masks {

class Masklist : public Hitbox {
public:
    static constexpr const char* CLASS_PATH = "com.vornik.masks.Masklist";
    static constexpr MaskClassId CLASS_ID = maskclass::MASKLIST;

    /// A list of the given members, in order.
    explicit Masklist(std::vector<std::shared_ptr<Hitbox>> masks = {});
    ~Masklist() override;

    /// Appends a member, which takes the list's parent; returns it. Throws
    /// std::invalid_argument for no mask, and for this list or a list that
    /// holds this one at any depth.
    std::shared_ptr<Hitbox> add(std::shared_ptr<Hitbox> mask);
    /// Removes every occurrence of the mask, which loses its list and its parent.
    const std::shared_ptr<Hitbox>& remove(const std::shared_ptr<Hitbox>& mask);
    /// Removes the member at index (taken modulo the count, keeping the
    /// index's sign: a negative one removes nothing); it loses its list and
    /// its parent. The others keep their order.
    void removeAt(int index = 0);
    /// Removes every member; they lose their list and their parent.
    void removeAll();
    /// The member at index (modulo the count, as removeAt), or null.
    std::shared_ptr<Hitbox> getMask(int index = 0) const;
    int get_count() const { return int(_masks.size()); }
    /// Whether the mask is a member of this list or of a list it holds, at any depth.
    bool holds(const Mask& mask) const;

    /// Gives the members and then the list the parent.
    Entity* set_parent(Entity* value) override;
    /// True when a member collides with the other mask.
    bool collide(Mask& other) override;
    /// True when a member of this list collides with a member of the other list.
    bool collideMasklist(Mask& other) override;
    /// Takes the members' bounds as the box and pushes it into the parent.
    void update() override;
    /// Each member's debug drawing, in order.
    void debugDraw(platform::Graphics& graphics, double scaleX, double scaleY) override;

    std::string classPath() const override { return CLASS_PATH; }
    const MemberTable& members() const override;

private:
    /// A removed member belongs to no list and no entity.
    static void release(Hitbox& mask);
    /// The position of index among n members, or -1 when there is none.
    static int position(int index, int n);

    std::vector<std::shared_ptr<Hitbox>> _masks;
    /// Set while members are added or given a parent in bulk: the update each
    /// member asks of the list waits, and the list updates once at the end
    /// (so that n members cost n steps, not n * n).
    bool _deferUpdate = false;
};

}  // namespace vornik::masks
