/*
 * Implements a tween that stores, for each named member, a start value and the distance to its
 * target, then writes start + distance × _t through the object's setters on every update. Each
 * tween() overload first records which object is moved, as a raw pointer or a weak reference, and
 * then calls record(), which reads the current values, fills the three parallel lists and starts
 * the tween. Record supplies the targets as named values kept in the order they were set.
 */
#include "vornik/tweens/misc/MultiVarTween.h"

#include <cmath>
#include <stdexcept>

namespace vornik::tweens::misc {

MultiVarTween::MultiVarTween(TweenCallback complete, TweenType type) : Tween(0, type, std::move(complete)) {}

// A tracked object is looked up through its weak reference on each call, so this returns null once
// the object is gone.
Reflectable* MultiVarTween::object() const {
    if (!tracked_) return object_;
    auto locked = weakObject_.lock();
    return locked.get();
}

void MultiVarTween::tween(const std::shared_ptr<Reflectable>& object, const Reflectable* values, double duration,
                          utils::EaseFunction ease) {
    object_ = object.get();
    weakObject_ = object;
    // A null shared_ptr is not tracked: it falls back to the null raw pointer and is handled like
    // tween(nullptr, ...).
    tracked_ = object != nullptr;
    record(values, duration, std::move(ease));
}

void MultiVarTween::tween(const std::shared_ptr<Reflectable>& object,
                          const std::vector<std::pair<std::string, double>>& values, double duration,
                          utils::EaseFunction ease) {
    // The pairs become a Record in their given order, so the members are recorded in that order
    // too.
    Record record;
    for (const auto& [name, value] : values) record.set(name, value);
    tween(object, &record, duration, std::move(ease));
}

void MultiVarTween::tween(Reflectable* object, const Reflectable* values, double duration, utils::EaseFunction ease) {
    object_ = object;
    weakObject_.reset();
    tracked_ = false;
    record(values, duration, std::move(ease));
}

namespace {
// A member as a number; a missing or null member reads 0.
double readNumber(const Reflectable* object, const std::string& name, bool property) {
    // A member the object lacks, or a null object, starts at 0 instead of failing.
    if (!object) return 0;
    MemberValue value;
    if (!object->getMember(name, value, property)) return 0;
    if (std::holds_alternative<std::monostate>(value)) return 0;
    return memberNumber(value);
}
}  // namespace

void MultiVarTween::record(const Reflectable* values, double duration, utils::EaseFunction ease) {
    // The lists are cleared and the duration and ease are set before the null check, so a throw
    // still leaves the old targets dropped.
    _vars.clear();
    _start.clear();
    _range.clear();
    _target = duration;
    _ease = std::move(ease);
    if (!values)
        throw std::runtime_error("Unsupported MultiVar properties container - use Object containing key/value pairs.");
    std::vector<std::string> names;
    values->memberNames(names);
    // Resolved once here rather than for every member.
    Reflectable* target = object();
    for (const std::string& name : names) {
        // The current value is read as a property (through its getter), the target as a plain
        // field; e.g. x at 10 with target 30 gives start 10 and range 20.
        const double start = readNumber(target, name, true);
        // Only NaN is rejected; a missing member is not, since it reads 0.
        if (std::isnan(start)) throw std::runtime_error("The property \"" + name + "\" is not numeric.");
        _vars.push_back(name);
        _start.push_back(start);
        _range.push_back(readNumber(values, name, false) - start);
    }
    // Called last, so start() and any handler it triggers see the complete lists and the new
    // duration.
    start();
}

void MultiVarTween::update() {
    // Tween::update comes first because it computes the eased progress _t that the writes below
    // use.
    Tween::update();
    std::shared_ptr<Reflectable> keep = weakObject_.lock();  // held while its setters run
    Reflectable* target = tracked_ ? keep.get() : object_;
    if (!target) return;
    // The i-- > 0 form counts from size-1 down to 0 and does nothing on empty lists; with start
    // 10, range 20 and _t 0.5 it writes 20.
    for (size_t i = _vars.size(); i-- > 0;) target->setMember(_vars[i], _start[i] + _range[i] * _t, true);
}

const MemberTable& MultiVarTween::members() const {
    using M = Members<MultiVarTween>;
    // Lists have no value form of their own; their length is what a watch shows.
    auto length = [](const MultiVarTween& t, bool) -> MemberValue { return static_cast<int>(t._vars.size()); };
    // Built once, on first call, extending Tween's table; each list shows as its length.
    static const MemberTable table = Tween::members().with({
        M::custom("_object", [](const MultiVarTween& t, bool) { return member::toValue(t.object()); }),
        M::custom("_vars", length),
        M::custom("_start", length),
        M::custom("_range", length),
    });
    return table;
}

void Record::memberNames(std::vector<std::string>& out) const {
    for (const auto& field : fields_.fields()) out.push_back(field.first);
}

// The property flag plays no part: a Record has only plain fields.
bool Record::getMember(std::string_view name, MemberValue& out, bool) const {
    const MemberValue* value = fields_.get(name);
    if (value) out = *value;
    return value != nullptr;
}

// Always succeeds, appending a field the record did not have.
bool Record::setMember(std::string_view name, const MemberValue& value, bool) {
    set(std::string(name), value);
    return true;
}

}  // namespace vornik::tweens::misc
