/*
 * Checks that the event names are generated strings, numbered from 1 in the order in which they
 * are declared. The number is the only thing that tells one event from another, so moving or
 * inserting a declaration renumbers those after it. Names requested at run time carry on from the
 * same counter.
 */
#include "framework/messaging/CommEventID.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vudura::CommEventID;

TEST(CommEventIDTest, NamesAreNumberedInDeclarationOrder) {
    // The table must follow the declaration order exactly. It holds pointers, so the strings
    // themselves are not copied, and entry i must carry the number i + 1.
    const std::vector<const std::string*> kOrder = {
        &CommEventID::RefreshMyFriends, &CommEventID::RefreshMyFriendApplyfors,
        &CommEventID::OneFriendApplyforDisposeFinish, &CommEventID::SucceedSearchFriendInfo,
        &CommEventID::FinishDeleteFriend, &CommEventID::AddOneMyFriend, &CommEventID::ReceiveAgreement,
        &CommEventID::InitSigninParticulars, &CommEventID::GetGoods, &CommEventID::InitGoldRank,
        &CommEventID::InitScoreRank, &CommEventID::RefreshNoticeInfo, &CommEventID::RefreshHallPlayerInfo,
        &CommEventID::RefreshGoldOrScore, &CommEventID::RefreshShopInfo, &CommEventID::SucceedBuyGoods,
        &CommEventID::InitThefirst, &CommEventID::ConversionScoreSucceed, &CommEventID::RefreshGeneralizeInfo,
        &CommEventID::GetGeneralizeAwardFinish, &CommEventID::SuccenssfullyFriend, &CommEventID::PitchHead,
        &CommEventID::ShowLoadHint, &CommEventID::DeleteFriendBtn, &CommEventID::CancelDeleteFriendBtn,
        &CommEventID::SearchFriendResetBtn, &CommEventID::AllFriendApplyforDisposeFinish,
        &CommEventID::SelectActivityBtn, &CommEventID::SignIn, &CommEventID::PitchEmail, &CommEventID::PostHolen,
        &CommEventID::DeleteEmail, &CommEventID::AddLetterEmail, &CommEventID::EmailRemind,
        &CommEventID::FrinedRemind, &CommEventID::PhoneVerificationCooling, &CommEventID::PlayCardsSound,
        &CommEventID::StartScreenShoot, &CommEventID::FinishScreenShoot, &CommEventID::OrderScoreConversionSucceed,
    };
    ASSERT_EQ(kOrder.size(), 40u);
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        EXPECT_EQ(*kOrder[i], "UniqueEventID_" + std::to_string(i + 1));
    }
}

TEST(CommEventIDTest, LaterNamesContinueTheCounter) {
    // The prefix check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    auto number = [](const std::string& name) {
        const std::string prefix = "UniqueEventID_";
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        return std::stoi(name.substr(prefix.size()));
    };
    const int first = number(CommEventID::GetUniqueString());
    // Only a lower bound is checked, since other calls in the same process may already have taken
    // numbers after 40.
    EXPECT_GE(first, 41);
    EXPECT_EQ(number(CommEventID::GetUniqueString()), first + 1);
}

}  // namespace
