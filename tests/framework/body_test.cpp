/*
 * Pins down how a message body carries a delay, a duration and one loosely typed value, and how
 * that value is read back. The factories fill the fields. The scalar readers go through the
 * value's text form, so a number and its spelling read alike, while the object and array readers
 * look at the stored type itself. Failures fall into three exception types, and a null value is an
 * error for some readers and a plain null pointer for others.
 */
#include "framework/messaging/Body.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using Vudura::BadCast;
using Vudura::Body;
using Vudura::Object;
using Vudura::ObjectArray;

// A type of the test's own, which shows that a body can hold and return a type the messaging code
// has never heard of.
struct Account {
    std::string openId;
};

TEST(BodyTest, FactoriesSetOnlyTheirField) {
    struct Case {
        const char* what;
        Body body;
        float delay, duration;
        std::string value;  // text form; "" for null
    };
    // Each row lists all the fields, so a factory that also touched a field it should leave alone
    // would fail here. An array has no readable text of its own and prints as its type name.
    const Case kCases[] = {
        {"Empty", Body::Empty(), 0.f, 0.f, ""},
        {"ValueFactory", Body::ValueFactory(7), 0.f, 0.f, "7"},
        {"DelayFactory", Body::DelayFactory(0.5f), 0.5f, 0.f, ""},
        {"DurationFactory", Body::DurationFactory(0.3f), 0.f, 0.3f, ""},
        {"ValueParamsFactory", Body::ValueParamsFactory({Object(1), Object("a")}), 0.f, 0.f, "System.Object[]"},
        {"BodyFactory", Body::BodyFactory(0.2f, 0.4f, "hall"), 0.2f, 0.4f, "hall"},
    };
    for (const auto& c : kCases) {
        // Exact comparison of floats is right here, since the factories store the number without
        // any arithmetic.
        EXPECT_EQ(c.body.Delay, c.delay) << c.what;
        EXPECT_EQ(c.body.Duration, c.duration) << c.what;
        EXPECT_EQ(c.body.Value.ToString(), c.value) << c.what;
    }
    // The table cannot tell null from an empty string, because both print as "", so null is
    // checked separately.
    EXPECT_TRUE(Body::Empty().Value.IsNull());
    EXPECT_TRUE(Body::DelayFactory(1.f).Value.IsNull());
}

TEST(BodyTest, TextReadersParseTheValuesTextForm) {
    // The integer 7 becomes the text "7" and is parsed back, which is why an int, a long and a
    // string all give the same answer. Blanks around the number and a leading plus are accepted.
    EXPECT_EQ(Body::ValueFactory(7).ValueInt(), 7);
    EXPECT_EQ(Body::ValueFactory("7").ValueInt(), 7);
    EXPECT_EQ(Body::ValueFactory(" -12 ").ValueInt(), -12);
    EXPECT_EQ(Body::ValueFactory("+3").ValueInt(), 3);
    EXPECT_EQ(Body::ValueFactory("-2147483648").ValueInt(), INT32_MIN);
    EXPECT_EQ(Body::ValueFactory(7L).ValueInt(), 7);

    EXPECT_FLOAT_EQ(Body::ValueFactory(0.75f).ValueFloat(), 0.75f);
    EXPECT_FLOAT_EQ(Body::ValueFactory("0.5").ValueFloat(), 0.5f);
    EXPECT_FLOAT_EQ(Body::ValueFactory(3).ValueFloat(), 3.f);
    EXPECT_FLOAT_EQ(Body::ValueFactory("-1E-05").ValueFloat(), -1e-5f);
    EXPECT_FLOAT_EQ(Body::ValueFactory(1.f / 3.f).ValueFloat(), 1.f / 3.f);  // the text round-trips
    // A float too large or too small for its type does not throw: 1e60 reads as infinity and 1e-60
    // as zero. Integers differ, since one past the range throws.
    EXPECT_EQ(Body::ValueFactory("1e60").ValueFloat(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Body::ValueFactory("1e-60").ValueFloat(), 0.f);

    // The words are matched without regard to case or surrounding blanks. Numbers are not accepted
    // as booleans, as the failure table below shows.
    const std::pair<Object, bool> kBools[] = {
        {Object(true), true}, {Object(false), false}, {Object("true"), true},
        {Object("FALSE"), false}, {Object(" True "), true},
    };
    for (const auto& [value, expected] : kBools) {
        EXPECT_EQ(Body::ValueFactory(value).ValueBool(), expected) << value.ToString();
    }

    EXPECT_EQ(Body::ValueFactory(2.5f).ValueString(), "2.5");
    // The text of a boolean is capitalised, so code that compares the string must expect "True",
    // not "true".
    EXPECT_EQ(Body::ValueFactory(true).ValueString(), "True");
    EXPECT_EQ(Body::ValueFactory("You are offline").ValueString(), "You are offline");
}

// Each row pairs a body with a reader and the exception it must raise. BadCast means the value is
// null or of the wrong type, invalid_argument that its text cannot be parsed, and out_of_range
// that a number or an index lies outside its limits.
TEST(BodyTest, ReadersFailOnTheWrongValue) {
    using Reader = std::function<void(const Body&)>;
    const Reader asString = [](const Body& b) { b.ValueString(); };
    const Reader asInt = [](const Body& b) { b.ValueInt(); };
    const Reader asFloat = [](const Body& b) { b.ValueFloat(); };
    const Reader asBool = [](const Body& b) { b.ValueBool(); };
    const Reader arrayLength = [](const Body& b) { b.ValueObjArrayLength(); };
    const Reader element0 = [](const Body& b) { b.ValueParamsObj<int>(0); };
    const Reader element2 = [](const Body& b) { b.ValueParamsObj<int>(2); };
    const Reader asAccount = [](const Body& b) { b.ValueObj<Account>(); };

    enum class Fails { Cast, Parse, Range };
    struct Case {
        const char* what;
        Body body;
        Reader read;
        Fails fails;
    };
    // Two elements, so index 2 is the first one past the end, and element 0 is text that must not
    // be read as an int.
    const Body pair = Body::ValueParamsFactory({Object("a"), Object(1)});
    const Case kCases[] = {
        {"string of null", Body::Empty(), asString, Fails::Cast},
        {"int of null", Body::Empty(), asInt, Fails::Cast},
        {"float of null", Body::Empty(), asFloat, Fails::Cast},
        {"bool of null", Body::Empty(), asBool, Fails::Cast},
        {"int of a fraction", Body::ValueFactory(2.5f), asInt, Fails::Parse},
        {"int of words", Body::ValueFactory("seven"), asInt, Fails::Parse},
        {"int with trailing text", Body::ValueFactory("7px"), asInt, Fails::Parse},
        {"int of an empty text", Body::ValueFactory(""), asInt, Fails::Parse},
        {"int of a bare sign", Body::ValueFactory("-"), asInt, Fails::Parse},
        {"int past the range", Body::ValueFactory(3000000000LL), asInt, Fails::Range},
        {"float of words", Body::ValueFactory("fast"), asFloat, Fails::Parse},
        {"float with two signs", Body::ValueFactory("+-1"), asFloat, Fails::Parse},
        {"float of a hex text", Body::ValueFactory("0x10"), asFloat, Fails::Parse},
        {"bool of 1", Body::ValueFactory(1), asBool, Fails::Parse},
        {"bool of yes", Body::ValueFactory("yes"), asBool, Fails::Parse},
        {"length of a single value", Body::ValueFactory(3), arrayLength, Fails::Cast},
        {"length of null", Body::Empty(), arrayLength, Fails::Cast},
        {"element of a single value", Body::ValueFactory(3), element0, Fails::Cast},
        {"element of the wrong type", pair, element0, Fails::Cast},
        {"element past the end", pair, element2, Fails::Range},
        {"object of the wrong type", Body::ValueFactory(3), asAccount, Fails::Cast},
    };
    for (const auto& c : kCases) {
        switch (c.fails) {
            case Fails::Cast: EXPECT_THROW(c.read(c.body), BadCast) << c.what; break;
            case Fails::Parse: EXPECT_THROW(c.read(c.body), std::invalid_argument) << c.what; break;
            case Fails::Range: EXPECT_THROW(c.read(c.body), std::out_of_range) << c.what; break;
        }
    }
}

TEST(BodyTest, ObjectReadersKeepNullAsNull) {
    const Body account = Body::ValueFactory(Account{"wx_123"});
    ASSERT_NE(account.ValueObj<Account>(), nullptr);
    EXPECT_EQ(account.ValueObj<Account>()->openId, "wx_123");
    EXPECT_TRUE(account.ValueIsObj<Account>());
    EXPECT_FALSE(account.ValueIsObj<std::string>());
    EXPECT_FALSE(account.IsValueObjArray());

    // Null gives a null pointer, whereas a value of another type throws, so callers must handle
    // both outcomes.
    EXPECT_EQ(Body::Empty().ValueObj<Account>(), nullptr);
    EXPECT_FALSE(Body::Empty().ValueIsObj<Account>());

    const Body params = Body::ValueParamsFactory({Object(4), Object(), Object("x")});
    EXPECT_TRUE(params.IsValueObjArray());
    EXPECT_EQ(params.ValueObjArrayLength(), 3);
    EXPECT_EQ(*params.ValueParamsObj<int>(0), 4);
    // A null element inside an array follows the same rule: it reads as a null pointer, and only
    // an index outside the array throws.
    EXPECT_EQ(params.ValueParamsObj<int>(1), nullptr);
    EXPECT_EQ(*params.ValueParamsObj<std::string>(2), "x");
    EXPECT_THROW(params.ValueParamsObj<int>(-1), std::out_of_range);
    // An empty array has length 0, while asking a null value for its length throws.
    EXPECT_EQ(Body::ValueParamsFactory({}).ValueObjArrayLength(), 0);
}

}  // namespace
