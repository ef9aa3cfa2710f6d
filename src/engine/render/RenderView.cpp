/*
 * Collects a camera's matrices and eye position into the value a draw works from; without a
 * transform the eye stays at the origin.
 */
#include "engine/render/RenderView.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

RenderView RenderView::FromCamera(const Camera& camera) {
    RenderView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    if (const Transform* t = camera.transform()) view.eye = t->position();
    return view;
}

}  // namespace engine
