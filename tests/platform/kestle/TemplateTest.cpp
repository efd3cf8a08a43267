// Object templates from JSON: components and fields by name, references, clones, and
// clear errors for malformed files.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Scene.h"
#include "platform/kestle/Template.h"
#include "tests/support/EngineTest.h"

#include <fstream>

using hole::test::EngineTest;
using namespace kestle;

namespace {
// Builds objects from JSON text and checks each value that arrives in them. Spinner, FastSpinner
// and Linker register their members by name, and between them cover plain values, vectors,
// colours, enums, lists and references. Tests write the text to a file, load it as a Template and
// instantiate it, or read the error a refused file gives. Loaded files are cached, so a test that
// rewrites one must clear the cache to see the change.
enum class Mode { Walk = 0, Fly = 2 };

struct Spinner : Behaviour {
    float speed = 1;
    int count = 0;
    bool loop = false;
    std::string label;
    glm::vec3 axis{0, 1, 0};
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    Mode mode = Mode::Walk;
    std::uint32_t mask = 0;
    std::vector<glm::vec2> rings;
    Handle<GameObject> target;
    Handle<Transform> follow;
    // Starts at -1, a value no test sets, so a missing onCreated call shows. It records the speed
    // seen on waking, which tells whether fields were filled in before that.
    float speedAtAwake = -1;
    void onCreated() override { speedAtAwake = speed; }
};
// Ties the names used in JSON to members. A name not listed here is refused as an unknown field,
// so a new member needs its own line before files can set it; speedAtAwake has none.
KESTLE_COMPONENT(Spinner) {
    c.field("speed", &Spinner::speed);
    c.field("count", &Spinner::count);
    c.field("loop", &Spinner::loop);
    c.field("label", &Spinner::label);
    c.field("axis", &Spinner::axis);
    c.field("turn", &Spinner::turn);
    c.field("tint", &Spinner::tint);
    c.field("mode", &Spinner::mode);
    c.field("mask", &Spinner::mask);
    c.field("rings", &Spinner::rings);
    c.field("target", &Spinner::target);
    c.field("follow", &Spinner::follow);
}

struct FastSpinner : Spinner {
    int boost = 0;
};
KESTLE_COMPONENT(FastSpinner) {
    // Brings in the fields registered for Spinner, so a FastSpinner in a file can set "speed" as
    // well as "boost".
    c.base<Spinner>();
    c.field("boost", &FastSpinner::boost);
}

// Holds one reference to a component and one to an object, the two kinds a file can express.
struct Linker : Behaviour {
    Handle<Spinner> spinner;
    Handle<GameObject> self;
};
KESTLE_COMPONENT(Linker) {
    c.field("spinner", &Linker::spinner);
    c.field("self", &Linker::self);
}

// References come in three forms here: a bare path, an object with "ref", and one with "ref" and
// "component" to pick a component on the target. "." means the object itself. Spinner on the root
// refers to children listed later in the text, so references can be resolved only once the whole
// tree is built.
const char* kGood = R"({
  "name": "Hole", "tag": "Player", "layer": "Water",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "Spinner", "fields": {
      "speed": 2.5, "count": 3, "loop": true, "label": "大洞", "axis": [1, 0, 0],
      "turn": [0, 0, 90], "tint": "#FF000080", "mode": 2, "rings": [[1, 4], [2, 8]],
      "target": "Body/Head", "follow": {"ref": "Body"}}},
    {"type": "Linker", "enabled": false, "fields": {"spinner": {"ref": "Body/Head", "component": "FastSpinner"}, "self": "."}}
  ],
  "children": [
    {"name": "Body", "children": [
      {"name": "Head", "active": false, "components": [{"type": "FastSpinner", "fields": {"boost": 7, "speed": 9}}]}
    ]}
  ]
})";

class Templates : public EngineTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        auto p = dataDir() / name;
        // Writing to a name that exists replaces its contents, which the nested template test
        // relies on.
        std::ofstream(p) << text;
        return p.string();
    }
};
} // namespace

TEST_F(Templates, InstantiatesWithComponentsFieldsAndReferences) {
    auto t = Template::load(write("hole.json", kGood));
    ASSERT_TRUE(t);
    auto* parent = GameObject::create("Parent");
    // Moves the parent away from the origin to tell local from world position: the template's x of
    // 1 stays the local value, and the world value is 10 + 1 = 11.
    parent->transform().setPosition({10, 0, 0});
    GameObject* o = t->instantiate(parent);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), "Hole");
    EXPECT_EQ(o->tag(), "Player");
    // The file gives the layer by name, "Water", and the object stores its number.
    EXPECT_EQ(o->layer(), 4);
    EXPECT_EQ(o->parent(), parent);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(o->transform().position().x, 11, 1e-4);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 90, 1e-3);

    auto* s = o->getComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_FLOAT_EQ(s->speedAtAwake, 2.5f) << "fields are set before awake";
    EXPECT_EQ(s->count, 3);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->label, "大洞");
    EXPECT_EQ(s->axis, glm::vec3(1, 0, 0));
    // The three numbers of "turn" are Euler angles in degrees. A quarter turn about Z carries +X
    // onto +Y, so y comes out as 1.
    EXPECT_NEAR((s->turn * glm::vec3(1, 0, 0)).y, 1, 1e-4);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-4);
    EXPECT_EQ(s->mode, Mode::Fly);
    ASSERT_EQ(s->rings.size(), 2u);
    EXPECT_EQ(s->rings[1], glm::vec2(2, 8));
    // Head is inactive, yet both this search and the references find it.
    GameObject* head = o->findInChildren("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(s->target.get(), head);
    EXPECT_EQ(s->follow.get(), &o->findChild("Body")->transform());

    auto* l = o->getComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->enabled());
    // A handle to Spinner accepts the FastSpinner, since the derived class counts as its base.
    EXPECT_EQ(l->spinner.get(), head->getComponent<FastSpinner>());
    EXPECT_EQ(l->self.get(), o);
    auto* fs = head->getComponent<FastSpinner>();
    EXPECT_EQ(fs->boost, 7);
    EXPECT_FLOAT_EQ(fs->speed, 9);
    EXPECT_FALSE(head->activeSelf());

    // By class name through the registry, derived classes included.
    EXPECT_EQ(head->getComponent("Spinner"), fs);
    // The match goes one way only: the root has a plain Spinner, which is not a FastSpinner.
    EXPECT_EQ(o->getComponent("FastSpinner"), nullptr);
    EXPECT_EQ(fs->className(), "FastSpinner");

    // A second instance is a separate deep copy.
    GameObject* o2 = t->instantiate();
    ASSERT_NE(o2, nullptr);
    EXPECT_NE(o2->getComponent<Spinner>(), s);
    // References are resolved anew for each instance. If they were kept in the template, the
    // second object would point into the first one's children.
    EXPECT_EQ(o2->getComponent<Spinner>()->target.get(), o2->findInChildren("Head"));
}

TEST_F(Templates, CloningALiveObjectCopiesFieldsAndRemapsInnerReferences) {
    auto t = Template::load(write("hole.json", kGood));
    ASSERT_TRUE(t);
    GameObject* o = t->instantiate();
    auto* outside = GameObject::create("Outside");
    // Changed on the live object, so a clone that went back to the template would show 2.5 and not
    // 42.
    o->getComponent<Spinner>()->speed = 42;
    // Points the handle out of the cloned tree, to set it against target, which points inside.
    o->getComponent<Linker>()->self = Handle<GameObject>(outside);
    GameObject* copy = instantiate(*o);
    ASSERT_NE(copy, nullptr);
    auto* cs = copy->getComponent<Spinner>();
    EXPECT_FLOAT_EQ(cs->speed, 42);
    EXPECT_EQ(cs->target.get(), copy->findInChildren("Head")) << "inner reference points at the copy";
    EXPECT_EQ(copy->getComponent<Linker>()->self.get(), outside) << "outer reference kept";
    EXPECT_FALSE(copy->getComponent<Linker>()->enabled());
}

TEST_F(Templates, MalformedTemplatesGiveAClearErrorAndNoObject) {
    // Each case pairs the full text of a file with a fragment its error must contain, in many
    // cases the JSON path to the fault. The number cases sit at or past what a type can hold:
    // 2147483648 is one more than a 32-bit int takes, and 1e300 fits a double but not a float.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {R"([1, 2])", "an object node must be a JSON object"},
        {R"({"name": 5})", "/name: expected a text"},
        {R"({"components": [{"type": "NoSuchThing"}]})", "/components/0/type: unknown component class \"NoSuchThing\""},
        {R"({"components": [{"type": "Spinner", "fields": {"nope": 1}}]})", "/components/0/fields/nope: class \"Spinner\" has no field"},
        {R"({"components": [{"type": "Spinner", "fields": {"speed": "fast"}}]})", "/components/0/fields/speed: expected a number"},
        {R"({"components": [{"type": "Spinner", "fields": {"axis": [1, 2]}}]})", "/components/0/fields/axis: expected [x, y, z]"},
        {R"({"components": [{"type": "Spinner", "fields": {"rings": [[1, 2], 3]}}]})", "/components/0/fields/rings: [1]:"},
        {R"({"components": [{"type": "Spinner", "fields": {"target": "Missing/Child"}}]})", "reference \"Missing/Child\" names no object"},
        {R"({"components": [{"type": "Linker", "fields": {"spinner": "."}}]})", "the object has no such component"},
        {R"({"children": [{"name": "A", "layer": "NoLayer"}]})", "/children/0/layer: unknown layer"},
        {R"({"transform": {"scale": "big"}})", "/transform: expected [x, y, z]"},
        // Numbers the reader or the field's type cannot hold.
        {R"({"x":1e400})", "not valid JSON: [json.exception.out_of_range.406]"},
        {R"({"components": [{"type": "Spinner", "fields": {"count": 1e10}}]})", "/fields/count: expected an integer in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"count": 2.5}}]})", "/fields/count: expected an integer in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"count": 2147483648}}]})", "/fields/count: expected an integer in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"mask": 1e30}}]})", "/fields/mask: expected an integer in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"mask": -1}}]})", "/fields/mask: expected an integer in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"mode": 1e10}}]})", "/fields/mode: expected an integer in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"speed": 1e300}}]})", "/fields/speed: expected a number in range"},
        {R"({"components": [{"type": "Spinner", "fields": {"axis": [1, 1e300, 0]}}]})", "/fields/axis: expected numbers"},
        {R"({"layer": 1e10})", "/layer: unknown layer"},
    };
    int i = 0;
    for (auto& c : cases) {
        // Each case gets its own file name, so the error can be matched to one file and no earlier
        // result can answer for it.
        std::string file = write("bad" + std::to_string(i++) + ".json", c.text);
        std::string err;
        auto t = Template::load(file, &err);
        EXPECT_FALSE(t) << c.text;
        EXPECT_NE(err.find(file), std::string::npos) << "names the file: " << err;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
    // A 61-digit number reaches an integer field as a float.
    {
        std::string file = write("digits.json", R"({"components": [{"type": "Spinner", "fields": {"count": )" +
                                                    std::string(61, '9') + "}}]}");
        std::string err;
        EXPECT_FALSE(Template::load(file, &err));
        EXPECT_NE(err.find("/fields/count: expected an integer in range"), std::string::npos) << err;
    }
    std::string err;
    EXPECT_FALSE(Template::load("Assets/Game/res/doesNotExist", &err));
    EXPECT_NE(err.find("no such file"), std::string::npos);
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0) << "nothing half-built is left in the scene";
}

TEST_F(Templates, DeepNestingIsRefusedBeforeItCanOverflowTheStack) {
    // Children count against the nesting limit like included templates do.
    auto chain = [](int levels) {
        // chain(2) gives {"children":[{"children":[{}]}]}. Each level adds an object and a list,
        // so n levels are n + 1 nested objects but 2n + 1 levels of JSON.
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"children":[)";
        text += "{}";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text;
    };
    std::string err;
    // 41 objects and 81 JSON levels, inside both limits.
    EXPECT_TRUE(Template::load(write("fine.json", chain(40)), &err)) << err;
    // 101 objects but only 201 JSON levels: the text passes the limit of 256 and the limit of 64
    // objects refuses it.
    EXPECT_FALSE(Template::load(write("children.json", chain(100)), &err));
    EXPECT_NE(err.find("objects nest more than 64 deep"), std::string::npos) << err;
    // 3001 JSON levels, so the text itself is refused, before objects are counted.
    EXPECT_FALSE(Template::load(write("deep.json", chain(1500)), &err));
    EXPECT_NE(err.find("nested deeper than 256 levels"), std::string::npos) << err;
    // Scenes are read by another entry point, which must apply the same limit to the text.
    EXPECT_FALSE(SceneDocument::load(write("deepScene.json", R"({"objects":[)" + chain(1500) + "]}"), &err));
    EXPECT_NE(err.find("nested deeper than 256 levels"), std::string::npos) << err;
}

TEST_F(Templates, NestedTemplateInstancesTakeOverrides) {
    // The speed is set only in this file. The outer one names it twice and gives each use its own
    // name and position.
    std::string inner = write("coin.json", R"({"name": "Coin", "components": [{"type": "Spinner", "fields": {"speed": 3}}]})");
    std::string outer = write("row.json", std::string(R"({"name": "Row", "children": [
        {"template": ")") + inner + R"(", "name": "Coin1", "transform": {"position": [1, 0, 0]}},
        {"template": ")" + inner + R"(", "name": "Coin2", "transform": {"position": [2, 0, 0]}}]})");
    auto t = Template::load(outer);
    ASSERT_TRUE(t);
    auto* row = t->instantiate();
    ASSERT_EQ(row->childCount(), 2);
    EXPECT_EQ(row->child(1)->name(), "Coin2");
    EXPECT_EQ(row->child(1)->transform().localPosition(), glm::vec3(2, 0, 0));
    // An override replaces just what it names; the components still come from the included file.
    EXPECT_FLOAT_EQ(row->child(0)->getComponent<Spinner>()->speed, 3);

    // An included template is read once, as a loaded one is, until the caches are cleared.
    write("coin.json", R"({"name": "Coin", "components": [{"type": "Spinner", "fields": {"speed": 5}}]})");
    // Still 3 although the file now says 5: the template in hand keeps the data it was built from.
    EXPECT_FLOAT_EQ(t->instantiate()->child(1)->getComponent<Spinner>()->speed, 3);
    Template::clearCache();
    // The outer file has not changed, but it must be loaded again after clearing, because t still
    // holds the old coin.
    auto again = Template::load(outer);
    ASSERT_TRUE(again);
    EXPECT_FLOAT_EQ(again->instantiate()->child(1)->getComponent<Spinner>()->speed, 5);
}
