/*
 * Keeps one registry of ClassInfo entries by name and serves lookups, instance creation,
 * enumeration cases and statics from it. The registry is built on the first call to registry(),
 * seeded with engineClasses(), and registerClasses appends later tables to it. Each entry is owned
 * through a unique_ptr, so the name keys in byName and the pointers handed out stay valid as the
 * vector grows. createInstance, createEnumValue and classStatics resolve the name through known,
 * which throws for an unknown name, then check that the entry has the function they need before
 * calling it.
 */
#include "vornik/Classes.h"

#include <unordered_map>

namespace vornik {

// The engine's own table (EngineClasses.cpp).
std::vector<ClassInfo> engineClasses();

namespace {

struct Registry {
    /// Stable addresses: entries are never moved once registered.
    std::vector<std::unique_ptr<ClassInfo>> classes;
    // Keys view each entry's own name string, which stays put because the entry itself is never
    // moved.
    std::unordered_map<std::string_view, const ClassInfo*> byName;

    void add(std::vector<ClassInfo> table) {
        for (ClassInfo& c : table) {
            // Each entry is indexed before the next is checked, so a name repeated inside one
            // table also throws; entries of that table that came before the repeat stay
            // registered.
            if (byName.count(c.name)) throw std::logic_error("class \"" + c.name + "\" is registered twice");
            classes.push_back(std::make_unique<ClassInfo>(std::move(c)));
            byName.emplace(classes.back()->name, classes.back().get());
        }
    }
};

Registry& registry() {
    // A function-local static is initialised once; if engineClasses() or add throws, the next call
    // tries the initialisation again.
    static Registry r = [] {
        Registry made;
        made.add(engineClasses());
        return made;
    }();
    return r;
}

const ClassInfo& known(std::string_view name) {
    const ClassInfo* c = findClass(name);
    if (!c) throw std::runtime_error("Unknown class \"" + std::string(name) + "\"");
    return *c;
}

}  // namespace

void registerClasses(std::vector<ClassInfo> classes) { registry().add(std::move(classes)); }

const ClassInfo* findClass(std::string_view name) {
    const Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ClassInfo* classOf(const Reflectable& object) { return findClass(object.classPath()); }

std::vector<const ClassInfo*> registeredClasses() {
    std::vector<const ClassInfo*> out;
    // Registration order: the engine's table first, then each registerClasses call in turn.
    for (const auto& c : registry().classes) out.push_back(c.get());
    return out;
}

std::shared_ptr<Reflectable> createInstance(std::string_view name, const ClassArgs& args) {
    const ClassInfo& c = known(name);
    if (!c.create)
        throw std::runtime_error("Invalid constructor: " + c.name +
                                 (c.enumCase ? " is an enumeration" : " has only statics"));
    // With minArgs 2 and maxArgs 4, five arguments give "takes 2 to 4 arguments, 5 given"; with 0
    // and 0 the text is just "takes 0 arguments".
    if (args.size() < c.minArgs || args.size() > c.maxArgs) {
        const std::string taken = c.minArgs == c.maxArgs
                                      ? std::to_string(c.maxArgs)
                                      : std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs);
        throw std::runtime_error("Invalid Arg Count: " + c.name + " takes " + taken + " arguments, " +
                                 std::to_string(args.size()) + " given");
    }
    try {
        return c.create(args);
    } catch (const classarg::Invalid& e) {
        // The reader's index counts from 0, and the message counts from 1: index 0 becomes
        // "argument 1".
        throw std::runtime_error("Invalid argument type: argument " + std::to_string(e.index + 1) + " of " + c.name);
    }
}

EnumValue createEnumValue(std::string_view name, std::string_view caseName, const ClassArgs& args) {
    const ClassInfo& c = known(name);
    if (!c.enumCase) throw std::runtime_error(c.name + " is not an enumeration");
    return c.enumCase(caseName, args);
}

Reflectable& classStatics(std::string_view name) {
    const ClassInfo& c = known(name);
    if (!c.statics) throw std::runtime_error(c.name + " has no statics");
    return c.statics();
}

namespace classarg {

const std::string* text(const ClassArgs& args, std::size_t i) {
    // An object handle, or an argument past the end, is never text; a number or bool value also
    // yields null through get_if.
    if (i >= args.size() || args[i].object().has_value()) return nullptr;
    return std::get_if<std::string>(&args[i].value());
}

}  // namespace classarg

}  // namespace vornik
