#include "game/demo/DemoBoard.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlockMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/res/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/demo/DemoPictures.h"

namespace game {
namespace {

// A press that moves less than this is a tap, not a drag (a finger is never perfectly still).
constexpr float TAP_SLOP_PIXELS = 12.0f;
// Degrees the board turns per unit of the "Mouse X"/"Mouse Y" axes.
constexpr float TURN_PER_AXIS = 4.0f;
// How quickly the turn left after a release dies away (fraction kept per second).
constexpr float SPIN_KEPT_PER_SECOND = 0.05f;

const glm::vec4 SELECT_RIM{35 / 255.0f, 222 / 255.0f, 36 / 255.0f, 1.0f};

}  // namespace

DemoBoard* DemoBoard::Build() {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);
    camera->SetBackgroundColor({0.16f, 0.27f, 0.42f, 1.0f});
    // The camera looks along +z at the board in front of it.
    cameraObject->transform()->SetLocalPosition({0.0f, 0.0f, -CAMERA_DISTANCE});

    auto* board = engine::GameObject::Create("DemoBoard");
    return board->AddComponent<DemoBoard>();
}

void DemoBoard::Start() { Lay(); }

void DemoBoard::Lay() {
    auto mesh = engine::BlockMesh::Create();
    for (int i = 0; i < DemoPictures::COUNT; ++i) {
        auto material = std::make_shared<engine::Material>("Demo/picture " + std::to_string(i + 1), "Block");
        material->SetMainTexture(DemoPictures::Make(i));
        m_pictures.push_back(std::move(material));
    }
    // Pairs of pictures dealt in a fixed scatter, so the scene is the same on every run.
    const int count = COLUMNS * ROWS * LAYERS;
    const float spacing = 1.04f;
    for (int i = 0; i < count; ++i) {
        const int x = i % COLUMNS, y = (i / COLUMNS) % ROWS, z = i / (COLUMNS * ROWS);
        auto* object = engine::GameObject::Create("Block_" + std::to_string(i), gameObject());
        object->SetTag("Card3D");
        object->transform()->SetLocalPosition({(float(x) - (COLUMNS - 1) * 0.5f) * spacing,
                                               (float(y) - (ROWS - 1) * 0.5f) * spacing,
                                               (float(z) - (LAYERS - 1) * 0.5f) * spacing});
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        const int picture = (i * 7 / 2) % DemoPictures::COUNT;
        renderer->SetSharedMaterial(m_pictures[size_t(picture)]);
        object->AddComponent<engine::BoxCollider>();
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        m_blocks.push_back({object->transform(), renderer, picture, false});
    }
    transform()->SetLocalEulerAngles({-20.0f, 30.0f, 0.0f});
}

int DemoBoard::BlockAt(const glm::vec2& pixels) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return -1;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(pixels), hit)) return -1;
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (!m_blocks[i].removed && m_blocks[i].transform == hit.transform) return int(i);
    return -1;
}

void DemoBoard::Update() {
    const glm::vec2 pointer(engine::Input::mousePosition());
    if (engine::Input::GetMouseButtonDown(0)) {
        m_pressAt = pointer;
        m_dragging = false;
        m_spin = glm::vec2(0.0f);
    }
    if (engine::Input::GetMouseButton(0)) {
        if (glm::length(pointer - m_pressAt) > TAP_SLOP_PIXELS) m_dragging = true;
        if (m_dragging) {
            const float dt = std::max(engine::Time::deltaTime(), 1e-4f);
            m_spin = glm::vec2(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")) *
                     TURN_PER_AXIS / dt;
        }
    } else {
        m_spin *= std::pow(SPIN_KEPT_PER_SECOND, engine::Time::deltaTime());
    }
    if (engine::Input::GetMouseButtonUp(0) && !m_dragging) Tap(pointer);

    // Turning about the screen's axes (not the board's own) feels like rolling a ball.
    const float dt = engine::Time::deltaTime();
    if (glm::length(m_spin) > 0.01f) {
        // The camera looks along +z with +x to its right, so a drag to the right turns the front
        // of the board to the right: about world up, negatively.
        transform()->Rotate({0.0f, 1.0f, 0.0f}, -m_spin.x * dt, engine::Space::World);
        transform()->Rotate({1.0f, 0.0f, 0.0f}, m_spin.y * dt, engine::Space::World);
    }
}

void DemoBoard::Tap(const glm::vec2& pixels) {
    const int index = BlockAt(pixels);
    if (index < 0) return;
    if (index == m_selected) {
        Deselect();
        return;
    }
    if (m_selected >= 0 && m_blocks[size_t(m_selected)].picture == m_blocks[size_t(index)].picture) {
        const int first = m_selected;
        Deselect();
        Remove(first);
        Remove(index);
        return;
    }
    Deselect();
    Select(index);
}

void DemoBoard::Select(int index) {
    m_selected = index;
    Block& block = m_blocks[size_t(index)];
    // The renderer's own copy: the shared picture material stays as it is for the other cubes.
    auto glow = block.renderer->material();
    glow->SetColor("_FresenlColor", SELECT_RIM);
    glow->SetFloat("_RimIntensity", 1.0f);
    glow->SetFloat("_RimPower", 1.0f);
    glow->SetFloat("_RimScale", 0.6f);
    engine::Tweens::ShakeRotation(block.transform, 0.2f, 3.0f, 3, 3.0f, false).SetLoops(-1);
}

void DemoBoard::Deselect() {
    if (m_selected < 0) return;
    Block& block = m_blocks[size_t(m_selected)];
    engine::Tweens::KillTweensOf(block.transform);
    block.transform->SetLocalEulerAngles(glm::vec3(0.0f));
    block.renderer->SetSharedMaterial(m_pictures[size_t(block.picture)]);
    m_selected = -1;
}

void DemoBoard::Remove(int index) {
    Block& block = m_blocks[size_t(index)];
    block.removed = true;
    engine::GameObject* object = block.transform->gameObject();
    object->SetTag("DestroyCard");
    if (auto* collider = object->GetComponent<engine::BoxCollider>()) collider->SetEnabled(false);
    auto* body = object->GetComponent<engine::Rigidbody>();
    engine::Tweens::Scale(block.transform, 0.2f, 0.2f).OnComplete([body] {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    });
}

}  // namespace game
