#include "engine/core/JsonPointer.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Spelled out only on a mistake, a place must still read as the JSON pointer it names, with
// "~" and "/" in keys escaped as RFC 6901 has them.
TEST(JsonPointer, SpellsOutThePlaceItNames) {
    const JsonPointer root;
    EXPECT_EQ(root.str(), "");
    const JsonPointer objects = root.child("objects");
    const JsonPointer third = objects.index(2);
    EXPECT_EQ(third.child("components").index(0).child("radius").str(),
              "/objects/2/components/0/radius");
    EXPECT_EQ(root.child("a/b").child("c~d").str(), "/a~1b/c~0d");
    EXPECT_EQ(root.child("").str(), "/");
    const std::string text = "/children/4";
    const JsonPointer spelled(text);
    EXPECT_EQ(spelled.child("tag").str(), "/children/4/tag");
}

}  // namespace
}  // namespace engine
