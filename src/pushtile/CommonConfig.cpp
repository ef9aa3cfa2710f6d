#include "pushtile/CommonConfig.h"

#include <string>

namespace pushtile {

namespace {

std::map<int, CardResStruct> BuildCardConfigDic() {
    std::map<int, CardResStruct> dic;
    dic[CommonConfig::BLANK_ID] = CardResStruct(1, 1, 0, "blank");
    dic[CommonConfig::BARRIER_ID] = CardResStruct(2, 0, 0, "barrier");
    dic[CommonConfig::NULL_ID] = CardResStruct(3, 0, 0, "null");
    // Three suits of nine, then seven honours, each image named by suit and rank.
    struct Suit { int firstId; int suit; int count; };
    for (const Suit s : {Suit{101, 1, 9}, Suit{110, 2, 9}, Suit{119, 3, 9}, Suit{128, 4, 7}})
        for (int k = 0; k < s.count; ++k)
            dic[s.firstId + k] = CardResStruct(s.firstId + k, 1, 1, "card_" + std::to_string(s.suit * 10 + k + 1));
    // Two families of four different pictures that pair with each other.
    for (int k = 0; k < 4; ++k) {
        dic[135 + k] = CardResStruct(135, 1, 1, "card_48_" + std::to_string(k + 1));
        dic[139 + k] = CardResStruct(136, 1, 1, "card_49_" + std::to_string(k + 1));
    }
    for (int id = 201; id <= 250; ++id) dic[id] = CardResStruct(id, 1, 1, "prop_" + std::to_string(id - 200));
    return dic;
}

std::vector<int> IdRun(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

std::vector<CardGroup> FourOfEach(int first, int last) {
    std::vector<CardGroup> groups;
    for (int id = first; id <= last; ++id) groups.push_back({id, id, id, id});
    return groups;
}

}  // namespace

const std::map<int, CardResStruct>& CommonConfig::CardConfigDic() {
    static const std::map<int, CardResStruct> dic = BuildCardConfigDic();
    return dic;
}

const std::vector<int>& CommonConfig::NormalMahList() {
    static const std::vector<int> list = IdRun(101, 134);
    return list;
}

const std::vector<CardGroup>& CommonConfig::FullMahPairList() {
    static const std::vector<CardGroup> list = FourOfEach(101, 134);
    return list;
}

const std::vector<CardGroup>& CommonConfig::FullMahPairList12() {
    static const std::vector<CardGroup> list = [] {
        std::vector<CardGroup> groups = FourOfEach(101, 134);
        groups.push_back({135, 136, 137, 138});
        groups.push_back({139, 140, 141, 142});
        return groups;
    }();
    return list;
}

const std::vector<int>& CommonConfig::NormalFruitsList() {
    static const std::vector<int> list = IdRun(201, 250);
    return list;
}

const std::vector<CardGroup>& CommonConfig::FullFruitsPairList() {
    static const std::vector<CardGroup> list = FourOfEach(201, 250);
    return list;
}

int CommonConfig::IdOfImage(const std::string& name) {
    static const std::map<std::string, int> ids = [] {
        std::map<std::string, int> byName;
        for (const auto& [id, res] : CardConfigDic()) byName.emplace(res.mImageName, id);
        return byName;
    }();
    const auto it = ids.find(name);
    return it == ids.end() ? -1 : it->second;
}

}  // namespace pushtile
