#pragma once
// Classes created by name and the member names they list: each case names
// a registered class, the arguments it is created with (a class of statics
// is read through its statics instead; each case of an enumeration is made
// with them), the class whose listing follows its own names (empty for
// none), and its own names (an enumeration's: its case names).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vornik/Classes.h"

namespace testsupport {

using Names = std::vector<std::string>;

struct ListingCase {
    std::string name;
    vornik::ClassArgs args;
    std::string base;
    Names own;
};

inline Names namesOf(const vornik::Reflectable& o) {
    Names names;
    o.memberNames(names);
    return names;
}

/// A class's listing: its own names, then those of its base that it does not name again.
inline Names chained(const Names& own, const Names& base) {
    Names out = own;
    for (const std::string& n : base)
        if (std::find(own.begin(), own.end(), n) == own.end()) out.push_back(n);
    return out;
}

inline std::string literal(const Names& names) {
    std::string s = "{";
    for (const std::string& n : names) s += (s.size() > 1 ? ", \"" : "\"") + n + "\"";
    return s + "}";
}

/// Creates each case's class by name and checks the instance's class name
/// and listing; makes every case of an enumeration and checks its index and
/// text. A base without a case of its own is created with no arguments.
inline void expectListings(const std::vector<ListingCase>& cases) {
    std::map<std::string, Names> listings;
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const vornik::ClassInfo* info = vornik::findClass(c.name);
        ASSERT_NE(info, nullptr);
        Names names;
        if (info->enumCase) {
            names = info->cases;
            const std::string shortName = c.name.substr(c.name.rfind('.') + 1);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const vornik::EnumValue value = vornik::createEnumValue(c.name, names[i], c.args);
                EXPECT_EQ(value.index, i);
                EXPECT_EQ(value.text, shortName + "." + names[i]);
            }
        } else if (info->create) {
            std::shared_ptr<vornik::Reflectable> o = vornik::createInstance(c.name, c.args);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->classPath(), c.name);
            EXPECT_EQ(vornik::classOf(*o), info);
            names = namesOf(*o);
        } else {
            names = namesOf(vornik::classStatics(c.name));
        }
        if (!c.base.empty() && !listings.count(c.base)) listings[c.base] = namesOf(*vornik::createInstance(c.base));
        const Names expected = c.base.empty() ? c.own : chained(c.own, listings.at(c.base));
        EXPECT_EQ(names, expected) << "listed: " << literal(names);
        listings[c.name] = names;
    }
}

/// The names of the cases, and those of the registered classes that `pick` takes, both sorted.
template <class Pick>
std::pair<Names, Names> coveredAndRegistered(const std::vector<ListingCase>& cases, Pick pick) {
    Names covered, registered;
    for (const ListingCase& c : cases) covered.push_back(c.name);
    for (const vornik::ClassInfo* info : vornik::registeredClasses())
        if (pick(info->name)) registered.push_back(info->name);
    std::sort(covered.begin(), covered.end());
    std::sort(registered.begin(), registered.end());
    return {covered, registered};
}

}  // namespace testsupport
