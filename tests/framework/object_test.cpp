/*
 * Checks a box that can hold a value of any type: its text form, reading the value back, null, and
 * what a copy shares. Values go in through the constructors and come out through Is, TryAs and As,
 * which want the exact type, or through ToString, which accepts everything.
 */
#include "framework/messaging/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Object.h"

namespace {

using Vudura::BadCast;
using Vudura::Object;
using Vudura::ObjectArray;

// A type that Object has no special text for, used to check the fallback and the unboxing of a
// struct.
struct GridCell {
    int x, y, z;
};
// East is 3 rather than 1, so the expected text shows that the enumerator's value is printed and
// not its position.
enum class Facing { North = 0, East = 3 };

struct TextCase {
    Object value;
    std::string text;
};

TEST(ObjectTest, ToStringReadsLikeTheOriginalTexts) {
    // The long integer is 2^53 + 1, which a double cannot hold, so a detour through double would
    // end in 2. Floats print the fewest digits that read back the same: 123456789.f is stored as
    // 123456792 and comes out as 123456790. Doubles change to exponent form between 1e14 and 1e15.
    const TextCase kCases[] = {
        {Object(7), "7"},
        {Object(-42), "-42"},
        {Object(9007199254740993LL), "9007199254740993"},
        {Object(4000000000u), "4000000000"},
        {Object(0.5f), "0.5"},
        {Object(2.5f), "2.5"},
        {Object(7.f), "7"},
        {Object(-0.25f), "-0.25"},
        {Object(0.1f), "0.1"},
        {Object(1.f / 3.f), "0.33333334"},
        {Object(0.0001f), "0.0001"},
        {Object(0.00001f), "1E-05"},
        {Object(123456789.f), "123456790"},
        {Object(1e10f), "1E+10"},
        {Object(1.5e20f), "1.5E+20"},
        {Object(0.f), "0"},
        {Object(0.1), "0.1"},
        {Object(1.0 / 3.0), "0.3333333333333333"},
        {Object(1e14), "100000000000000"},
        {Object(1e15), "1E+15"},
        {Object(-1.25e-7), "-1.25E-07"},
        {Object(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {Object(std::numeric_limits<double>::infinity()), "Infinity"},
        {Object(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {Object(true), "True"},
        {Object(false), "False"},
        {Object('x'), "x"},
        {Object("level 3"), "level 3"},
        {Object(std::string("")), ""},
        {Object(ObjectArray{Object(1), Object(2)}), "System.Object[]"},
        {Object(), ""},
        {Object(nullptr), ""},
        {Object(Facing::East), "3"},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.value.ToString(), c.text) << "expected " << c.text;
}

TEST(ObjectTest, ToStringOfASceneObjectIsItsName) {
    engine::Object card;
    card.SetName("Card3D_12");
    EXPECT_EQ(Object(&card).ToString(), "Card3D_12");
    EXPECT_EQ(Object(static_cast<const engine::Object*>(&card)).ToString(), "Card3D_12");
}

TEST(ObjectTest, ToStringOfAnyOtherTypeNamesTheType) {
    // Looks for the name inside the text, as compilers spell type names differently.
    EXPECT_NE(Object(GridCell{1, 2, 3}).ToString().find("GridCell"), std::string::npos);
}

TEST(ObjectTest, UnboxingWantsTheExactBoxedType) {
    const Object seven(7);
    EXPECT_TRUE(seven.Is<int>());
    // The value would fit, but nothing is converted on reading: an int is read as an int.
    EXPECT_FALSE(seven.Is<long>());
    EXPECT_FALSE(seven.Is<float>());
    EXPECT_EQ(seven.As<int>(), 7);
    // On a mismatch TryAs gives a null pointer where As throws, so TryAs suits callers that expect
    // other types.
    EXPECT_EQ(seven.TryAs<float>(), nullptr);
    EXPECT_THROW(seven.As<float>(), BadCast);
    EXPECT_EQ(seven.Type(), std::type_index(typeid(int)));

    const Object cell(GridCell{1, 2, 3});
    ASSERT_NE(cell.TryAs<GridCell>(), nullptr);
    EXPECT_EQ(cell.TryAs<GridCell>()->z, 3);
}

TEST(ObjectTest, TextAlwaysBoxesAsStdString) {
    const char* pointer = "ptr";
    // The four kinds of text end up as one type, so a reader needs to ask just for std::string.
    const Object kTexts[] = {Object("literal"), Object(pointer), Object(std::string_view("view")),
                             Object(std::string("string"))};
    for (const auto& text : kTexts) {
        EXPECT_TRUE(text.Is<std::string>());
        EXPECT_FALSE(text.Is<const char*>());
    }
    EXPECT_EQ(kTexts[0].As<std::string>(), "literal");
}

TEST(ObjectTest, NullIsNoTypeAndFailsEveryRead) {
    // A typed null pointer to a scene object counts as null too, the same as an empty box.
    const Object kNulls[] = {Object(), Object(nullptr), Object(static_cast<engine::Object*>(nullptr))};
    for (const auto& null : kNulls) {
        EXPECT_TRUE(null.IsNull());
        EXPECT_FALSE(null.Is<int>());
        EXPECT_EQ(null.TryAs<int>(), nullptr);
        EXPECT_THROW(null.As<int>(), BadCast);
        EXPECT_EQ(null.Type(), std::type_index(typeid(std::nullptr_t)));
    }
    // Zero is a value, not null.
    EXPECT_FALSE(Object(0).IsNull());
}

TEST(ObjectTest, CopiesShareOneBox) {
    const Object original(ObjectArray(1000, Object(1)));
    const Object copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
    // Compares addresses, not contents: equal addresses mean that copying the Object did not copy
    // its 1000 elements.
    EXPECT_EQ(&copy.As<ObjectArray>(), &original.As<ObjectArray>());
}

}  // namespace
