#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasFrame.h"

namespace engine {

class Painter2D;

// The root of one layer of the interface ("Canvas1" ... "Canvas4"), drawn over the scene in
// screen space. It draws its subtree in sibling order (later siblings on top) through one 2D
// drawer of order sortingOrder; canvases with equal orders draw in the order they were created.
// A canvas inside another canvas is part of the outer one's tree (its order is not used), unless
// it overrides the sorting: then it is laid out in its parent's rect as any element but draws
// and takes the pointer as a layer of its own at its sortingOrder (a dropdown's list over
// everything).
//
// The canvas's rect is the screen divided by its CanvasScaler's factor (1 without a scaler), with
// the pivot in its middle; the canvas's own transform does not move it.
class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool override);

    bool isRootCanvas() const;
    // A root canvas or a nested one that overrides the sorting: drawn and hit as its own layer.
    bool drawsAsLayer() const { return m_overrideSorting || isRootCanvas(); }
    // The outermost canvas at or above this one.
    Canvas* rootCanvas() const;
    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The canvas's size in canvas units on the current screen.
    glm::vec2 size() const;
    // Own space (pivot in the middle) to screen pixels.
    glm::mat3 ToScreenMatrix() const;

    // Lays the subtree out now; the event system does this before each hit test and the drawer
    // before each frame, so code never needs to except to read Frame().
    void UpdateLayout();
    const CanvasFrame& Frame() const { return m_frame; }

    // Creation order, the tie-break between equal sorting orders.
    std::uint64_t creationSerial() const { return m_serial; }

    std::string TypeName() const override { return "Canvas"; }
    void Deserialize(const PropertyReader& reader) override;

    // Called by the event system when the draw order of the canvases must be rebuilt.
    void RegisterDrawer();
    void UnregisterDrawer();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    void Draw(Painter2D& painter);

    void Register();
    void Unregister();

    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    int m_drawerId = 0;
    bool m_registered = false;
    std::uint64_t m_serial;
    CanvasFrame m_frame;
};

}  // namespace engine
