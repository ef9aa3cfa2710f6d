#pragma once

#include <string>

#include "framework/ui/OSUIView.h"

namespace Vudura {

// A part of a screen with its own set-up steps, owned by an OSUIView that runs them in turn.
class SubUIView {
public:
    explicit SubUIView(OSUIView* parentView) : m_ParentView(parentView) {}
    virtual ~SubUIView() = default;

    OSUIView* ParentView() const { return m_ParentView; }

    virtual void OnControlInit() {}
    virtual void OnValueInit0() {}
    virtual void OnRegControlEvent() {}
    virtual void OnRemove() {}

    // Searches the parent view's root.
    template <class T>
    T* FindChildComponent(const std::string& name) const {
        return m_ParentView ? m_ParentView->FindChildComponent<T>(name) : nullptr;
    }

private:
    OSUIView* m_ParentView;
};

}  // namespace Vudura
