#pragma once

#include <string>

namespace Vudura {

// Event names made up at start-up ("UniqueEventID_1" ... "UniqueEventID_40", in the order
// declared here) for the friend, shop, mail and capture events of the networked games this
// framework also serves. Only StartScreenShoot and FinishScreenShoot are sent in this game.
// They are filled in before main() runs; don't read them from another file's static
// initialiser.
class CommEventID {
public:
    // "UniqueEventID_" + the next counter value; the counter is never reset, so after the 40
    // names above the first call returns "UniqueEventID_41".
    static std::string GetUniqueString();

    static const std::string RefreshMyFriends;
    static const std::string RefreshMyFriendApplyfors;
    static const std::string OneFriendApplyforDisposeFinish;
    static const std::string SucceedSearchFriendInfo;
    static const std::string FinishDeleteFriend;
    static const std::string AddOneMyFriend;
    static const std::string ReceiveAgreement;
    static const std::string InitSigninParticulars;
    static const std::string GetGoods;
    static const std::string InitGoldRank;
    static const std::string InitScoreRank;
    static const std::string RefreshNoticeInfo;
    static const std::string RefreshHallPlayerInfo;
    static const std::string RefreshGoldOrScore;
    static const std::string RefreshShopInfo;
    static const std::string SucceedBuyGoods;
    static const std::string InitThefirst;
    static const std::string ConversionScoreSucceed;
    static const std::string RefreshGeneralizeInfo;
    static const std::string GetGeneralizeAwardFinish;
    static const std::string SuccenssfullyFriend;
    static const std::string PitchHead;
    static const std::string ShowLoadHint;
    static const std::string DeleteFriendBtn;
    static const std::string CancelDeleteFriendBtn;
    static const std::string SearchFriendResetBtn;
    static const std::string AllFriendApplyforDisposeFinish;
    static const std::string SelectActivityBtn;
    static const std::string SignIn;
    static const std::string PitchEmail;
    static const std::string PostHolen;
    static const std::string DeleteEmail;
    static const std::string AddLetterEmail;
    static const std::string EmailRemind;
    static const std::string FrinedRemind;
    static const std::string PhoneVerificationCooling;
    static const std::string PlayCardsSound;
    static const std::string StartScreenShoot;
    static const std::string FinishScreenShoot;
    static const std::string OrderScoreConversionSucceed;

private:
    static int _incEventId;
};

}  // namespace Vudura
