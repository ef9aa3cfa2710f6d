/*
 * Loads templates from the fixtures directory, instantiates them into a live scene and checks the
 * objects that result, including nested includes, overrides and references between components.
 * Make runs the path from Resources::Load to Instantiate, and the probe component appends each
 * callback to one shared event list, which SetUp clears. Problems in a template are observed
 * through the log, so a ScopedLogCapture has to exist before the load that should report them.
 */
#include "engine/res/Template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

const std::string FIXTURES = std::string(CUBEPAIRS_TEST_DIR) + "/engine/fixtures";

// Global because the probes are created by the loader and have no link to the test. It outlives
// each test's objects, hence the clearing in SetUp.
std::vector<std::string> g_events;

// Records what the loader does to it, and when.
class TemplateProbe : public Component {
public:
    std::string id;
    // Typed as Object because a reference may name a game object or a component: in the panel,
    // target is the former and other the latter.
    Object* target = nullptr;
    Object* other = nullptr;
    Object* self = nullptr;
    Object* missing = nullptr;
    // Sampled inside Awake, since looking at target after loading would say nothing about the
    // order.
    bool targetKnownAtAwake = false;

    std::string TypeName() const override { return "TemplateProbe"; }
    void Deserialize(const PropertyReader& reader) override {
        id = reader.GetString("id");
        // The pointers are stored at once, so what they name must already exist. The panel's block
        // is read first and still finds Body/Start and a component under Body/Quit, so the tree is
        // built before any block is read.
        target = reader.GetReference("target");
        other = reader.GetReference("other");
        self = reader.GetReference("self");
        missing = reader.GetReference("missing");
        // Logged after id is read, because the event is labelled with it.
        g_events.push_back(id + ".Deserialize");
    }

protected:
    void Awake() override {
        targetKnownAtAwake = target != nullptr;
        g_events.push_back(id + ".Awake");
    }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
};

// Constructed at namespace scope, so the type name is registered before a test asks the loader for
// it.
const ComponentRegistration<TemplateProbe> kProbe("TemplateProbe");

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // Paths such as "Prefabs/Panel" are resolved below this root, so it has to be set before
        // the first Make.
        store.SetRoot(FIXTURES);
    }
    // Returns null when the load fails, so tests assert on the result before using it. Without a
    // parent the instance becomes a root object.
    GameObject* Make(const std::string& path, GameObject* parent = nullptr) {
        auto source = store.Load<Template>(path);
        return source ? source->Instantiate(parent) : nullptr;
    }
    // Null for a null object as well as for one without a probe.
    static TemplateProbe* ProbeOf(GameObject* o) { return o ? o->GetComponent<TemplateProbe>() : nullptr; }

    Engine engine;
    // Initialised from engine, so it must stay declared after it.
    Resources& store = engine.GetService<Resources>();
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(TemplateTest, BuildsTheTreeWithIncludesAndOverrides) {
    GameObject* panel = Make("Prefabs/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetName(), "Panel(Clone)");
    EXPECT_EQ(panel->tag(), "UI");
    EXPECT_EQ(panel->parent(), nullptr);

    GameObject* body = panel->FindChild("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->transform()->localPosition(), glm::vec3(0, 10, 0));
    EXPECT_NEAR(body->transform()->localEulerAngles().y, 90.0f, 1e-3);

    // Each include is the button template's root, renamed; an override replaces only what it names.
    GameObject* start = panel->FindChild("Body/Start");
    GameObject* quit = panel->FindChild("Body/Quit");
    ASSERT_TRUE(start && quit);
    EXPECT_EQ(start->transform()->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(start->transform()->localScale(), glm::vec3(2));
    // Quit's override gives no position, so the button's own (1, 2, 0) remains, whereas Start's
    // replaces it with (5, 0, 0).
    EXPECT_EQ(quit->transform()->localPosition(), glm::vec3(1, 2, 0));
    EXPECT_TRUE(start->activeSelf());
    EXPECT_FALSE(quit->activeSelf());
    ASSERT_TRUE(quit->FindChild("Label"));
    // An include adds one object, with no wrapper around the button's root.
    EXPECT_EQ(body->childCount(), 2);

    EXPECT_FALSE(panel->FindChild("Hidden")->activeSelf());
    // Hidden has its object's flag off; Muted has an active object with a disabled component.
    EXPECT_FALSE(ProbeOf(panel->FindChild("Muted"))->enabled());
}

TEST_F(TemplateTest, ResolvesReferencesAgainstEachTemplatesRoot) {
    ScopedLogCapture log;
    GameObject* panel = Make("Prefabs/Panel");
    ASSERT_TRUE(panel);
    TemplateProbe* p = ProbeOf(panel);
    EXPECT_EQ(p->target, panel->FindChild("Body/Start"));
    EXPECT_EQ(p->other, ProbeOf(panel->FindChild("Body/Quit/Label"))) << "\":Type\" names a component";
    EXPECT_EQ(p->self, panel);
    EXPECT_EQ(p->missing, nullptr);
    // The line says where: the file, the object's path and the component's type.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Prefabs/Panel: Panel(Clone) (TemplateProbe): reference \"missing\" "
                                                "names nothing: Body/Nope"));

    // Inside an include, "Label" is relative to the button, wherever the button sits.
    for (const char* button : {"Body/Start", "Body/Quit"})
        EXPECT_EQ(ProbeOf(panel->FindChild(button))->target, ProbeOf(panel->FindChild(std::string(button) + "/Label")))
            << button;
}

TEST_F(TemplateTest, ComponentsReadTheirBlocksBeforeAnythingWakes) {
    GameObject* panel = Make("Prefabs/Panel");
    ASSERT_TRUE(panel);
    // Seven blocks are read, as button and label occur once for Start and once for Quit. Quit is
    // inactive, so its pair never wakes, nor does hidden, which leaves four Awakes. Each OnEnable
    // directly follows its own Awake, before any child wakes.
    const Events expected = {"panel.Deserialize", "button.Deserialize", "label.Deserialize", "button.Deserialize",
                             "label.Deserialize", "hidden.Deserialize", "muted.Deserialize",
                             // Parents wake before children; an inactive subtree and a disabled component stay asleep
                             // (the disabled one still wakes, it just is not enabled).
                             "panel.Awake", "panel.OnEnable", "button.Awake", "button.OnEnable", "label.Awake",
                             "label.OnEnable", "muted.Awake"};
    EXPECT_EQ(g_events, expected);
    EXPECT_TRUE(ProbeOf(panel)->targetKnownAtAwake);
}

TEST_F(TemplateTest, EachInstantiationIsAFreshCopyUnderItsParent) {
    GameObject* canvas = GameObject::Create("Canvas");
    // The offset tells local from world positions: a local x of 1 has to come out as 101 in the
    // world.
    canvas->transform()->SetLocalPosition({100, 0, 0});
    GameObject* a = Make("Prefabs/Common/Button", canvas);
    GameObject* b = Make("Prefabs/Common/Button", canvas);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(canvas->childCount(), 2);
    EXPECT_EQ(a->parent(), canvas);
    EXPECT_EQ(a->transform()->localPosition(), glm::vec3(1, 2, 0)) << "template values are local to the parent";
    EXPECT_EQ(a->transform()->position(), glm::vec3(101, 2, 0));
    EXPECT_EQ(ProbeOf(a)->target, ProbeOf(a->FindChild("Label")));
    EXPECT_EQ(ProbeOf(b)->target, ProbeOf(b->FindChild("Label"))) << "references point into their own copy";
}

TEST_F(TemplateTest, NestedIncludesLetTheOutermostOverrideWin) {
    GameObject* outer = Make("Prefabs/Outer");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->GetName(), "Outermost(Clone)");
    // Overrides merge field by field, so an outer one does not discard what an inner one set.
    EXPECT_FALSE(outer->activeSelf()) << "Wrapper's override still holds where Outer says nothing";
    EXPECT_EQ(outer->transform()->localPosition(), glm::vec3(9, 9, 9));
    EXPECT_EQ(outer->transform()->localScale(), glm::vec3(3));
    EXPECT_TRUE(outer->FindChild("Label"));
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "button.Awake"), 0) << "an inactive root wakes nothing";
}

TEST_F(TemplateTest, BadIncludesAndUnknownTypesLeaveTheRestLoaded) {
    struct Case {
        const char* path;
        LogLevel level;
        std::string fragment;
        const char* kept;  // a child that still loads ("" for the root's own component)
    };
    // Each fault is contained: the load still yields a root and the valid parts beside the fault.
    // Cycles and refused paths are logged as errors, a missing include or an unknown type as a
    // warning.
    const Case cases[] = {
        {"Prefabs/CycleA", LogLevel::Error, "include cycle Prefabs/CycleA -> Prefabs/CycleB -> Prefabs/CycleA",
         "KeptA"},
        {"Prefabs/MissingInclude", LogLevel::Warning, "included template \"Prefabs/NotThere\" is missing", "Kept"},
        {"Prefabs/Escape", LogLevel::Error, "refusing path \"../resources_test\"", "Kept"},
        {"Prefabs/Unknown", LogLevel::Warning, "Prefabs/Unknown: unknown component type \"NoSuchComponent\"", ""},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message from an earlier one cannot satisfy this
        // check.
        ScopedLogCapture log;
        GameObject* root = Make(c.path);
        ASSERT_TRUE(root) << c.path;
        EXPECT_TRUE(log.Contains(c.level, c.fragment)) << c.path;
        if (*c.kept)
            EXPECT_TRUE(root->FindChild(c.kept)) << c.path;
        else
            EXPECT_EQ(ProbeOf(root)->id, "kept") << c.path;
    }
    // The instances made in the loop are still in the scene. A includes B and B includes A again,
    // so B is built with KeptB as its one child and only the second A is dropped.
    GameObject* cycle = GameObject::Find("A(Clone)");
    ASSERT_TRUE(cycle);
    EXPECT_TRUE(cycle->FindChild("B/KeptB")) << "the include chain stops only where it would repeat";
    EXPECT_EQ(cycle->FindChild("B")->childCount(), 1);
}

TEST_F(TemplateTest, UnreadableFilesLoadAsNull) {
    for (const char* path : {"Prefabs/Broken", "Prefabs/NotABlock"}) {
        ScopedLogCapture log;
        // Here the whole load gives null, unlike the faults above, which cost only a part. The log
        // names the path.
        EXPECT_FALSE(store.Load<Template>(path)) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
    ScopedLogCapture log;
    // Two misplaced keys in one source: a misspelt key on a child, and a property put beside
    // "type" instead of inside "properties".
    auto typo = Template::Parse(
        "inline", R"({"name": "X", "children": [{"nmae": "Y"}], "components": [{"type": "T", "id": 1}]})");
    ASSERT_TRUE(typo) << "a mistyped key is reported, not fatal";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown key \"nmae\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown key \"id\" (properties go in \"properties\")"));
}
