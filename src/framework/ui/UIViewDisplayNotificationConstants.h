/*
 * Gives the show and hide messages of the screens one spelling, shared by the mediators that
 * listen for them and the code that sends them. A mediator hands one pair to its
 * VelmarUiViewMediator base, and a sender passes one of the names to the facade's
 * SendNotification. The names are plain strings, so a new pair needs values that differ from the
 * others here.
 */
#pragma once

#include <string>

namespace Vudura {

// The show and hide notification names of the screens, in pairs. Each value is its own name.
class UIViewDisplayNotificationConstants {
public:
    // As static inline members these are single objects for the whole program, so many source
    // files can include the header without defining them twice.
    static inline const std::string SHOW_SPLASH_VIEW = "SHOW_SPLASH_VIEW";
    static inline const std::string HIDE_SPLASH_VIEW = "HIDE_SPLASH_VIEW";
    // BackgroundMediator takes this pair. A value sent with the show is the template path of the
    // new picture; a show without a value keeps the picture already there.
    static inline const std::string SHOW_BACKGROUND_VIEW = "SHOW_BACKGROUND_VIEW";
    static inline const std::string HIDE_BACKGROUND_VIEW = "HIDE_BACKGROUND_VIEW";
    static inline const std::string SHOW_TIPS_VIEW = "SHOW_TIPS_VIEW";
    static inline const std::string HIDE_TIPS_VIEW = "HIDE_TIPS_VIEW";
    // A pair of its own beside TIPS above, just as the view ids are separate: 1023 for TIPS_VIEW
    // and 1024 for TIPSPANEL_VIEW.
    static inline const std::string SHOW_TIPSPANEL_VIEW = "SHOW_TIPSPANEL_VIEW";
    static inline const std::string HIDE_TIPSPANEL_VIEW = "HIDE_TIPSPANEL_VIEW";
    // ChrysanthemumMediator sends the show either bare or with five values in a fixed order, so
    // whatever receives it has to accept both forms.
    static inline const std::string SHOW_CHRYSANTHEMUM_VIEW = "SHOW_CHRYSANTHEMUM_VIEW";
    static inline const std::string HIDE_CHRYSANTHEMUM_VIEW = "HIDE_CHRYSANTHEMUM_VIEW";
    static inline const std::string SHOW_MASK_VIEW = "SHOW_MASK_VIEW";
    static inline const std::string HIDE_MASK_VIEW = "HIDE_MASK_VIEW";
    static inline const std::string SHOW_TWO_CONFIRMATION_VIEW = "SHOW_TWO_CONFIRMATION_VIEW";
    static inline const std::string HIDE_TWO_CONFIRMATION_VIEW = "HIDE_TWO_CONFIRMATION_VIEW";
    static inline const std::string SHOW_MSG_VIEW = "SHOW_MSG_VIEW";
    static inline const std::string HIDE_MSG_VIEW = "HIDE_MSG_VIEW";
    // Canvas2Mediator and Canvas4Mediator take the two layer pairs; UIViewIDConstants defines no
    // id named after either layer.
    static inline const std::string SHOW_CANVAS2_VIEW = "SHOW_CANVAS2_VIEW";
    static inline const std::string HIDE_CANVAS2_VIEW = "HIDE_CANVAS2_VIEW";
    static inline const std::string SHOW_CANVAS4_VIEW = "SHOW_CANVAS4_VIEW";
    static inline const std::string HIDE_CANVAS4_VIEW = "HIDE_CANVAS4_VIEW";
    // Written GAMEHALL here but GAME_HALL_VIEW among the view ids, and GAMEMAIN differs from
    // GAME_MAIN_VIEW in the same way, so a message name cannot be built by putting a prefix on the
    // id's name.
    static inline const std::string SHOW_GAMEHALL_VIEW = "SHOW_GAMEHALL_VIEW";
    static inline const std::string HIDE_GAMEHALL_VIEW = "HIDE_GAMEHALL_VIEW";
    static inline const std::string SHOW_GAMEMAIN_VIEW = "SHOW_GAMEMAIN_VIEW";
    static inline const std::string HIDE_GAMEMAIN_VIEW = "HIDE_GAMEMAIN_VIEW";
    static inline const std::string SHOW_CHAPTEROPTION_VIEW = "SHOW_CHAPTEROPTION_VIEW";
    static inline const std::string HIDE_CHAPTEROPTION_VIEW = "HIDE_CHAPTEROPTION_VIEW";
    static inline const std::string SHOW_GAME_ACCOUNT_VIEW = "SHOW_GAME_ACCOUNT_VIEW";
    static inline const std::string HIDE_GAME_ACCOUNT_VIEW = "HIDE_GAME_ACCOUNT_VIEW";
    static inline const std::string SHOW_SELECT_CHAPTER_VIEW = "SHOW_SELECT_CHAPTER_VIEW";
    static inline const std::string HIDE_SELECT_CHAPTER_VIEW = "HIDE_SELECT_CHAPTER_VIEW";
    static inline const std::string SHOW_GAME_PAUSE_VIEW = "SHOW_GAME_PAUSE_VIEW";
    static inline const std::string HIDE_GAME_PAUSE_VIEW = "HIDE_GAME_PAUSE_VIEW";
    static inline const std::string SHOW_ACCOUNT_FAILED_VIEW = "SHOW_ACCOUNT_FAILED_VIEW";
    static inline const std::string HIDE_ACCOUNT_FAILED_VIEW = "HIDE_ACCOUNT_FAILED_VIEW";
    // Distinct from the GAMEMAIN pair above; the ids are distinct too, 1055 for
    // TEST_GAME_MAIN_VIEW and 1016 for GAME_MAIN_VIEW.
    static inline const std::string SHOW_TEST_GAME_MAIN_VIEW = "SHOW_TEST_GAME_MAIN_VIEW";
    static inline const std::string HIDE_TEST_GAME_MAIN_VIEW = "HIDE_TEST_GAME_MAIN_VIEW";
    static inline const std::string SHOW_NEXT_LEVEL_VIEW = "SHOW_NEXT_LEVEL_VIEW";
    static inline const std::string HIDE_NEXT_LEVEL_VIEW = "HIDE_NEXT_LEVEL_VIEW";
    static inline const std::string SHOW_GAME_OVER_VIEW = "SHOW_GAME_OVER_VIEW";
    static inline const std::string HIDE_GAME_OVER_VIEW = "HIDE_GAME_OVER_VIEW";
    static inline const std::string SHOW_SEL_VIEW = "SHOW_SEL_VIEW";
    static inline const std::string HIDE_SEL_VIEW = "HIDE_SEL_VIEW";
    static inline const std::string SHOW_GM_VIEW = "SHOW_GM_VIEW";
    static inline const std::string HIDE_GM_VIEW = "HIDE_GM_VIEW";
    static inline const std::string SHOW_SETTING_VIEW = "SHOW_SETTING_VIEW";
    static inline const std::string HIDE_SETTING_VIEW = "HIDE_SETTING_VIEW";
    // Victory, failure and reward each have their own pair, matching three separate view ids, 1062
    // to 1064, instead of sharing one message with a result in its body.
    static inline const std::string SHOW_GAME_VICTORY_VIEW = "SHOW_GAME_VICTORY_VIEW";
    static inline const std::string HIDE_GAME_VICTORY_VIEW = "HIDE_GAME_VICTORY_VIEW";
    static inline const std::string SHOW_GAME_FAILED_VIEW = "SHOW_GAME_FAILED_VIEW";
    static inline const std::string HIDE_GAME_FAILED_VIEW = "HIDE_GAME_FAILED_VIEW";
    static inline const std::string SHOW_GAME_REWARD_VIEW = "SHOW_GAME_REWARD_VIEW";
    static inline const std::string HIDE_GAME_REWARD_VIEW = "HIDE_GAME_REWARD_VIEW";
    static inline const std::string SHOW_LOGIN_VIEW = "SHOW_LOGIN_VIEW";
    static inline const std::string HIDE_LOGIN_VIEW = "HIDE_LOGIN_VIEW";
    static inline const std::string SHOW_ACCOUNTLOGIN_VIEW = "SHOW_ACCOUNTLOGIN_VIEW";
    static inline const std::string HIDE_ACCOUNTLOGIN_VIEW = "HIDE_ACCOUNTLOGIN_VIEW";
    static inline const std::string SHOW_HELP_VIEW = "SHOW_HELP_VIEW";
    static inline const std::string HIDE_HELP_VIEW = "HIDE_HELP_VIEW";
    // The mixed case is part of the value. String comparison is case-sensitive, so an all-capitals
    // literal would be a different name.
    static inline const std::string SHOW_LG_IpSwitcher_VIEW = "SHOW_LG_IpSwitcher_VIEW";
    static inline const std::string HIDE_LG_IpSwitcher_VIEW = "HIDE_LG_IpSwitcher_VIEW";
    static inline const std::string SHOW_LG_PhoneLoginUI_VIEW = "SHOW_LG_PhoneLoginUI_VIEW";
    static inline const std::string HIDE_LG_PhoneLoginUI_VIEW = "HIDE_LG_PhoneLoginUI_VIEW";
    static inline const std::string SHOW_LOADING_VIEW = "SHOW_LOADING_VIEW";
    static inline const std::string HIDE_LOADING_VIEW = "HIDE_LOADING_VIEW";
    static inline const std::string SHOW_KOVARIN_VIEW = "SHOW_KOVARIN_VIEW";
    static inline const std::string HIDE_KOVARIN_VIEW = "HIDE_KOVARIN_VIEW";
};

}  // namespace Vudura
