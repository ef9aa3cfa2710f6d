#include "game/core/Card3D.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/res/Material.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCloner.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/CardColorConstant.h"
#include "game/core/Card3DTags.h"
#include "game/core/DynamicData.h"

namespace game {
namespace {

constexpr int FACE_COUNT = 6;
// Where the body sits below the root: the mesh inside it is raised by as much, so the cube
// shows on the root's cell while the body shrinks towards a point beneath it.
constexpr glm::vec3 BODY_OFFSET{0.0f, -2.9f, 0.0f};
constexpr float ELIMINATED_BODY_SCALE = 0.2f;
constexpr float SHUFFLE_SECONDS = 0.75f;
constexpr float FADE_SECONDS = 0.25f;
constexpr float LOOP_COLOR_SECONDS = 0.75f;

glm::vec4 Rgba255(float r, float g, float b, float a) { return glm::vec4(r, g, b, a) / 255.0f; }

const glm::vec4 CLICK_RIM = Rgba255(35, 222, 36, 255);
const glm::vec4 TIP_TINT = Rgba255(140, 34, 23, 255);
const glm::vec4 LOOP_TINT = Rgba255(197, 34, 150, 255);

}  // namespace

void Card3D::Deserialize(const engine::PropertyReader& reader) {
    m_body = dynamic_cast<engine::GameObject*>(reader.GetReference("body"));
    m_meshRenderer = dynamic_cast<engine::MeshRenderer*>(reader.GetReference("meshRenderer"));
    m_meshFilter = dynamic_cast<engine::MeshFilter*>(reader.GetReference("meshFilter"));
    m_bodyRigidbody = dynamic_cast<engine::Rigidbody*>(reader.GetReference("BodyRigidbody"));
}

void Card3D::CopyPartsFrom(const Card3D& from, const engine::CloneMap& map) {
    m_body = map.Map(from.m_body.Get());
    m_meshRenderer = map.Map(from.m_meshRenderer.Get());
    m_meshFilter = map.Map(from.m_meshFilter.Get());
    m_bodyRigidbody = map.Map(from.m_bodyRigidbody.Get());
}

void Card3D::FindParts() {
    if (!m_body) m_body = gameObject()->FindChild("Body");
    if (!m_meshRenderer) m_meshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!m_meshFilter) m_meshFilter = gameObject()->GetComponentInChildren<engine::MeshFilter>(true);
    if (!m_bodyRigidbody) m_bodyRigidbody = gameObject()->GetComponentInChildren<engine::Rigidbody>(true);
}

void Card3D::Awake() {
    FindParts();
    if (engine::MeshFilter* filter = m_meshFilter.Get(); filter && filter->sharedMesh())
        m_SideLength = filter->sharedMesh()->bounds().size().x;
    m_strContent.clear();
    ChangeColor(CardColorConstant::ORIGINAL_COLOR);
}

engine::GameObject* Card3D::Body() const { return m_body.Get(); }
engine::MeshRenderer* Card3D::Renderer() const { return m_meshRenderer.Get(); }
engine::Rigidbody* Card3D::BodyRigidbody() const { return m_bodyRigidbody.Get(); }

void Card3D::SetBlockForNewGame(int orderIndex, const std::shared_ptr<engine::Material>& blockMaterial,
                                const Cell& iPosition, const Difference& iDifference) {
    engine::GameObject* body = m_body.Get();
    gameObject()->SetTag(Card3DTags::ON_BOARD);
    if (body) body->SetTag(Card3DTags::ON_BOARD);

    transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    transform()->SetLocalScale(glm::vec3(1.0f));
    if (body) {
        // A block given back while its shrink still ran must not finish it on the new board.
        engine::Tweens::KillTweensOf(body->transform());
        body->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
        body->transform()->SetLocalScale(glm::vec3(1.0f));
        body->transform()->SetLocalPosition(BODY_OFFSET);
    }
    gameObject()->SetName("Card3D_" + std::to_string(orderIndex));

    ChangeColor(CardColorConstant::ORIGINAL_COLOR);
    SetMaterial(blockMaterial);
    m_strContent = blockMaterial ? blockMaterial->GetName() : std::string();

    if (engine::Rigidbody* rigidbody = m_bodyRigidbody.Get()) {
        rigidbody->SetUseGravity(false);
        rigidbody->SetIsKinematic(true);
    }
    Locate(iPosition, iDifference);
}

void Card3D::Locate(const Cell& iPosition, const Difference& iDifference) {
    m_iPosTiled = iPosition;
    for (int i = 0; i < 3; ++i) {
        const float middle = (static_cast<float>(iDifference[0][size_t(i)]) + static_cast<float>(iDifference[1][size_t(i)])) * 0.5f;
        m_startPosition[i] = m_SideLength * (static_cast<float>(iPosition[size_t(i)]) - middle) * 0.5f;
    }
    transform()->SetLocalPosition(m_startPosition);
}

void Card3D::SetMaterial(const std::shared_ptr<engine::Material>& material) {
    engine::MeshRenderer* renderer = m_meshRenderer.Get();
    if (!renderer || !material) return;
    // Drawn through a copy: the loaded picture material is shared by every block showing it.
    renderer->SetSharedMaterial(material);
    const std::shared_ptr<engine::Material>& own = renderer->material();
    own->SetFloat("_SpeuclarPower", 1.0f);
    own->SetFloat("_SpecularScale", 0.6f);
    own->SetFloat("_RimIntensity", 0.0f);
    originalMaterial = own;
}

void Card3D::ChangeColor(const std::string& name) {
    engine::MeshRenderer* renderer = m_meshRenderer.Get();
    if (name == CardColorConstant::ORIGINAL_COLOR) {
        if (renderer && originalMaterial) renderer->SetMaterial(originalMaterial);
        KillShakeAndResetRotation();
    } else if (name == CardColorConstant::CLICK_COLOR) {
        ShakeSelf();
        if (!renderer || !renderer->sharedMaterial()) return;
        auto copy = renderer->sharedMaterial()->Clone();
        copy->SetColor("_FresenlColor", CLICK_RIM);
        copy->SetFloat("_RimIntensity", 1.0f);
        copy->SetFloat("_RimPower", 1.0f);
        copy->SetFloat("_RimScale", 0.6f);
        renderer->SetMaterial(std::move(copy));
    } else if (name == CardColorConstant::TIP_COLOR) {
        // Tinted on a copy, so the normal look the block goes back to stays untinted.
        if (!renderer || !renderer->sharedMaterial()) return;
        auto copy = renderer->sharedMaterial()->Clone();
        copy->SetColor(TIP_TINT);
        renderer->SetMaterial(std::move(copy));
    } else if (name == CardColorConstant::LOOP_COLOR) {
        LoopColor();
    }
}

void Card3D::LoopColor() {
    engine::MeshRenderer* renderer = m_meshRenderer.Get();
    if (!renderer || !renderer->sharedMaterial()) return;
    std::weak_ptr<engine::Material> weak = renderer->material();
    auto get = [weak] {
        auto m = weak.lock();
        return m ? m->color() : glm::vec4(1.0f);
    };
    auto set = [weak](glm::vec4 c) {
        if (auto m = weak.lock()) m->SetColor(c);
    };
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Color(get, set, LOOP_TINT, LOOP_COLOR_SECONDS))
        .Append(engine::Tweens::Color(get, set, glm::vec4(1.0f), LOOP_COLOR_SECONDS))
        .SetLoops(-1)
        .SetTarget(transform(), transform()->AliveToken());
}

void Card3D::SetElimination() {
    ChangeColor(CardColorConstant::ORIGINAL_COLOR);
    engine::GameObject* body = m_body.Get();
    if (body) {
        engine::Ref<engine::Rigidbody> rigidbody = m_bodyRigidbody;
        engine::Tweens::Scale(body->transform(), ELIMINATED_BODY_SCALE, DynamicData::Ins().fScaleTime)
            .OnComplete([rigidbody] {
                if (engine::Rigidbody* r = rigidbody.Get()) {
                    r->SetIsKinematic(false);
                    r->SetUseGravity(true);
                }
            });
        body->SetTag(Card3DTags::ELIMINATED);
    }
    gameObject()->SetParent(DynamicData::Ins().destroyArea.Get(), true);
}

void Card3D::RearrangeMovement(float x, float y, float z, bool ifLast) {
    m_moveTween = engine::Tweens::LocalMove(transform(), {x, y, z}, SHUFFLE_SECONDS);
    if (ifLast) m_moveTween.OnComplete([] { DynamicData::Ins().bIsRearranging = false; });
}

void Card3D::ShakeSelf() {
    engine::Tweens::ShakeRotation(transform(), 0.2f, 3.0f, 3, 3.0f, false).SetLoops(-1);
}

void Card3D::ShakeRefused() {
    engine::Tweens::ShakeRotation(transform(), REFUSED_SHAKE_SECONDS, glm::vec3(0.0f, 0.0f, 14.0f), 18, 0.0f, true);
}

void Card3D::KillShakeAndResetRotation() {
    if (m_moveTween.IsActive()) m_moveTween.Complete();
    m_moveTween = {};
    engine::Tweens::KillTweensOf(transform());
    transform()->SetLocalEulerAngles(glm::vec3(0.0f));
}

void Card3D::FadeTo(float alpha) {
    engine::MeshRenderer* renderer = m_meshRenderer.Get();
    if (!renderer || !renderer->sharedMaterial()) return;
    std::weak_ptr<engine::Material> weak = renderer->sharedMaterial();
    engine::Tweens::Fade(
        [weak] {
            auto m = weak.lock();
            return m ? m->color() : glm::vec4(1.0f);
        },
        [weak](glm::vec4 c) {
            if (auto m = weak.lock()) m->SetColor(c);
        },
        alpha, FADE_SECONDS)
        .SetTarget(transform(), transform()->AliveToken());
}

void Card3D::DimMaterial() { FadeTo(0.25f); }
void Card3D::RestoreMaterialColor() { FadeTo(1.0f); }

void Card3D::DrawMapping(const std::shared_ptr<engine::Sprite>& sprite) {
    for (int i = 0; i < FACE_COUNT; ++i) {
        engine::GameObject* face = gameObject()->FindInDescendants("Mapping_" + std::to_string(i));
        if (auto* renderer = face ? face->GetComponent<engine::SpriteRenderer>() : nullptr) renderer->SetSprite(sprite);
    }
}

void Card3D::MappingAlpha(float fAlpaha) {
    for (int i = 0; i < FACE_COUNT; ++i) {
        engine::GameObject* face = gameObject()->FindInDescendants("Mapping_" + std::to_string(i));
        if (auto* renderer = face ? face->GetComponent<engine::SpriteRenderer>() : nullptr)
            renderer->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, fAlpaha / 255.0f));
    }
}

}  // namespace game
