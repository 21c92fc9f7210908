/*
 * Implements the by-name value conversions and the member lookup. A MemberTable keeps its members
 * in a vector and indexes them by name in a hash map; a derived table takes its own entries,
 * appends the base's entries it does not redeclare, then indexes the result. Reflectable resolves
 * reads and writes through whichever table members() returns. NamedValues is an ordered vector
 * searched linearly by name.
 */
#include "vornik/Reflect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "vornik/Numbers.h"

namespace vornik {

double memberNumber(const MemberValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    // Strings and monostate both give NaN, so callers treat them as not a number.
    return std::nan("");
}

std::string memberText(const MemberValue& v) {
    if (auto* d = std::get_if<double>(&v)) return numberToString(*d);
    if (auto* i = std::get_if<int>(&v)) return numberToString(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return "null";
}

std::size_t findEnumCase(std::string_view name, std::initializer_list<EnumCase> cases, std::size_t argCount) {
    std::size_t index = 0;
    for (const EnumCase& c : cases) {
        if (c.name == name) {
            // The first case with a matching name decides: a wrong argument count throws at once,
            // without looking at later cases.
            if (c.argCount != argCount) throw std::runtime_error("Invalid Arg Count");
            return index;
        }
        ++index;
    }
    throw std::runtime_error("Invalid constructor");
}

MemberTable::MemberTable(std::initializer_list<Member> own) : members_(own) { index(); }

MemberTable::MemberTable(const MemberTable& base, std::initializer_list<Member> own) : members_(own) {
    // Own entries come first; a base member is appended only when no own entry shares its name, so
    // a redeclared name replaces the base's entry.
    for (const Member& m : base.members_)
        if (std::none_of(own.begin(), own.end(), [&](const Member& mine) { return mine.name == m.name; }))
            members_.push_back(m);
    index();
}

void MemberTable::index() {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // The map's keys are views into members_' strings, so members_ must not change after
        // indexing. A second entry with the same name fails the emplace and throws when the table
        // is built.
        const bool added = index_.emplace(members_[i].name, i).second;
        if (!added) throw std::logic_error("member \"" + members_[i].name + "\" is declared twice");
    }
}

const Member* MemberTable::find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &members_[it->second];
}

const MemberTable& Reflectable::members() const {
    // Classes that do not override members() share this one empty table, built on first use.
    static const MemberTable none({});
    return none;
}

void Reflectable::memberNames(std::vector<std::string>& out) const {
    for (const Member& m : members().members())
        if (m.listed) out.push_back(m.name);
}

bool Reflectable::getMember(std::string_view name, MemberValue& out, bool property) const {
    const Member* m = members().find(name);
    if (!m) return false;
    out = m->get(*this, property);
    return true;
}

bool Reflectable::setMember(std::string_view name, const MemberValue& value, bool property) {
    const Member* m = members().find(name);
    // Read-only members have an empty set function, so they report false, the same as unknown
    // names.
    return m && m->set && m->set(*this, value, property);
}

NamedValues::NamedValues(std::initializer_list<std::pair<std::string, MemberValue>> fields) {
    for (const auto& [name, value] : fields) set(name, value);
}

const MemberValue* NamedValues::get(std::string_view name) const {
    for (const auto& field : fields_)
        if (field.first == name) return &field.second;
    return nullptr;
}

void NamedValues::set(const std::string& name, MemberValue value) {
    for (auto& field : fields_)
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    fields_.emplace_back(name, std::move(value));
}

bool NamedValues::remove(std::string_view name) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it->first == name) {
            fields_.erase(it);
            return true;
        }
    return false;
}

}  // namespace vornik
