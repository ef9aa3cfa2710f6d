/*
 * Checks a camera's conversions between world, viewport and screen space, its picking rays and
 * matrices, and how cameras are chosen, ordered and loaded from JSON. The table-driven tests set
 * the global screen size, build a camera on a new object, compare results within a tolerance and
 * destroy the object again. Fixed pixel positions settle orientation and field of view; round
 * trips, rays and matrices are then held against one another. The screen size is shared state, so
 * it has to be set before pixel results are read, and it is put back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure shows which coordinate is off. The tolerance is absolute;
// callers checking distant points have to widen it themselves.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The rect holds x, y, width and height as fractions of the screen, from the bottom-left: {0.5, 0,
// 0.5, 1} is the right half. Euler angles are in degrees.
struct PoseCase {
    const char* name;
    int width, height;
    bool orthographic;
    glm::vec4 rect;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

// Entries are filled by position, so they must follow the field order of PoseCase. The uneven
// scale {3, 0.5, 2} would show up if scale leaked into the mapping.
const PoseCase kPoses[] = {
    {"portrait perspective", 540, 960, false, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {1, 1, 1}},
    {"landscape perspective, tilted and turned", 1280, 720, false, {0, 0, 1, 1}, {3, 8, -12}, {25, -30, 10}, {1, 1, 1}},
    {"right half of a wide screen", 800, 400, false, {0.5f, 0, 0.5f, 1}, {0, 2, 5}, {0, 180, 0}, {1, 1, 1}},
    {"scaled camera object", 540, 960, false, {0, 0, 1, 1}, {1, 1, -4}, {10, 20, 0}, {3, 0.5f, 2}},
    {"portrait orthographic", 540, 960, true, {0, 0, 1, 1}, {0, 0, -10}, {0, 0, 0}, {1, 1, 1}},
    {"wide orthographic, rolled, in a corner", 1000, 300, true, {0.1f, 0.2f, 0.4f, 0.5f}, {-2, 3, 1}, {40, 70, 15}, {1, 1, 1}},
};

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static and outlives the fixture, so a size set by one case would
    // otherwise carry over into the next test.
    void TearDown() override { Screen::Set(540, 960); }

    Camera* MakeCamera(const std::string& name = "Camera") {
        return GameObject::Create(name)->AddComponent<Camera>();
    }

    // A camera posed as the case says, on a screen of the case's size.
    Camera* PlaceCamera(const PoseCase& c, float orthographicSize) {
        // Placing another camera changes the screen for the earlier ones too, so finish checking
        // one pose before placing the next.
        Screen::Set(c.width, c.height);
        Camera* cam = MakeCamera(c.name);
        cam->SetOrthographic(c.orthographic);
        cam->SetOrthographicSize(orthographicSize);
        cam->SetRect(c.rect);
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        cam->transform()->SetLocalScale(c.scale);
        return cam;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own engine; the first
    // test depends on this when it expects no main camera at the start.
    Engine engine;
};

}  // namespace

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);

    Camera* tagged = MakeCamera("Tagged");
    tagged->gameObject()->SetTag("MainCamera");
    // The tag is read when asked, not when the camera was enabled.
    EXPECT_EQ(Camera::main(), tagged);

    // A disabled camera loses its claim even with the tag, and the choice falls back to the
    // earliest enabled one.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // Here the component stays enabled and only its object is switched off, which must rule the
    // camera out just the same.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    Destroy(second->gameObject());
    // The step lets the requested destruction take effect. Two cameras still exist afterwards, one
    // disabled and one on an inactive object, so neither may be returned.
    engine.Step(0.016f);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
    Camera* overlay = MakeCamera("Overlay");
    overlay->SetDepth(5);
    Camera* back = MakeCamera("Back");
    back->SetDepth(-1);
    // Keeps its default depth, which must lie between -1 and 5 for the expected order to hold.
    Camera* scene = MakeCamera("Scene");
    Camera* hidden = MakeCamera("Hidden");
    // With depth -10 this camera would sort first, so its absence from the list shows that
    // disabled cameras are left out.
    hidden->SetDepth(-10);
    hidden->SetEnabled(false);
    const std::vector<Camera*> expected = {back, scene, overlay};
    EXPECT_EQ(Camera::allCameras(), expected);
}

// Known points on screen: these pin the orientation (x to the right, y up from the bottom-left)
// and the field of view, which round trips alone cannot.
TEST_F(CameraTest, WorldPointsLandWhereTheFrustumPutsThem) {
    // Half of a 60 degree vertical field of view. No case sets the field of view, so this also
    // pins the default: at distance 10 the view reaches 10 * 0.577 = 5.77 units above the axis.
    const float tan30 = std::tan(glm::radians(30.0f));
    struct Case {
        const char* name;
        int width, height;
        bool orthographic;
        glm::vec4 rect;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec3 world;
        // Pixels in x and y; z is the distance in front of the camera along its forward axis.
        glm::vec3 screen;
    };
    // Width over height, 0.5625. Half the view's width is half its height times the aspect; the
    // 960x540 case has the inverse aspect, hence the division by this value there.
    const float portrait = 540.0f / 960.0f;
    // In the orthographic cases, size 5 is half the view height and the 800x400 aspect of 2 makes
    // half the width 10, so world (10, 5) lands on pixel (800, 400). The right-half viewport is
    // 400x400 pixels with aspect 1, so x = 5.77 at distance 10 reaches its right edge at 800,
    // while y = 0 stays at 200.
    const Case cases[] = {
        {"straight ahead", 540, 960, false, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {270, 480, 10}},
        {"top edge", 540, 960, false, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 10 * tan30, 10}, {270, 960, 10}},
        {"bottom-left corner", 540, 960, false, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1},
         {-10 * tan30 * portrait, -10 * tan30, 10}, {0, 0, 10}},
        {"right edge of a wide screen", 960, 540, false, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1},
         {4 * tan30 / portrait, 0, 4}, {960, 270, 4}},
        {"turned round: world +x is on the left", 540, 960, false, {0, 0, 1, 1}, {0, 180, 0}, {1, 1, 1}, {10 * tan30 * portrait, 0, -10}, {0, 480, 10}},
        {"camera scale is ignored", 540, 960, false, {0, 0, 1, 1}, {0, 0, 0}, {3, 3, 3}, {0, 10 * tan30, 10}, {270, 960, 10}},
        {"orthographic top-right", 800, 400, true, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1}, {10, 5, 3}, {800, 400, 3}},
        {"orthographic ignores depth", 800, 400, true, {0, 0, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-10, -5, 70}, {0, 0, 70}},
        {"viewport in the right half", 800, 400, false, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {1, 1, 1}, {10 * tan30, 0, 10},
         {800, 200, 10}},
    };
    for (const Case& c : cases) {
        Screen::Set(c.width, c.height);
        // The camera is left at its default position, and the expected pixels hold only if that is
        // the origin.
        Camera* cam = MakeCamera(c.name);
        cam->SetOrthographic(c.orthographic);
        cam->SetOrthographicSize(5);
        cam->SetRect(c.rect);
        cam->transform()->SetLocalEulerAngles(c.euler);
        cam->transform()->SetLocalScale(c.scale);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f, c.name);
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    for (const PoseCase& c : kPoses) {
        Camera* cam = PlaceCamera(c, 4.0f);
        const glm::vec4 px = cam->pixelRect();
        // Two opposite corners, the centre and one lopsided point, since corners and centre alone
        // could hide an error that is symmetric about the middle. For the 1000x300 pose the rect
        // is (100, 60, 400, 150), so the last point is (180, 195).
        const glm::vec2 pixels[] = {{px.x, px.y},
                                    {px.x + px.z, px.y + px.w},
                                    {px.x + px.z * 0.5f, px.y + px.w * 0.5f},
                                    {px.x + px.z * 0.2f, px.y + px.w * 0.9f}};
        for (const glm::vec2& p : pixels) {
            const std::string what = std::string(c.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
            for (float depth : {cam->nearClipPlane(), 5.0f, 80.0f}) {
                const glm::vec3 world = cam->ScreenToWorldPoint({p, depth});
                // The tolerance grows with depth because float error does: 0.012 at depth 5 and
                // 0.162 at depth 80.
                ExpectNear(cam->WorldToScreenPoint(world), {p, depth}, 2e-3f * (1.0f + depth), what);
            }
            const Ray ray = cam->ScreenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << what;
            // The ray starts on the near plane and every point along it projects back to the pixel.
            ExpectNear(cam->WorldToScreenPoint(ray.origin), {p, cam->nearClipPlane()}, 2e-3f, what);
            // Only x and y are held to the pixel. Away from the centre of a perspective view the
            // distance along the ray is longer than the depth, so z is merely required to lie
            // beyond the near plane.
            for (float along : {1.0f, 30.0f}) {
                const glm::vec3 s = cam->WorldToScreenPoint(ray.GetPoint(along));
                EXPECT_NEAR(s.x, p.x, 0.02f) << what;
                EXPECT_NEAR(s.y, p.y, 0.02f) << what;
                EXPECT_GT(s.z, cam->nearClipPlane()) << what;
            }
            // Perspective rays fan out from the camera, so this equality can be asked of every
            // pixel only in orthographic mode.
            if (c.orthographic) ExpectNear(ray.direction, cam->transform()->forward(), 1e-5f, what + " (parallel rays)");
        }
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, TheRayThroughTheViewCentreIsTheForwardAxis) {
    for (const PoseCase& c : kPoses) {
        Camera* cam = PlaceCamera(c, 5.0f);
        const glm::vec4 px = cam->pixelRect();
        const Ray ray = cam->ScreenPointToRay({px.x + px.z * 0.5f, px.y + px.w * 0.5f});
        const Transform* t = cam->transform();
        ExpectNear(ray.direction, t->forward(), 1e-5f, c.name);
        // The ray starts on the near plane, not at the camera's position. In the scaled pose this
        // also shows that the near distance is not multiplied by the object's scale.
        ExpectNear(ray.origin, t->position() + t->forward() * cam->nearClipPlane(), 1e-4f, c.name);
        Destroy(cam->gameObject());
    }
}

// What the renderer draws with must agree with what picking computes.
TEST_F(CameraTest, MatricesAgreeWithTheViewportMapping) {
    for (const PoseCase& c : kPoses) {
        Camera* cam = PlaceCamera(c, 4.0f);
        const Transform* t = cam->transform();

        const glm::mat4 view = cam->ViewMatrix();
        // View space looks down negative z, so a point one unit ahead becomes (0, 0, -1). The w of
        // 1 applies the translation as well, and the unit lengths expected for the scaled pose
        // mean that scale stays out of the view matrix.
        ExpectNear(glm::vec3(view * glm::vec4(t->position() + t->forward(), 1)), {0, 0, -1}, 1e-4f,
                   std::string(c.name) + " forward");
        ExpectNear(glm::vec3(view * glm::vec4(t->position() + t->up(), 1)), {0, 1, 0}, 1e-4f,
                   std::string(c.name) + " up");
        ExpectNear(glm::vec3(view * glm::vec4(t->position() + t->right(), 1)), {1, 0, 0}, 1e-4f,
                   std::string(c.name) + " right");

        const glm::mat4 vp = cam->ViewProjectionMatrix();
        const glm::vec3 viewportPoints[] = {{0.5f, 0.5f, 10}, {0, 1, 3}, {0.8f, 0.1f, 40}};
        for (const glm::vec3& v : viewportPoints) {
            const glm::vec4 clip = vp * glm::vec4(cam->ViewportToWorldPoint(v), 1);
            // The perspective divide. For an orthographic projection w is 1, so the same line
            // serves both modes.
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            // Normalised coordinates run from -1 to 1 and viewport coordinates from 0 to 1: a
            // viewport x of 0.8 corresponds to 0.6 after the divide.
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f) << c.name;
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f) << c.name;
        }
        // Depth runs from -1 on the near plane to 1 on the far plane.
        const glm::vec4 nearClip = vp * glm::vec4(cam->ViewportToWorldPoint({0.3f, 0.6f, cam->nearClipPlane()}), 1);
        // An off-centre point is used because depth is measured along the forward axis, so the
        // whole plane must give the same value, not just its middle.
        const glm::vec4 farClip = vp * glm::vec4(cam->ViewportToWorldPoint({0.3f, 0.6f, cam->farClipPlane()}), 1);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-3f) << c.name;
        EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f) << c.name;
        Destroy(cam->gameObject());
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Camera* cam = MakeCamera();
    // Unrotated, the camera looks towards +z. From z = 5 the origin is behind it, and a point at z
    // = 12 is 7 units ahead.
    cam->transform()->SetPosition({0, 0, 5});
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 0}).z, 0.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 12}).z, 7.0f, 1e-5f);
}

TEST_F(CameraTest, ReadsItsFieldsFromTemplateData) {
    const PropertyReader::Json block = PropertyReader::Json::parse(R"({
        "orthographic": true, "fieldOfView": 45, "orthographicSize": 7.5,
        "nearClipPlane": 0.1, "farClipPlane": 200, "backgroundColor": "#FF000080",
        "clearFlags": "Depth", "depth": 3, "rect": [0.25, -0.5, 1, 1]
    })");
    Camera* cam = MakeCamera();
    cam->Deserialize(PropertyReader(block, "Main Camera", nullptr));
    EXPECT_TRUE(cam->orthographic());
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 200);
    EXPECT_FLOAT_EQ(cam->backgroundColor().r, 1.0f);
    // The alpha byte is hexadecimal 80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(cam->backgroundColor().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(cam->clearFlags(), Camera::CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(cam->depth(), 3);
    // The rect is cut to the screen: only the upper-right part of what was asked for is on it.
    const glm::vec4 rect = cam->rect();
    // The requested rect spans x from 0.25 to 1.25 and y from -0.5 to 0.5. Cutting both to 0..1
    // leaves a width of 0.75 and a height of 0.5, starting at y = 0.
    EXPECT_FLOAT_EQ(rect.x, 0.25f);
    EXPECT_FLOAT_EQ(rect.y, 0.0f);
    EXPECT_FLOAT_EQ(rect.z, 0.75f);
    EXPECT_FLOAT_EQ(rect.w, 0.5f);

    ScopedLogCapture log;
    // An unknown name must leave the flag read earlier in place and be quoted in the warning, so a
    // typo in the data can be traced.
    const PropertyReader::Json bad = PropertyReader::Json::parse(R"({"clearFlags": "Skybox"})");
    cam->Deserialize(PropertyReader(bad, "Main Camera", nullptr));
    EXPECT_EQ(cam->clearFlags(), Camera::CameraClearFlags::Depth);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Skybox"));
}
