#pragma once
// Moves several numeric members of an object, by name, from their current
// values to target values over the tween's duration. Members are read and
// written through Reflectable, so property setters run (an entity's x, a
// graphic's alpha).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vornik/Reflect.h"
#include "vornik/Tween.h"

namespace vornik::tweens::misc {

class MultiVarTween : public Tween {
public:
    /// An idle tween with duration 0; tween() gives it something to move.
    explicit MultiVarTween(TweenCallback complete = {}, TweenType type = TweenType::Persist);

    /// Records, for each member that `values` lists (in its order), the
    /// object's current value and the distance to the target that `values`
    /// holds, then starts the tween. A null object reads 0 everywhere and is
    /// never written. Throws std::runtime_error with
    /// "Unsupported MultiVar properties container - use Object containing key/value pairs."
    /// for null values, and with `The property "name" is not numeric.` for a
    /// member whose current value is not a number.
    ///
    /// An object held by shared_ptr is tracked weakly: once it is gone the
    /// tween writes nothing. A raw object must outlive the tween's updates.
    void tween(const std::shared_ptr<Reflectable>& object, const Reflectable* values, double duration,
               utils::EaseFunction ease = {});
    void tween(Reflectable* object, const Reflectable* values, double duration, utils::EaseFunction ease = {});
    /// The same with the targets as (name, number) pairs, in order.
    void tween(const std::shared_ptr<Reflectable>& object, const std::vector<std::pair<std::string, double>>& values,
               double duration, utils::EaseFunction ease = {});
    void tween(std::nullptr_t, const Reflectable* values, double duration, utils::EaseFunction ease = {}) {
        tween(static_cast<Reflectable*>(nullptr), values, duration, std::move(ease));
    }

    /// Tween's update, then writes every member, from the last recorded to the first.
    void update() override;

    std::string classPath() const override { return "com.vornik.tweens.misc.MultiVarTween"; }
    const MemberTable& members() const override;

    /// The object whose members move (see tween()).
    Reflectable* object() const;

    std::vector<std::string> _vars;
    std::vector<double> _start;
    std::vector<double> _range;

private:
    void record(const Reflectable* values, double duration, utils::EaseFunction ease);

    Reflectable* object_ = nullptr;
    std::weak_ptr<Reflectable> weakObject_;
    bool tracked_ = false;
};

/// A plain record of named values, listed in the order they were set: the
/// targets handed to MultiVarTween::tween.
class Record : public Reflectable {
public:
    Record() = default;
    Record(std::initializer_list<std::pair<std::string, MemberValue>> fields) : fields_(fields) {}

    /// Sets a field, appending it when new.
    void set(const std::string& name, MemberValue value) { fields_.set(name, std::move(value)); }
    /// Removes a field; false when there was none.
    bool remove(std::string_view name) { return fields_.remove(name); }

    std::string classPath() const override { return "Object"; }
    void memberNames(std::vector<std::string>& out) const override;
    bool getMember(std::string_view name, MemberValue& out, bool property = true) const override;
    bool setMember(std::string_view name, const MemberValue& value, bool property = true) override;

private:
    NamedValues fields_;
};

}  // namespace vornik::tweens::misc
