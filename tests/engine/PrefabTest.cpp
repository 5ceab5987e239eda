/*
 * Exercises object templates written as JSON, from parsing to the objects built from them. Parsing
 * turns the text into a reusable template or, when it fails, into null, an error line and a logged
 * error; instantiating it builds a fresh tree in a world, sets the fields through the registered
 * component types and only then wakes the components. For that reason the fixture registers the
 * component types before each test. Later tests place one template in another through a resolver
 * that supplies texts by name, and turn a scene's children into top-level objects.
 */
#include "engine/Prefab.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Templates give the number, so "mood": 2 must arrive as Sleepy.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 2 };

// A component with one field of every kind; Awake records what it saw.
class PrefabProbe final : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.f;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    std::vector<std::string> names;
    std::vector<float> weights;
    // Turns null when the object is destroyed, unlike the plain pointers in targets, which hold
    // only while the instance lives.
    ObjectRef<GameObject> target;
    std::vector<GameObject*> targets;
    Mood mood = Mood::Calm;

    // What Awake found, kept apart from the fields because those can change later. awakeSpeed
    // starts at -1, a value no template here sets, so a missing Awake is not mistaken for a speed
    // of 0.
    bool awakeSawTarget = false;
    float awakeSpeed = -1.f;
    int awakeCalls = 0;

    void Awake() override {
        ++awakeCalls;
        awakeSawTarget = static_cast<bool>(target);
        awakeSpeed = speed;
    }
};

// Ties each JSON key to a setter, used when a template is built, and a getter that reads the value
// back. The order of the calls is the order in which fields are applied. It runs before every test
// of the fixture; from the second time on the registry refuses the type and keeps the first, which
// does no harm.
void RegisterProbe() {
    ComponentRegistry::Register(
        ComponentTypeBuilder<PrefabProbe>("PrefabProbe")
            .Bool(
                "flag", [](PrefabProbe& p, bool v) { p.flag = v; },
                [](const PrefabProbe& p) { return p.flag; })
            .Int(
                "count", [](PrefabProbe& p, int v) { p.count = v; },
                [](const PrefabProbe& p) { return p.count; })
            .Float(
                "speed", [](PrefabProbe& p, float v) { p.speed = v; },
                [](const PrefabProbe& p) { return p.speed; })
            .String(
                "label", [](PrefabProbe& p, const std::string& v) { p.label = v; },
                [](const PrefabProbe& p) { return p.label; })
            .Vector2(
                "size", [](PrefabProbe& p, Vec2 v) { p.size = v; },
                [](const PrefabProbe& p) { return p.size; })
            .Vector3(
                "offset", [](PrefabProbe& p, Vec3 v) { p.offset = v; },
                [](const PrefabProbe& p) { return p.offset; })
            .Colour(
                "tint", [](PrefabProbe& p, Color v) { p.tint = v; },
                [](const PrefabProbe& p) { return p.tint; })
            .StringList(
                "names", [](PrefabProbe& p, const std::vector<std::string>& v) { p.names = v; },
                [](const PrefabProbe& p) { return p.names; })
            .FloatList(
                "weights", [](PrefabProbe& p, const std::vector<float>& v) { p.weights = v; },
                [](const PrefabProbe& p) { return p.weights; })
            .Ref(
                "target", [](PrefabProbe& p, GameObject* go) { p.target = go; },
                [](const PrefabProbe& p) { return p.target.Get(); })
            .Enum(
                "mood", [](PrefabProbe& p, int v) { p.mood = static_cast<Mood>(v); },
                [](const PrefabProbe& p) { return static_cast<int>(p.mood); })
            .RefList(
                "targets", [](PrefabProbe& p, const std::vector<GameObject*>& v) { p.targets = v; },
                [](const PrefabProbe& p) { return p.targets; })
            .Build());
}

class PrefabTest : public ::testing::Test {
protected:
    // Types must be known before parsing, since an unknown type or field is a parse error. Logging
    // is quiet because many tests provoke errors; a LogCapture still counts them, and TearDown
    // turns the output back on.
    void SetUp() override {
        Log::SetQuiet(true);
        RegisterEngineComponents();
        RegisterProbe();
    }
    void TearDown() override { Log::SetQuiet(false); }

    // Reports a failed parse with its message but cannot stop the test, since it returns a value;
    // it is up to the caller to check for null before building from it.
    PrefabPtr MustParse(std::string_view name, std::string_view json) {
        std::string error;
        PrefabPtr p = PrefabTemplate::Parse(name, json, &error);
        EXPECT_NE(p, nullptr) << error;
        return p;
    }

    World world;
};

// The root has a plain transform while Info has a rectangle, so both kinds are covered in one
// tree. Spine starts inactive, and Race and Level give no keys but a name, which shows the
// defaults. "targets" is left out, having a test of its own.
constexpr const char* kProbeTemplate = R"({
  "name": "Hero",
  "layer": 3,
  "tag": "Player",
  "transform": {"position": [1, 2, 3], "euler": [0, 180, 0], "scale": [2, 2, 2]},
  "components": [{"type": "PrefabProbe", "fields": {
      "flag": true, "count": -7, "speed": 2.5, "label": "勇者", "size": [3, 4], "offset": [5, 6, 7],
      "tint": "#FF800040", "names": ["a", "b"], "weights": [0.5, 1, 2], "target": "Info/Level",
      "mood": 2}}],
  "children": [
    {"name": "Spine", "active": false},
    {"name": "Info", "rectTransform": {"position": [0, -40, 0], "size": [160, 48], "pivot": [0, 1],
                                       "anchorMin": [0, 0], "anchorMax": [1, 1]},
     "children": [{"name": "Race"}, {"name": "Level"}]}
  ]
})";

} // namespace

TEST_F(PrefabTest, EveryFieldKindIsSet) {
    PrefabPtr p = MustParse("Hero", kProbeTemplate);
    ASSERT_NE(p, nullptr);
    GameObject* go = p->Instantiate(world);
    ASSERT_NE(go, nullptr);
    auto* probe = go->GetComponent<PrefabProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "勇者");
    EXPECT_EQ(probe->size, (Vec2{3, 4}));
    EXPECT_EQ(probe->offset, (Vec3{5, 6, 7}));
    EXPECT_FLOAT_EQ(probe->tint.r, 1.f);
    // #FF800040 is red FF, green 80, blue 00, alpha 40: hexadecimal 80 is 128 and 40 is 64, each
    // divided by 255.
    EXPECT_NEAR(probe->tint.g, 128.f / 255.f, 1e-6f);
    EXPECT_FLOAT_EQ(probe->tint.b, 0.f);
    EXPECT_NEAR(probe->tint.a, 64.f / 255.f, 1e-6f);
    EXPECT_EQ(probe->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(probe->weights, (std::vector<float>{0.5f, 1.f, 2.f}));
    // The path "Info/Level" starts at the object that holds the component, here the root.
    EXPECT_EQ(probe->target.Get(), go->transform().Find("Info/Level")->gameObject());
    EXPECT_EQ(probe->mood, Mood::Sleepy);

    // The getters read back what the template set.
    const ComponentType* type = ComponentRegistry::TypeOf(*probe);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "PrefabProbe");
    // std::get throws if the value is of another type, so these lines check the kind of each field
    // as well as its content. The enumeration is read as its integer.
    EXPECT_EQ(std::get<int>(type->Field("count")->get(*probe)), -7);
    EXPECT_EQ(std::get<std::string>(type->Field("label")->get(*probe)), "勇者");
    EXPECT_EQ(std::get<GameObject*>(type->Field("target")->get(*probe)), probe->target.Get());
    EXPECT_EQ(std::get<int>(type->Field("mood")->get(*probe)), 2);
    // Not among the fields RegisterProbe lists; the builder adds it to the type.
    EXPECT_TRUE(std::get<bool>(type->Field("enabled")->get(*probe)));
}

TEST_F(PrefabTest, ObjectsAndTransformsAsAuthored) {
    PrefabPtr p = MustParse("Hero", kProbeTemplate);
    ASSERT_NE(p, nullptr);
    GameObject* parent = world.CreateObject("Parent");
    // A parent away from the origin tells local from world placement: the root has to keep (1, 2,
    // 3) and not shift by 100.
    parent->transform().SetLocalPosition({100, 0, 0});
    GameObject* go = p->Instantiate(world, &parent->transform());
    EXPECT_EQ(go->name(), "Hero");
    EXPECT_EQ(go->transform().parent(), &parent->transform());
    EXPECT_EQ(go->layer(), 3);
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_EQ(go->transform().localPosition(), (Vec3{1, 2, 3})) << "local placement kept under the parent";
    EXPECT_EQ(go->transform().localEulerAngles(), (Vec3{0, 180, 0}));
    EXPECT_EQ(go->transform().localScale(), (Vec3{2, 2, 2}));
    // The template gave "transform", so the object is no interface element.
    EXPECT_EQ(go->rectTransform(), nullptr);

    ASSERT_EQ(go->transform().childCount(), 2);
    GameObject* spine = go->transform().GetChild(0)->gameObject();
    GameObject* info = go->transform().GetChild(1)->gameObject();
    EXPECT_EQ(spine->name(), "Spine");
    EXPECT_FALSE(spine->activeSelf());
    EXPECT_TRUE(info->activeInHierarchy());
    // Spine names no tag and does not take over its parent's "Player".
    EXPECT_EQ(spine->tag(), "Untagged");
    RectTransform* r = info->rectTransform();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sizeDelta(), (Vec2{160, 48}));
    EXPECT_EQ(r->pivot(), (Vec2{0, 1}));
    EXPECT_EQ(r->anchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(r->anchorMax(), (Vec2{1, 1}));
    // The position is the local one, even with anchors stretched over the parent.
    EXPECT_EQ(r->localPosition(), (Vec3{0, -40, 0}));
    EXPECT_EQ(info->transform().GetChild(0)->gameObject()->name(), "Race");
    EXPECT_EQ(info->transform().GetChild(1)->gameObject()->name(), "Level");
}

TEST_F(PrefabTest, AwakeSeesFieldsAndReferences) {
    PrefabPtr p = MustParse("Hero", kProbeTemplate);
    ASSERT_NE(p, nullptr);
    auto* probe = p->Instantiate(world)->GetComponent<PrefabProbe>();
    EXPECT_EQ(probe->awakeCalls, 1);
    // Level lies deeper in the tree than the probe's object, so the whole tree must exist before
    // the first Awake.
    EXPECT_TRUE(probe->awakeSawTarget);
    EXPECT_FLOAT_EQ(probe->awakeSpeed, 2.5f);
}

TEST_F(PrefabTest, InactiveRootStaysInactiveAndAwakesLater) {
    PrefabPtr p = MustParse("Off", R"({"active": false, "components": [{"type": "PrefabProbe",
        "fields": {"speed": 1}}]})");
    ASSERT_NE(p, nullptr);
    GameObject* go = p->Instantiate(world);
    auto* probe = go->GetComponent<PrefabProbe>();
    EXPECT_FALSE(go->activeSelf());
    // The instance exists in full, its component included, but nothing has woken yet.
    EXPECT_EQ(probe->awakeCalls, 0);
    go->SetActive(true);
    // Activation wakes it within the call; no step is needed.
    EXPECT_EQ(probe->awakeCalls, 1);
}

TEST_F(PrefabTest, ReferencesToSelfNestedAndNone) {
    PrefabPtr p = MustParse("Refs", R"({
      "components": [{"type": "PrefabProbe", "fields": {"target": ""}}],
      "children": [
        {"name": "A", "components": [{"type": "PrefabProbe", "fields": {"target": "B/C"}}],
         "children": [{"name": "B", "children": [{"name": "C"}]}]},
        {"name": "D", "components": [{"type": "PrefabProbe", "fields": {"target": null}}]}
      ]})");
    ASSERT_NE(p, nullptr);
    GameObject* root = p->Instantiate(world);
    // An empty path names the object itself, null names none, and "B/C" is followed from A and not
    // from the root.
    EXPECT_EQ(root->GetComponent<PrefabProbe>()->target.Get(), root);
    GameObject* a = root->transform().Find("A")->gameObject();
    EXPECT_EQ(a->GetComponent<PrefabProbe>()->target.Get(), root->transform().Find("A/B/C")->gameObject());
    EXPECT_EQ(root->transform().Find("D")->gameObject()->GetComponent<PrefabProbe>()->target.Get(), nullptr);
}

TEST_F(PrefabTest, TwoInstancesAreIndependentTrees) {
    // The text is gone before the first instance: instantiation works from the parsed template.
    auto text = std::make_unique<std::string>(kProbeTemplate);
    PrefabPtr p = MustParse("Hero", *text);
    // From here a template that still pointed into the text would read freed memory.
    text.reset();
    ASSERT_NE(p, nullptr);
    GameObject* a = p->Instantiate(world);
    GameObject* b = p->Instantiate(world);
    ASSERT_NE(a, b);
    auto* pa = a->GetComponent<PrefabProbe>();
    auto* pb = b->GetComponent<PrefabProbe>();
    ASSERT_NE(pa, pb);
    EXPECT_EQ(pa->target.Get(), a->transform().Find("Info/Level")->gameObject());
    EXPECT_EQ(pb->target.Get(), b->transform().Find("Info/Level")->gameObject())
        << "each points into its own tree";

    // Changes a value, a placement and a name in the first instance; the checks on the second show
    // that nothing is shared through the template.
    pa->speed = 99.f;
    a->transform().SetLocalPosition({-1, -1, -1});
    a->transform().Find("Info/Race")->gameObject()->SetName("Changed");
    EXPECT_FLOAT_EQ(pb->speed, 2.5f);
    EXPECT_EQ(b->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NE(b->transform().Find("Info/Race"), nullptr);

    // The step is what really removes the first tree; only then could a reference shared with it
    // turn null.
    world.Destroy(a);
    world.Step();
    EXPECT_FALSE(pb->target.Get() == nullptr) << "destroying one instance leaves the other whole";
    EXPECT_NE(p->Instantiate(world), nullptr) << "the template still builds after an instance is gone";
}

TEST_F(PrefabTest, FieldsApplyInRegistrationOrder) {
    // "value" comes before the range in the document; it must still land inside the range.
    PrefabPtr p = MustParse("Bar", R"({"rectTransform": {}, "components": [{"type": "Slider",
        "fields": {"value": 7, "maxValue": 10, "minValue": 2, "wholeNumbers": true}}]})");
    ASSERT_NE(p, nullptr);
    // In document order 7 would meet the slider's default range of 0 to 1 and be cut down before
    // the range widened. The type registers the range ahead of the value, so the limits 2 and 10
    // are in place when 7 arrives.
    auto* s = p->Instantiate(world)->GetComponent<Slider>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->minValue(), 2.f);
    EXPECT_FLOAT_EQ(s->maxValue(), 10.f);
    EXPECT_FLOAT_EQ(s->value(), 7.f);
}

TEST_F(PrefabTest, EngineComponentReferencesAndLists) {
    PrefabPtr p = MustParse("List", R"({
      "rectTransform": {"size": [800, 600]},
      "components": [
        {"type": "ScrollRect", "fields": {"horizontal": false, "content": "Viewport/Content",
                                          "normalizedPosition": [0, 0.25]}},
        {"type": "Dropdown", "fields": {"options": ["一", "二", "三"], "value": 5, "captionText": "Label"}},
        {"type": "ToggleGroup"}
      ],
      "children": [
        {"name": "Viewport", "rectTransform": {}, "children": [
          {"name": "Content", "rectTransform": {}, "components": [{"type": "GridLayoutGroup", "fields": {
            "cellSize": [200, 240], "spacing": [10, 12], "paddingLeft": 5, "paddingTop": 7,
            "constraint": 1, "constraintCount": 4}}]}]},
        {"name": "Label", "rectTransform": {}, "components": [{"type": "Text"}]},
        {"name": "T1", "components": [{"type": "Toggle", "fields": {"isOn": true}}]}
      ]})");
    ASSERT_NE(p, nullptr);
    GameObject* go = p->Instantiate(world);
    auto* scroll = go->GetComponent<ScrollRect>();
    EXPECT_FALSE(scroll->horizontal());
    // Left out of the template, so it keeps the component's default.
    EXPECT_TRUE(scroll->vertical());
    EXPECT_EQ(scroll->content(), go->transform().Find("Viewport/Content")->gameObject());
    EXPECT_NE(scroll->contentRect(), nullptr);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);

    auto* dd = go->GetComponent<Dropdown>();
    // Three options give the indices 0 to 2, so 5 becomes 2 and the caption shows the third. The
    // caption reference names an object, and the Text on it is what the dropdown gets.
    EXPECT_EQ(dd->value(), 2) << "clamped to the options";
    ASSERT_NE(dd->captionText(), nullptr);
    EXPECT_EQ(dd->captionText()->text(), "三");

    auto* grid = go->transform().Find("Viewport/Content")->gameObject()->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->cellSize(), (Vec2{200, 240}));
    EXPECT_EQ(grid->spacing(), (Vec2{10, 12}));
    // Left, right, top, bottom: the template gives the first and the third, the others stay 0.
    EXPECT_EQ(grid->padding(), (RectOffset{5, 0, 7, 0}));
    EXPECT_EQ(grid->constraint(), GridConstraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount(), 4);
    EXPECT_TRUE(go->transform().Find("T1")->gameObject()->GetComponent<Toggle>()->isOn());
}

TEST_F(PrefabTest, ToggleGroupReferenceKeepsOneOn) {
    PrefabPtr p = MustParse("Tabs", R"({
      "components": [{"type": "ToggleGroup"}],
      "children": [
        {"name": "A", "components": [{"type": "Toggle", "fields": {"isOn": true}}]},
        {"name": "Holder", "children": [
          {"name": "B", "components": [{"type": "Toggle", "fields": {"isOn": true}}]}]}
      ]})");
    ASSERT_NE(p, nullptr);
    // References only reach down; a group above its toggles is wired by code.
    GameObject* go = p->Instantiate(world);
    auto* group = go->GetComponent<ToggleGroup>();
    auto* a = go->transform().Find("A")->gameObject()->GetComponent<Toggle>();
    auto* b = go->transform().Find("Holder/B")->gameObject()->GetComponent<Toggle>();
    // Both toggles come out of the template on, since no group links them yet. A joins first and
    // stays on; B joins while on and takes over, so the last one to join wins.
    a->SetGroup(group);
    b->SetGroup(group);
    EXPECT_FALSE(a->isOn()) << "joining with isOn switches the other member off";
    EXPECT_TRUE(b->isOn());

    PrefabPtr q = MustParse("Tabs2", R"({
      "children": [
        {"name": "Row", "components": [{"type": "ToggleGroup"},
           {"type": "Toggle", "fields": {"isOn": true, "group": ""}}]}]})");
    ASSERT_NE(q, nullptr);
    GameObject* row = q->Instantiate(world)->transform().Find("Row")->gameObject();
    // The empty path names Row itself, and the reference picks the ToggleGroup beside the Toggle.
    EXPECT_EQ(row->GetComponent<Toggle>()->group(), row->GetComponent<ToggleGroup>());
}

TEST_F(PrefabTest, ParseDropsTheExtensionAndLoadReadsFiles) {
    PrefabPtr p = MustParse("Slot_Item.prefab", R"({"name": "Whatever"})");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), "Slot_Item");
    EXPECT_EQ(p->Instantiate(world)->name(), "Slot_Item") << "the root carries the template's name";

    const auto dir = std::filesystem::temp_directory_path() / "zarn_prefab_test";
    std::filesystem::create_directories(dir);
    // The blank and "Variant" belong to the name; just the extension goes.
    const auto file = dir / "effect_x Variant.prefab";
    // The unnamed stream closes at the end of the statement, so the file is written out before
    // Load opens it.
    std::ofstream(file) << R"({"children": [{"name": "Spine"}]})";
    std::string error;
    PrefabPtr f = PrefabTemplate::Load(file, &error);
    ASSERT_NE(f, nullptr) << error;
    EXPECT_EQ(f->name(), "effect_x Variant");
    // The root and Spine: the template holds its objects in one flat list.
    EXPECT_EQ(f->Nodes().size(), 2u);

    LogCapture capture;
    EXPECT_EQ(PrefabTemplate::Load(dir / "Missing.prefab", &error), nullptr);
    EXPECT_EQ(error.rfind("Missing.prefab: cannot read ", 0), 0u) << error;
    // The failure goes to the log exactly once as well as to the caller.
    EXPECT_EQ(capture.Count(LogLevel::Error, "Missing.prefab"), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(PrefabTest, FactoryBuildsTheSharedTemplate) {
    PrefabPtr p = MustParse("Hero", kProbeTemplate);
    // The factory takes a world and a parent and builds from the shared template each time it is
    // called; a null parent makes a top-level object.
    auto factory = PrefabTemplate::AsFactory(p);
    GameObject* parent = world.CreateObject("Pool");
    GameObject* a = factory(world, &parent->transform());
    GameObject* b = factory(world, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);
    // Made from no template, the factory can still be called and builds nothing.
    EXPECT_EQ(PrefabTemplate::AsFactory(nullptr)(world, nullptr), nullptr);
}

// ---- malformed templates ----

struct BadCase {
    // Given without extension; the messages add .prefab to it.
    const char* name;
    const char* json;
    const char* message; // the whole error line
};

// Takes the fixture along for its SetUp: without the registered types the table's Image or Text
// would fail as unknown types before reaching the fault a row is about.
class PrefabMalformedTest : public PrefabTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PrefabMalformedTest, ReportsFilePathAndFieldAndYieldsNothing) {
    const BadCase& c = GetParam();
    const size_t before = world.ObjectCount();
    LogCapture capture;
    std::string error;
    PrefabPtr p = PrefabTemplate::Parse(c.name, c.json, &error);
    EXPECT_EQ(p, nullptr);
    // Compared whole, not by its start, so rewording a message means changing the table.
    EXPECT_EQ(error, c.message);
    // The log gets the same line as the caller, once.
    EXPECT_EQ(capture.Count(LogLevel::Error, c.message), 1);
    EXPECT_EQ(world.ObjectCount(), before) << "no object is made";
}

// A message is the file, the JSON Pointer of the fault (/ for the root) and the reason. The number
// rows differ in where they fail: 3000000000 is an integer but over the 32-bit limit,
// -9223372036854775809 lies one below the 64-bit range and is read as a floating-point number,
// 1e300 fits a double but not a float, and 1e400 is refused while reading the JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefabMalformedTest,
    ::testing::Values(
        BadCase{"Slot_Card",
                R"({"children": [{"name": "Frame"}, {"name": "Fill", "components": [
                    {"type": "Image", "fields": {"fillAmount": "full"}}]}]})",
                "Slot_Card.prefab: /children/1/components/0/fields/fillAmount: expected a number, found a "
                "string"},
        BadCase{"A", R"({"components": [{"type": "Imagee"}]})",
                "A.prefab: /components/0/type: unknown component type \"Imagee\""},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": {"fill": 1}}]})",
                "A.prefab: /components/0/fields/fill: unknown field \"fill\" of Image"},
        BadCase{"A", R"({"components": [{"type": "ScrollRect", "fields": {"content": "View/Content"}}],
                        "children": [{"name": "View"}]})",
                "A.prefab: /components/0/fields/content: reference path \"View/Content\" does not exist"},
        BadCase{"A", R"({"components": [{"type": "Dropdown", "fields": {"captionText": "Label"}}],
                        "children": [{"name": "Label"}]})",
                "A.prefab: /components/0/fields/captionText: reference \"Label\" has no Text component"},
        BadCase{"A", R"({"components": [{"type": "ScrollRect", "fields": {"content": 3}}]})",
                "A.prefab: /components/0/fields/content: expected a reference path (a string) or null, found "
                "an integer"},
        BadCase{"A", R"([1, 2])", "A.prefab: /: expected an object, found an array"},
        BadCase{"A", R"({"layer": 32})", "A.prefab: /layer: layer 32 is outside 0..31"},
        BadCase{"A", R"({"active": 1})", "A.prefab: /active: expected a boolean, found an integer"},
        BadCase{"A", R"({"transform": {"position": [1, 2]}})",
                "A.prefab: /transform/position: expected 3 numbers, found 2"},
        BadCase{"A", R"({"rectTransform": {"size": [1, "2"]}})",
                "A.prefab: /rectTransform/size/1: expected a number, found a string"},
        BadCase{"A", R"({"transform": {"size": [1, 2]}})",
                "A.prefab: /transform/size: unknown key \"size\" of a transform"},
        BadCase{"A", R"({"transform": {}, "rectTransform": {}})",
                "A.prefab: /rectTransform: an object has either \"transform\" or \"rectTransform\""},
        BadCase{"A", R"({"colour": "red"})", "A.prefab: /colour: unknown key \"colour\" of an object"},
        BadCase{"A", R"({"children": [{"active": true}]})",
                "A.prefab: /children/0/name: missing object name"},
        BadCase{"A", R"({"children": {"name": "x"}})",
                "A.prefab: /children: expected an array, found an object"},
        BadCase{"A", R"({"components": [{"fields": {}}]})",
                "A.prefab: /components/0/type: missing component type"},
        BadCase{"A", R"({"components": [{"type": "Text", "field": {}}]})",
                "A.prefab: /components/0/field: unknown key \"field\" of a component"},
        BadCase{"A", R"({"components": [{"type": "Text", "fields": {"fontSize": 12.5}}]})",
                "A.prefab: /components/0/fields/fontSize: expected an integer, found a number"},
        BadCase{"A", R"({"components": [{"type": "Text", "fields": {"fontSize": 3000000000}}]})",
                "A.prefab: /components/0/fields/fontSize: integer out of range"},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": {"color": "#12345"}}]})",
                "A.prefab: /components/0/fields/color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found "
                "\"#12345\""},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": {"color": [1, 0]}}]})",
                "A.prefab: /components/0/fields/color: expected 3 or 4 numbers, found 2"},
        BadCase{"A", R"({"components": [{"type": "Dropdown", "fields": {"options": ["a", 2]}}]})",
                "A.prefab: /components/0/fields/options/1: expected a string, found an integer"},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": {"fillAmount": 1e300}}]})",
                "A.prefab: /components/0/fields/fillAmount: number out of range"},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": {"fillAmount": 1e400}}]})",
                "A.prefab: /components/0/fields/fillAmount: number 1e400 is outside the range of a double"},
        BadCase{"A", R"({"components": [{"type": "Text", "fields": {"fontSize": 1e10}}]})",
                "A.prefab: /components/0/fields/fontSize: expected an integer, found a number"},
        BadCase{"A", R"({"components": [{"type": "Text", "fields": {"fontSize": -9223372036854775809}}]})",
                "A.prefab: /components/0/fields/fontSize: expected an integer, found a number"},
        BadCase{"A", R"({"components": [{"type": "Text", "fields": {"alignment": 9}}]})",
                "A.prefab: /components/0/fields/alignment: 9 is not a value of the enumeration (0..8)"},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": {"type": -1}}]})",
                "A.prefab: /components/0/fields/type: -1 is not a value of the enumeration (0..3)"},
        BadCase{"A", R"({"name": "A", "layer": 1, "name": "B"})",
                "A.prefab: /name: key \"name\" given twice"},
        BadCase{"A", R"({"children": [{"name": "B", "components": [
                    {"type": "Text", "fields": {"text": "a", "text": "b"}}]}]})",
                "A.prefab: /children/0/components/0/fields/text: key \"text\" given twice"},
        BadCase{"A", R"({"children": [{"name": "B"}, {"name": "C",)",
                "A.prefab: /children/1: not valid JSON: parse error at line 1, column 43: syntax error while "
                "parsing object key - unexpected end of input; expected string literal"},
        BadCase{"A", R"({"components": [{"type": "Image", "fields": []}]})",
                "A.prefab: /components/0/fields: expected an object, found an array"},
        BadCase{
            "A", R"({"children": [{"name": "B", "children": [{"name": "C", "components": [
                    {"type": "Text", "fields": {"te/xt": ""}}]}]}]})",
            "A.prefab: /children/0/children/0/components/0/fields/te~1xt: unknown field \"te/xt\" of Text"}));

TEST_F(PrefabTest, DeepTemplatesAreRefusedBeforeTheyCostStackOrMemory) {
    // {"name": "A", "children": [{"name": "n", "children": [... }]}]}
    auto nested = [](int levels) {
        // Left open on purpose; each round of the first loop opens one more array and object, the
        // second loop closes them and the return closes this one.
        std::string text = "{\"name\": \"A\"";
        for (int i = 0; i < levels; ++i) {
            text += ", \"children\": [{\"name\": \"n\"";
        }
        for (int i = 0; i < levels; ++i) {
            text += "}]";
        }
        return text + "}";
    };
    LogCapture capture;
    EXPECT_NE(PrefabTemplate::Parse("Deep", nested(60)), nullptr) << "well within the limit";
    // The root object is 1 level and each round adds an array and an object: 60 rounds make 121
    // levels, 64 make 129, just over the limit of 128.
    for (int levels : {64, 10000}) {
        std::string error;
        EXPECT_EQ(PrefabTemplate::Parse("Deep", nested(levels), &error), nullptr);
        // The path grows with the depth, so a failure prints its first 80 characters only.
        EXPECT_EQ(error.rfind("Deep.prefab: /children/0/children/0/", 0), 0u) << error.substr(0, 80);
        EXPECT_NE(error.find(": nested deeper than 128 levels"), std::string::npos) << error.substr(0, 80);
    }
    // One entry for each refused template, none for the one that passed.
    EXPECT_EQ(capture.Count(LogLevel::Error, "nested deeper than 128 levels"), 2);
}

TEST_F(PrefabTest, AByteOrderMarkInFrontIsAccepted) {
    std::string error;
    PrefabPtr p = PrefabTemplate::Parse("Bom", "\xEF\xBB\xBF{\"layer\": 5}", &error);
    ASSERT_NE(p, nullptr) << error;
    // Node 0 is the root; the parsed template can be inspected without building it.
    EXPECT_EQ(p->Nodes()[0].layer, 5);
}

TEST_F(PrefabTest, InvalidJsonIsReportedWithTheFile) {
    LogCapture capture;
    std::string error;
    // The text breaks off inside the root object, so the path is the bare root.
    EXPECT_EQ(PrefabTemplate::Parse("Broken", R"({"name": "x",)", &error), nullptr);
    EXPECT_EQ(error.rfind("Broken.prefab: /: not valid JSON: ", 0), 0u) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    EXPECT_EQ(capture.Count(LogLevel::Error, "Broken.prefab"), 1);
}

// ---- the registry ----

TEST_F(PrefabTest, RegistryKeepsFirstRegistrationAndEngineRegistrationIsIdempotent) {
    // SetUp has already registered the engine's types, so a second round must leave the list as it
    // is.
    const auto names = ComponentRegistry::Names();
    RegisterEngineComponents();
    EXPECT_EQ(ComponentRegistry::Names(), names);
    for (const char* n :
         {"Camera", "Canvas", "CanvasScaler", "CanvasGroup", "Image", "Text", "Button", "Toggle",
          "ToggleGroup", "Slider", "ScrollRect", "GridLayoutGroup", "Dropdown", "InputField"}) {
        EXPECT_NE(ComponentRegistry::Find(n), nullptr) << n;
    }
    const ComponentType* first = ComponentRegistry::Find("PrefabProbe");
    // The refused type has no probe fields; had it replaced the first, the count of 13 below would
    // fall.
    EXPECT_FALSE(ComponentRegistry::Register(ComponentTypeBuilder<PrefabProbe>("PrefabProbe").Build()));
    EXPECT_EQ(ComponentRegistry::Find("PrefabProbe"), first);
    EXPECT_EQ(first->fields.size(), 13u) << "enabled and the twelve probe fields";
    EXPECT_EQ(ComponentRegistry::Find("Nope"), nullptr);
}

// ---- the shipped package ----

// Every shipped template builds with the game's components: tests/boot/ShippedFiguresTest.cpp.

TEST_F(PrefabTest, ShippedAssetNamesAreUnique) {
    const std::filesystem::path raw = std::filesystem::path(ZARN_ASSET_DIR) / "AssetRaw";
    std::map<std::string, std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(raw)) {
        // Folders are skipped, so a folder may share its name with a file.
        if (!entry.is_regular_file()) {
            continue;
        }
        // The name without folder and last extension: Icon.png in one folder and Icon.json in
        // another both give Icon and clash.
        const std::string stem = entry.path().stem().string();
        // emplace leaves an existing entry alone, so on a clash it->second is the path found first
        // and the message can name both files.
        const auto [it, fresh] = seen.emplace(stem, entry.path().string());
        EXPECT_TRUE(fresh) << stem << ": " << it->second << " and " << entry.path();
    }
}

// ---- placed templates and scenes ----

namespace {

// Templates by name for the parses of one test; unknown names say so.
struct Library {
    // std::less<> lets find take the string_view directly, without building a string for the
    // lookup.
    std::map<std::string, std::string, std::less<>> texts;
    // The lambda holds a pointer to this library, so the library has to outlive the resolver.
    // Texts are looked up when a template is placed, so what is added after this call is still
    // found.
    TemplateResolver Resolver() {
        return PrefabTemplate::ResolverFrom(
            [this](std::string_view name, std::string* error) -> std::optional<std::string> {
                auto it = texts.find(name);
                if (it == texts.end()) {
                    *error = "no template of that name";
                    // An empty result means failure, and the reason goes into the parse error,
                    // after the name of the template.
                    return std::nullopt;
                }
                return it->second;
            });
    }
};

// The probe's "Ok" names a child of the panel itself, which shows whether two placed copies keep
// their references apart.
constexpr const char* kPanelTemplate = R"({
  "rectTransform": {"position": [0, 0, 0], "size": [1080, 1920]},
  "components": [{"type": "PrefabProbe", "fields": {"label": "panel", "target": "Ok"}}],
  "children": [{"name": "Title", "rectTransform": {"position": [0, 800, 0]}},
               {"name": "Ok", "rectTransform": {"position": [0, -700, 0], "size": [300, 120]}}]
})";

} // namespace

TEST_F(PrefabTest, PlacedTemplateTakesTheNodesOwnKeysOnTop) {
    Library lib;
    lib.texts["Panel"] = kPanelTemplate;
    std::string error;
    PrefabPtr root = PrefabTemplate::Parse("Root", R"({
      "rectTransform": {"size": [1080, 1920]},
      "children": [
        {"prefab": "Panel"},
        {"prefab": "Panel", "name": "Other", "active": false, "rectTransform": {"position": [0, 40, 0]},
         "components": [{"type": "Image"}], "children": [{"name": "Extra"}]}
      ]})",
                                           &error, lib.Resolver());
    ASSERT_NE(root, nullptr) << error;
    GameObject* go = root->Instantiate(world);
    ASSERT_EQ(go->transform().childCount(), 2);
    GameObject* plain = go->transform().GetChild(0)->gameObject();
    GameObject* other = go->transform().GetChild(1)->gameObject();
    EXPECT_EQ(plain->name(), "Panel") << "the template's name when the node gives none";
    EXPECT_EQ(other->name(), "Other");
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    // One number moves it; the rest of the root's placement stays the template's.
    EXPECT_EQ(other->rectTransform()->localPosition(), (Vec3{0, 40, 0}));
    EXPECT_EQ(other->rectTransform()->sizeDelta(), (Vec2{1080, 1920}));
    // The template's children come first, the node's own after them.
    ASSERT_EQ(other->transform().childCount(), 3);
    // Title and Ok are children 0 and 1, so the added one is at 2.
    EXPECT_EQ(other->transform().GetChild(2)->gameObject()->name(), "Extra");
    // The node's components join those of the template's root: the Image is here and so is the
    // probe, fetched below.
    EXPECT_NE(other->GetComponent<Image>(), nullptr);
    // References inside a placed template point into its own copy.
    auto* p0 = plain->GetComponent<PrefabProbe>();
    auto* p1 = other->GetComponent<PrefabProbe>();
    ASSERT_NE(p0, nullptr);
    ASSERT_NE(p1, nullptr);
    // Had the two copies shared one set of references, one of these two would point into the other
    // panel.
    EXPECT_EQ(p0->target.Get(), plain->transform().Find("Ok")->gameObject());
    EXPECT_EQ(p1->target.Get(), other->transform().Find("Ok")->gameObject());
}

TEST_F(PrefabTest, PlacingFailsWithAMessageThatNamesTheTemplate) {
    Library lib;
    // Places itself, so it would go on without end if the depth of placing were not limited.
    lib.texts["Self"] = R"({"children": [{"prefab": "Self"}]})";
    // Its root has a plain transform, which a node's "rectTransform" cannot be laid over.
    lib.texts["Plain"] = R"({"transform": {"position": [1, 2, 3]}})";
    struct Case {
        const char* json;
        bool withResolver;
        const char* message;
    };
    const Case cases[] = {
        {R"({"children": [{"prefab": "Panel"}]})", false,
         "Root.prefab: /children/0/prefab: cannot place the template \"Panel\": templates are not available "
         "here"},
        {R"({"children": [{"prefab": "Missing"}]})", true,
         "Root.prefab: /children/0/prefab: cannot place the template \"Missing\": no template of that name"},
        {R"({"children": [{"prefab": 7}]})", true,
         "Root.prefab: /children/0/prefab: expected a string, found"},
        {R"({"children": [{"prefab": "Plain", "rectTransform": {"size": [1, 1]}}]})", true,
         "Root.prefab: /children/0/rectTransform: the placed template's root is no interface element"},
        {R"({"children": [{"prefab": "Self"}]})", true, "nest more than 8 deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty resolver stands for a caller that offers no templates; the same text with a
        // resolver would get as far as the lookup.
        TemplateResolver resolver = c.withResolver ? lib.Resolver() : TemplateResolver{};
        EXPECT_EQ(PrefabTemplate::Parse("Root", c.json, &error, resolver), nullptr) << c.json;
        // Searched for and not compared, since some of the expected texts are just a part of the
        // message.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n" << error;
    }
}

TEST_F(PrefabTest, ReferencesStepUpWithDotDot) {
    PrefabPtr ok = MustParse("Root", R"({
      "children": [{"name": "Camera"},
                   {"name": "Canvas", "components": [{"type": "PrefabProbe", "fields": {"target": "../Camera"}}]}]})");
    ASSERT_NE(ok, nullptr);
    GameObject* go = ok->Instantiate(world);
    // From Canvas, .. is the root and Camera is then found among its children.
    EXPECT_EQ(go->transform().Find("Canvas")->gameObject()->GetComponent<PrefabProbe>()->target.Get(),
              go->transform().Find("Camera")->gameObject());
    // Above the template's root there is nothing to name.
    for (const char* bad : {R"({"components": [{"type": "PrefabProbe", "fields": {"target": ".."}}]})",
                            R"({"children": [{"name": "A", "components": [{"type": "PrefabProbe",
                                 "fields": {"target": "../../A"}}]}]})"}) {
        // The first path leaves the tree at once; the second steps from A to the root and then
        // above it. Both are refused at parsing, before any object is made.
        std::string error;
        EXPECT_EQ(PrefabTemplate::Parse("Bad", bad, &error), nullptr) << bad;
        EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    }
}

TEST_F(PrefabTest, SceneMakesItsChildrenTopLevelObjectsSwitchedOnInOrder) {
    Library lib;
    lib.texts["Panel"] = kPanelTemplate;
    std::string error;
    PrefabPtr scene = PrefabTemplate::ParseScene("GameScene", R"({
      "children": [
        {"name": "First", "components": [{"type": "PrefabProbe", "fields": {"label": "first", "target": "../Second"}}]},
        {"name": "Second", "components": [{"type": "PrefabProbe", "fields": {"label": "second"}}]},
        {"name": "Off", "active": false},
        {"name": "UI", "rectTransform": {}, "children": [{"prefab": "Panel"}]}
      ]})",
                                                 &error, lib.Resolver());
    ASSERT_NE(scene, nullptr) << error;
    // Counted beforehand so that the check is on the four new ones alone.
    const size_t before = world.Roots().size();
    std::vector<GameObject*> tops = scene->InstantiateScene(world);
    // One entry for each child of the scene, in document order, the inactive one included.
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_EQ(world.Roots().size(), before + 4) << "the scene's root is not an object";
    EXPECT_EQ(world.Find("First"), tops[0]);
    // The placed panel takes the template's name, so the path runs through "Panel" although the
    // scene gives none.
    EXPECT_EQ(world.Find("UI/Panel/Ok")->name(), "Ok");
    EXPECT_EQ(world.Find("GameScene"), nullptr);
    EXPECT_FALSE(tops[2]->activeSelf());
    // Every object of the scene exists when the first one wakes: references between top-level
    // objects are set before anything is switched on.
    auto* first = tops[0]->GetComponent<PrefabProbe>();
    // First comes before Second in the document, so this holds only if waking is put off until
    // both are built. The path "../Second" steps through the scene's root, although that root
    // never becomes an object.
    EXPECT_TRUE(first->awakeSawTarget);
    EXPECT_EQ(first->target.Get(), tops[1]);

    EXPECT_EQ(PrefabTemplate::ParseScene("Bad", R"({"components": [{"type": "Image"}]})", &error), nullptr);
    EXPECT_EQ(error, "Bad.scene: /components: the root stands for the scene and holds no components");
    // Here the name has the extension already; it must not appear twice in the message.
    EXPECT_EQ(PrefabTemplate::ParseScene("Bad.scene", R"({"children": 3})", &error), nullptr);
    EXPECT_EQ(error.rfind("Bad.scene: /children: ", 0), 0u) << error;
}

TEST_F(PrefabTest, ReferenceListsNameObjectsInOrder) {
    Library lib;
    lib.texts["Tab"] = R"({"rectTransform": {}, "children": [{"name": "Text", "rectTransform": {}}]})";
    std::string error;
    PrefabPtr p = PrefabTemplate::Parse("Tabs", R"({
      "components": [{"type": "PrefabProbe", "fields": {"targets": ["Tab1", null, "Tab0/Text", ""]}}],
      "children": [{"prefab": "Tab", "name": "Tab0"}, {"prefab": "Tab", "name": "Tab1"}]})",
                                        &error, lib.Resolver());
    ASSERT_NE(p, nullptr) << error;
    GameObject* go = p->Instantiate(world);
    const auto& t = go->GetComponent<PrefabProbe>()->targets;
    // The null keeps its place in the list, so positions match the template: Tab1, none, a child
    // inside the placed Tab0, and the probe's own object.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], go->transform().Find("Tab1")->gameObject());
    EXPECT_EQ(t[1], nullptr);
    EXPECT_EQ(t[2], go->transform().Find("Tab0/Text")->gameObject());
    EXPECT_EQ(t[3], go);
    for (const char* bad :
         {R"({"components": [{"type": "PrefabProbe", "fields": {"targets": "A"}}]})",
          R"({"components": [{"type": "PrefabProbe", "fields": {"targets": [3]}}]})",
          R"({"components": [{"type": "PrefabProbe", "fields": {"targets": ["Nope"]}}]})"}) {
        // In turn a string in place of the list, a number in the list and a path that leads
        // nowhere; each is refused with the field in the path.
        EXPECT_EQ(PrefabTemplate::Parse("Bad", bad, &error), nullptr) << bad;
        EXPECT_NE(error.find("/fields/targets"), std::string::npos) << error;
    }
}
