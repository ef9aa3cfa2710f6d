#include <gtest/gtest.h>

#include "game/core/LevelDataModel.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

const char* const kEditorLine =
    R"({"id":1,"tipCount":10,"allTime":200,"refreshCount":10,"shapePos":[[6,9,0],[8,9,0]],)"
    R"("shapePosColor":[1,1],"allCard3DNum":[1],"disLevel":1,"allDisLevel":8,"propNum":10})";

LevelDataModel Read(const std::string& text) {
    std::string error;
    auto model = LevelDataModel::FromJson(Json::parse(text), error);
    EXPECT_TRUE(model.has_value()) << error;
    return model.value_or(LevelDataModel{});
}

TEST(LevelDataModelTest, ReadsTheEditorLine) {
    const LevelDataModel m = Read(kEditorLine);
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.tipCount, 10);
    EXPECT_EQ(m.allTime, 200);
    EXPECT_EQ(m.refreshCount, 10);
    ASSERT_TRUE(m.shapePos.has_value());
    ASSERT_EQ(m.BlockCount(), 2);
    EXPECT_EQ((*m.shapePos)[0], (LevelDataModel::Cell{6, 9, 0}));
    EXPECT_EQ((*m.shapePos)[1], (LevelDataModel::Cell{8, 9, 0}));
    EXPECT_EQ(m.shapePosColor, (std::vector<int>{1, 1}));
    EXPECT_EQ(m.allCard3DNum, (std::vector<int>{1}));
    EXPECT_EQ(m.disLevel, 1);
    EXPECT_EQ(m.allDisLevel, 8);
    EXPECT_EQ(m.propNum, 10);
}

TEST(LevelDataModelTest, WritesTheEditorLineExactly) { EXPECT_EQ(Read(kEditorLine).ToJsonText(), kEditorLine); }

TEST(LevelDataModelTest, MissingKeysLeaveZeroAndNoArrayAndUnknownKeysAreDropped) {
    const LevelDataModel m = Read(R"({"zzz":[1,2],"id":4,"note":{"a":"b"},"shapePosColor":[]})");
    EXPECT_EQ(m.id, 4);
    EXPECT_EQ(m.tipCount, 0);
    EXPECT_EQ(m.propNum, 0);
    EXPECT_FALSE(m.shapePos.has_value());
    EXPECT_FALSE(m.allCard3DNum.has_value());
    ASSERT_TRUE(m.shapePosColor.has_value());  // present but empty is not the same as missing
    EXPECT_TRUE(m.shapePosColor->empty());
    EXPECT_EQ(m.ToJsonText(), R"({"id":4,"tipCount":0,"allTime":0,"refreshCount":0,"shapePos":null,"shapePosColor":[],)"
                              R"("allCard3DNum":null,"disLevel":0,"allDisLevel":0,"propNum":0})");
}

TEST(LevelDataModelTest, WhatIsWrittenReadsBackTheSame) {
    LevelDataModel full = Read(kEditorLine);
    full.shapePos->push_back({99, 0, 11});
    full.shapePosColor->push_back(-3);
    full.propNum = -2147483647 - 1;
    LevelDataModel bare;
    bare.id = 9;
    LevelDataModel empties = bare;
    empties.shapePos.emplace();
    empties.allCard3DNum.emplace();

    for (const LevelDataModel& m : {full, bare, empties}) {
        EXPECT_EQ(Read(m.ToJsonText()), m) << m.ToJsonText();
    }
}

TEST(LevelDataModelTest, ValuesOfTheWrongKindYieldNoRecord) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case kCases[] = {
        {R"([1,2])", "not a JSON object"},
        {R"({"id":"3"})", R"("id" is not a 32-bit integer)"},
        {R"({"id":1,"allTime":1.5})", R"("allTime" is not a 32-bit integer)"},
        {R"({"id":1,"propNum":2.0})", R"("propNum" is not a 32-bit integer)"},
        {R"({"id":1,"tipCount":true})", R"("tipCount" is not a 32-bit integer)"},
        {R"({"id":1,"tipCount":null})", R"("tipCount" is not a 32-bit integer)"},
        {R"({"id":2147483648})", R"("id" is not a 32-bit integer)"},
        {R"({"id":1,"disLevel":-2147483649})", R"("disLevel" is not a 32-bit integer)"},
        {R"({"id":1,"shapePos":{"x":1}})", R"("shapePos" is not an array)"},
        {R"({"id":1,"shapePos":[[1,2,3],[4,5]]})", "shapePos row 1 has 2 values, not 3"},
        {R"({"id":1,"shapePos":[[1,2,3,4]]})", "shapePos row 0 has 4 values, not 3"},
        {R"({"id":1,"shapePos":[7]})", "shapePos row 0 is not an array"},
        {R"({"id":1,"shapePos":[[1,2.5,3]]})", "shapePos row 0 holds a value that is not a 32-bit integer"},
        {R"({"id":1,"shapePosColor":[1,"2"]})", R"("shapePosColor" entry 1 is not a 32-bit integer)"},
        {R"({"id":1,"allCard3DNum":3})", R"("allCard3DNum" is not an array)"},
    };
    for (const auto& c : kCases) {
        std::string error;
        EXPECT_FALSE(LevelDataModel::FromJson(Json::parse(c.json), error).has_value()) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

}  // namespace
}  // namespace game
