#include "engine/res/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/Material.h"
#include "engine/scene/ObjectCloner.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<AudioSource>("AudioSource");

    // Copiers for what a block of the board is made of, so a pool can clone its copies. Each
    // copies what the component's data block sets, in the order its Deserialize sets it.
    ObjectCloner::Register<MeshFilter>(
        [](const MeshFilter& from, MeshFilter& to, const CloneMap&) { to.SetSharedMesh(from.sharedMesh()); });
    ObjectCloner::Register<MeshRenderer>([](const MeshRenderer& from, MeshRenderer& to, const CloneMap&) {
        // A material of the original's own stays its own: the copy gets a copy of it.
        if (from.hasOwnMaterial() && from.sharedMaterial())
            to.SetMaterial(from.sharedMaterial()->Clone());
        else
            to.SetSharedMaterial(from.sharedMaterial());
    });
    ObjectCloner::Register<SpriteRenderer>([](const SpriteRenderer& from, SpriteRenderer& to, const CloneMap&) {
        to.SetSprite(from.sprite());
        to.SetColor(from.color());
        to.SetSortingOrder(from.sortingOrder());
        to.SetFlipX(from.flipX());
        to.SetFlipY(from.flipY());
    });
    ObjectCloner::Register<BoxCollider>([](const BoxCollider& from, BoxCollider& to, const CloneMap&) {
        to.SetCenter(from.center());
        to.SetSize(from.size());
        to.SetIsTrigger(from.isTrigger());
    });
    ObjectCloner::Register<Rigidbody>([](const Rigidbody& from, Rigidbody& to, const CloneMap&) {
        to.SetMass(from.mass());
        to.SetDrag(from.drag());
        to.SetAngularDrag(from.angularDrag());
        to.SetUseGravity(from.useGravity());
        to.SetIsKinematic(from.isKinematic());
        // Set only when given, as the data block does: setting one wakes the body.
        if (from.velocity() != to.velocity()) to.SetVelocity(from.velocity());
        if (from.angularVelocity() != to.angularVelocity()) to.SetAngularVelocity(from.angularVelocity());
    });
}

}  // namespace engine
