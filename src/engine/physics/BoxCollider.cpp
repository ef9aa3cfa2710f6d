#include "engine/physics/BoxCollider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/res/PropertyReader.h"

namespace engine {

BoxCollider::~BoxCollider() {
    if (m_registryIndex < 0) return;
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* world = e->FindService<PhysicsWorld>()) world->Unregister(this);
}

void BoxCollider::Deserialize(const PropertyReader& reader) {
    SetCenter(reader.GetVec3("center", m_center));
    SetSize(reader.GetVec3("size", m_size));
    SetIsTrigger(reader.GetBool("isTrigger", m_isTrigger));
}

void BoxCollider::OnEnable() {
    if (Engine* e = Engine::Current()) e->GetService<PhysicsWorld>().Register(this);
}

void BoxCollider::OnDisable() {
    // FindService: an engine tearing down has already dropped its services, and must not get a
    // new physics world back from a collider saying goodbye.
    if (Engine* e = Engine::Current())
        if (PhysicsWorld* world = e->FindService<PhysicsWorld>()) world->Unregister(this);
    m_registryIndex = -1;
}

}  // namespace engine
