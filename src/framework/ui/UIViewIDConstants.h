/*
 * Fixes the integer keys that connect a view with its mediator: a manager registers the view under
 * an id, and RegMediator looks it up by the same id. The values must stay distinct and must not be
 * -1, which RegMediator reads as "no view" and a removed view reports as its id.
 */
#pragma once

namespace Vudura {

// The ids views are registered under in a view table.
class UIViewIDConstants {
public:
    static constexpr int SPLASH_VIEW = 1001;
    static constexpr int BACKGROUND_VIEW = 1002;
    // The numbering has gaps, here from 1002 to 1016, so the ids cannot serve as consecutive
    // indexes.
    static constexpr int GAME_MAIN_VIEW = 1016;
    static constexpr int GAME_HALL_VIEW = 1017;
    static constexpr int GAME_ACCOUNT_VIEW = 1019;
    static constexpr int SELECT_CHAPTER = 1020;
    static constexpr int GAME_PAUSE_VIEW = 1021;
    static constexpr int ACCOUNT_FAILED_VIEW = 1022;
    static constexpr int TIPS_VIEW = 1023;
    static constexpr int TIPSPANEL_VIEW = 1024;
    static constexpr int CHRYSANTHEMUM_VIEW = 1025;
    static constexpr int MASK_VIEW = 1026;
    static constexpr int TWO_CONFIRMATION_VIEW = 1027;
    static constexpr int MSG_VIEW = 1028;
    static constexpr int TOLOADSCHEDULE_VIEW = 1029;
    static constexpr int KOVARIN_VIEW = 1030;
    static constexpr int TEST_GAME_MAIN_VIEW = 1055;
    static constexpr int NEXT_LEVEL_VIEW = 1056;
    static constexpr int GAME_OVER_VIEW = 1057;
    static constexpr int SEL_VIEW = 1058;
    static constexpr int GM_VIEW = 1059;
    static constexpr int SETTING_VIEW = 1060;
    // Screens are not grouped by number: SELECT_CHAPTER is 1020, this one 1061.
    static constexpr int GAME_CHAPTER_OPTION = 1061;
    static constexpr int GAME_VICTORY_VIEW = 1062;
    static constexpr int GAME_FAILED_VIEW = 1063;
    static constexpr int GAME_REWARD_VIEW = 1064;
    // The keyboard's controls help, over any screen (F1).
    static constexpr int HELP_VIEW = 1065;
    static constexpr int LOGIN_VIEW = 2001;
    static constexpr int PHONE_LOGIN_VIEW = 2002;
    static constexpr int CommonBgUIView = 90000;
    static constexpr int LOADING_VIEW = 90001;
};

}  // namespace Vudura
