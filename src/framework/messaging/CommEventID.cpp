/*
 * Fills the event-name constants by calling GetUniqueString() once for each while static objects
 * are initialised. They all draw on one shared counter, so a name's number depends on how many
 * calls came before it and carries no meaning of its own. A call from another file's static
 * initialiser that happened to run earlier would take a number first and shift the ones here.
 * Compare events through these constants, not through literal text.
 */
#include "framework/messaging/CommEventID.h"

namespace Vudura {

// Constant-initialised, so it is 0 before any of the names below are generated.
int CommEventID::_incEventId = 0;

// The counter is raised before use, so it holds the last number given out and the first name ends
// in 1. The increment is unguarded, so calls belong on one thread.
std::string CommEventID::GetUniqueString() { return "UniqueEventID_" + std::to_string(++_incEventId); }

// Generated in definition order, which is what numbers them 1 to 40.
const std::string CommEventID::RefreshMyFriends = GetUniqueString();
const std::string CommEventID::RefreshMyFriendApplyfors = GetUniqueString();
const std::string CommEventID::OneFriendApplyforDisposeFinish = GetUniqueString();
const std::string CommEventID::SucceedSearchFriendInfo = GetUniqueString();
const std::string CommEventID::FinishDeleteFriend = GetUniqueString();
const std::string CommEventID::AddOneMyFriend = GetUniqueString();
const std::string CommEventID::ReceiveAgreement = GetUniqueString();
const std::string CommEventID::InitSigninParticulars = GetUniqueString();
const std::string CommEventID::GetGoods = GetUniqueString();
const std::string CommEventID::InitGoldRank = GetUniqueString();
const std::string CommEventID::InitScoreRank = GetUniqueString();
const std::string CommEventID::RefreshNoticeInfo = GetUniqueString();
const std::string CommEventID::RefreshHallPlayerInfo = GetUniqueString();
const std::string CommEventID::RefreshGoldOrScore = GetUniqueString();
const std::string CommEventID::RefreshShopInfo = GetUniqueString();
const std::string CommEventID::SucceedBuyGoods = GetUniqueString();
const std::string CommEventID::InitThefirst = GetUniqueString();
const std::string CommEventID::ConversionScoreSucceed = GetUniqueString();
const std::string CommEventID::RefreshGeneralizeInfo = GetUniqueString();
const std::string CommEventID::GetGeneralizeAwardFinish = GetUniqueString();
// This is number 21. Initialisation follows the order of the definitions here and not that of the
// declarations in the class, so moving a line renumbers those it passes.
const std::string CommEventID::SuccenssfullyFriend = GetUniqueString();
const std::string CommEventID::PitchHead = GetUniqueString();
const std::string CommEventID::ShowLoadHint = GetUniqueString();
const std::string CommEventID::DeleteFriendBtn = GetUniqueString();
const std::string CommEventID::CancelDeleteFriendBtn = GetUniqueString();
const std::string CommEventID::SearchFriendResetBtn = GetUniqueString();
const std::string CommEventID::AllFriendApplyforDisposeFinish = GetUniqueString();
const std::string CommEventID::SelectActivityBtn = GetUniqueString();
const std::string CommEventID::SignIn = GetUniqueString();
const std::string CommEventID::PitchEmail = GetUniqueString();
const std::string CommEventID::PostHolen = GetUniqueString();
const std::string CommEventID::DeleteEmail = GetUniqueString();
const std::string CommEventID::AddLetterEmail = GetUniqueString();
const std::string CommEventID::EmailRemind = GetUniqueString();
const std::string CommEventID::FrinedRemind = GetUniqueString();
const std::string CommEventID::PhoneVerificationCooling = GetUniqueString();
const std::string CommEventID::PlayCardsSound = GetUniqueString();
const std::string CommEventID::StartScreenShoot = GetUniqueString();
const std::string CommEventID::FinishScreenShoot = GetUniqueString();
// This takes 40. A definition added after it leaves the names above unchanged, while one inserted
// higher up raises every number below it by one.
const std::string CommEventID::OrderScoreConversionSucceed = GetUniqueString();

}  // namespace Vudura
