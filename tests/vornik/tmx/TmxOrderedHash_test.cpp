/*
 * Checks the string-keyed hash that keeps the order of first insertion, along with the property
 * set's resolve, has and keys as filled from properties elements.
 */
#include "vornik/tmx/TmxOrderedHash.h"

#include <gtest/gtest.h>

#include "Documents.h"

using vornik::tmx::TmxOrderedHash;

namespace {

// The values are collected through begin and end, so they come out in key order.
std::vector<int> valuesOf(const TmxOrderedHash<int>& h) { return {h.begin(), h.end()}; }

TEST(TmxOrderedHash, KeepsTheOrderOfFirstInsertion) {
    TmxOrderedHash<int> h;
    EXPECT_EQ(h.toString(), "{}");
    h.set("a", 1);
    h.set("b", 2);
    EXPECT_EQ(h.toString(), "{a => 1, b => 2}");
    // Setting an existing key replaces its value but keeps its position.
    h.set("a", 3);
    EXPECT_EQ(h.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*h.get("a"), 3);
    EXPECT_EQ(valuesOf(h), (std::vector<int>{3, 2}));

    EXPECT_TRUE(h.remove("a"));
    EXPECT_FALSE(h.remove("a"));
    EXPECT_FALSE(h.exists("a"));
    EXPECT_EQ(h.get("a"), nullptr);
    // After a remove, setting the key again appends it at the end.
    h.set("a", 4);
    EXPECT_EQ(h.keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(valuesOf(h), (std::vector<int>{2, 4}));

    TmxOrderedHash<std::string> texts;
    texts.set("x", "one");
    texts.set("y", "");
    // An empty value prints as nothing after "=>".
    EXPECT_EQ(texts.toString(), "{x => one, y => }");
}

// A repeated name keeps the later value, and an empty name is a real key. keys therefore counts
// the distinct names p0 and "", which is 2.
TEST(TmxPropertySet, Resolve) {
    const auto map = tmxtest::parse(tmxtest::mapOf(
        R"(<properties><property name="p0" value="1"/><property name="p0" value="2"/><property name="" value=""/></properties><properties/>)"));
    EXPECT_EQ(map->properties.resolve("p0"), "2");
    EXPECT_TRUE(map->properties.has(""));
    EXPECT_EQ(map->properties.resolve("p1"), std::nullopt);
    EXPECT_FALSE(map->properties.has("p1"));
    EXPECT_EQ(map->properties.keys.size(), 2u);
}

}  // namespace
