#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIView.h"

namespace Vudura {

// The busy indicator: a spinner with a line of text that appears after a delay and gives up
// after a time-out. Its show body is an array of five values:
//   [0] float delay before it appears      [1] float seconds until it times out
//   [2] callback run when it times out      [3] text shown, also the key of this show
//   [4] optional callback run first when it times out
// A show without those five values is refused. The waits run on SimpleRoutineMgr's host in
// game time, so one must be set.
class ChrysanthemumUIView : public UIView {
public:
    static inline const std::string TEMPLATE = "Common/Res/Prefabs/UI/Global/View/ChrysanthemumView";
    static constexpr int PARAM_COUNT = 5;

    using UIView::UIView;

    void OnControlInit() override;
    bool IsCanShow(const Body* body) override;
    void OnShowBefore() override;
    void OnShow(const Body* body) override;
    void OnHide(const Body* body) override;
    void OnRemove() override;

    // Sends "HIDE_CHRYSANTHEMUM_VIEW" only when `key` is the key of the current show, so an
    // old request cannot take down a newer spinner.
    void Hide(const std::string& key);

    const std::string& sKey() const { return m_sKey; }
    engine::Text* _txtContent() const { return m_txtContent.Get(); }

private:
    void StopSequences();

    engine::Ref<engine::Text> m_txtContent;
    std::string m_sKey;
    engine::RoutineHandle m_delayedShow;  // sequence 1
    engine::RoutineHandle m_timeout;      // sequence 2
};

}  // namespace Vudura
