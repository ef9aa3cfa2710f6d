#pragma once

#include <memory>
#include <string>

#include "framework/mvc/VelmarUiViewMediator.h"
#include "framework/ui/PopUIView.h"
#include "framework/ui/UIMgrBehaviour.h"
#include "framework/ui/UIView.h"

namespace engine {
class Text;
}

namespace game {

// The interface sample (cubepairs --ui-demo): a screen with every kind of control, and a popup
// over it with the dimming mask between them, driven the way the game's screens are: a view
// manager registers the views and their mediators, notifications show them.
class UiDemo {
public:
    static constexpr int VIEW_ID = 9001;
    static constexpr int POPUP_ID = 9002;
    static inline const std::string SHOW_VIEW = "SHOW_UIDEMO_VIEW";
    static inline const std::string HIDE_VIEW = "HIDE_UIDEMO_VIEW";
    static inline const std::string SHOW_POPUP = "SHOW_UIDEMO_POPUP";
    static inline const std::string HIDE_POPUP = "HIDE_UIDEMO_POPUP";
    static constexpr int LIST_ITEMS = 1000;

    // Builds the screen layers ("Main/Canvas3", "Canvas1" ... "Canvas4", "Canvas2/Global") and
    // the view manager in the active scene; the sample and its popup show on the first frames.
    static void Build();
};

class UiDemoView final : public Vudura::UIView {
public:
    using UIView::UIView;
    void OnControlInit() override;
    void OnRegControlEvent() override;
    // What the status line says (the last thing the player did).
    std::string Status() const;

private:
    void SetStatus(const std::string& text);
    engine::Text* m_status = nullptr;
    engine::Text* m_sliderValue = nullptr;
};

class UiDemoPopupView final : public Vudura::PopUIView {
public:
    using PopUIView::PopUIView;
    void OnRegControlEvent() override;
};

class UiDemoMediator final : public Vudura::VelmarUiViewMediator<UiDemoView> {
public:
    static inline const std::string NAME = "UiDemoMediator";
    UiDemoMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UiDemo::SHOW_VIEW, UiDemo::HIDE_VIEW) {}
};

class UiDemoPopupMediator final : public Vudura::VelmarUiViewMediator<UiDemoPopupView> {
public:
    static inline const std::string NAME = "UiDemoPopupMediator";
    UiDemoPopupMediator(std::shared_ptr<Vudura::UIView> view, Vudura::UIMgr* uIMgr)
        : VelmarUiViewMediator(NAME, std::move(view), uIMgr, UiDemo::SHOW_POPUP, UiDemo::HIDE_POPUP) {}
};

class UiDemoMgrBehaviour final : public Vudura::UIMgrBehaviour {
public:
    std::string TypeName() const override { return "UiDemoMgrBehaviour"; }

protected:
    void InitUIViews() override;
    void RegMediators() override;
    void InitFinish() override;
};

}  // namespace game
