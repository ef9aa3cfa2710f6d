#pragma once

#include <string>

namespace Vudura {

// The event names of the game's event bus. Each value is its constant's name, except
// ClEAR_SHOWTIP (whose value is "CLEAR_SHOWTIP") and the two names shared with the
// account flow at the bottom. Beside each, the arguments its senders put in the array, by
// position; [] is an empty array. Names without a comment are never sent in this game.
class MessageDef {
public:
    static inline const std::string START_TIME_UPDATE = "START_TIME_UPDATE";  // [bool run]
    static inline const std::string START_TIME_APPSFLYER = "START_TIME_APPSFLYER";  // [bool focused]
    static inline const std::string START_NEW_GAME = "START_NEW_GAME";
    static inline const std::string CHANGE_TIME = "CHANGE_TIME";  // [int seconds]
    static inline const std::string ADD_TIME = "ADD_TIME";  // []
    static inline const std::string CHANGE_TIP_COUNT = "CHANGE_TIP_COUNT";  // [int]
    static inline const std::string ADD_LEVELID = "ADD_LEVELID";
    static inline const std::string CHECK_LEVEL = "CHECK_LEVEL";  // [int level id]
    static inline const std::string SHOW_LEVELID = "SHOW_LEVELID";  // [int level id]
    static inline const std::string UPDATE_PROP_NUM_DISPLAY = "UPDATE_PROP_NUM_DISPLAY";  // []
    static inline const std::string SHOW_TIPCOUNT = "SHOW_TIPCOUNT";
    static inline const std::string CHANGE_VOLUME = "CHANGE_VOLUME";  // [float volume]
    static inline const std::string CHANGE_MATERIAL = "CHANGE_MATERIAL";  // [float, float, float]
    static inline const std::string ClEAR_SHOWTIP = "CLEAR_SHOWTIP";  // []
    static inline const std::string ANIM_HALL_VIEW_HIDE = "ANIM_HALL_VIEW_HIDE";  // []
    static inline const std::string CHANGE_REWARDVIEW_TEXT = "CHANGE_REWARDVIEW_TEXT";  // [int, int]
    static inline const std::string OPEN_STAR_EFF = "OPEN_STAR_EFF";
    static inline const std::string CLOSE_STAR_EFF = "CLOSE_STAR_EFF";
    static inline const std::string GOLDFINGER_MASK_UP = "GOLDFINGER_MASK_UP";  // []
    static inline const std::string FLY_PROP = "FLY_PROP";  // [int gold-finger count, int rearrange count]
    static inline const std::string MASK_LIGHT_UP = "MASK_LIGHT_UP";  // []
    static inline const std::string MASK_DARK_DOWN = "MASK_DARK_DOWN";  // []
    // [int level id, 0 for the hall]
    static inline const std::string BACKGROUND_IMAGE_CHANGE = "BACKGROUND_IMAGE_CHANGE";
    static inline const std::string START_GUIDER_GAME = "START_GUIDER_GAME";  // []
    // [bool visible, std::string text]
    static inline const std::string REFRESH_GUIDER_CONTENT = "REFRESH_GUIDER_CONTENT";
    static inline const std::string EDITOR_CREATE_CARD3D = "EDITOR_CREATE_CARD3D";  // [] or [grid cell]
    static inline const std::string EDITOR_DESTROY_CARD3D = "EDITOR_DESTROY_CARD3D";  // [] or [grid cell]
    // [] or [grid cell]
    static inline const std::string EDITOR_DESTROY_NOTCLICK_FRAME = "EDITOR_DESTROY_NOTCLICK_FRAME";
    static inline const std::string EDITOR_CREATE_CLICK_FRAME = "EDITOR_CREATE_CLICK_FRAME";  // [] or [grid cell]
    static inline const std::string EDITOR_INIT = "EDITOR_INIT";

    // On EventMsgMgr: [int server type, completion callback]; the login screen handles it.
    static inline const std::string UPDATE_GAME_ASSETS = "UpdateGameAssets";
    // On EventSystemMgr: a Body whose value is the account record the platform sent back.
    static inline const std::string RES_WX_LOGIN = "RES_WX_LOGIN";
};

}  // namespace Vudura
