// Templates: node building, nested instances with overrides, references inside instances and
// copies, Awake order, async loads, and the bad files that must build nothing.
#include "ResourcesFixture.h"

#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"

namespace {

// A blank path means the root itself. Gives null both when the path finds no object and when the
// object has no Health, so callers check the result where that could happen.
Health* HealthAt(GameObject* root, const char* path) {
    Transform* t = *path ? root->transform()->Find(path) : root->transform();
    return t ? t->gameObject()->GetComponent<Health>() : nullptr;
}

// One file uses each node property and most field kinds, so a value read wrongly shows up in its
// own check. The layer is given once by name and once by number, and the tint once as text and
// once as a list.
TEST_F(ResourcesTest, BuildsTheNodeTreeWithEveryProperty) {
    Write("Prefabs/Unit", R"({
        "name": "Unit", "tag": "Player", "layer": "Enemy", "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "Health", "hp": 7, "speed": 2.5, "armor": 200, "label": "lead",
                        "tint": "#FF000080", "offset": [0, 1, 0], "team": "Blue", "drops": [1, 2, 3]}],
        "children": [
            {"name": "Body", "layer": 3, "children": [{"name": "Gun", "position": [0, 0, 1]}]},
            {"name": "Shield", "active": false,
             "components": [{"type": "Health", "enabled": false, "tint": [0, 1, 0]}]}
        ]})");
    GameObject* go = Load("Prefabs/Unit");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "Unit");
    EXPECT_EQ(go->tag, "Player");
    // "Enemy" was registered as layer 8 by the fixture.
    EXPECT_EQ(go->layer, 8);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);

    auto* h = go->GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->hp, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    // Close to the top of what a uint8_t holds and too large for a signed byte, so a narrowing
    // mistake would change it.
    EXPECT_EQ(h->armor, 200);
    EXPECT_EQ(h->label, "lead");
    EXPECT_FLOAT_EQ(h->tint.r, 1);
    // The last two digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(h->offset.y, 1);
    EXPECT_EQ(h->team, Team::Blue);
    EXPECT_EQ(h->drops, (std::vector<int>{1, 2, 3}));

    ASSERT_EQ(go->transform()->childCount(), 2);
    Transform* gun = go->transform()->Find("Body/Gun");
    ASSERT_NE(gun, nullptr);
    // Given as a plain number in the file and used as it is.
    EXPECT_EQ(go->transform()->Find("Body")->gameObject()->layer, 3);
    EXPECT_FLOAT_EQ(gun->localPosition().z, 1);

    // Find reaches the child although it is inactive.
    GameObject* shield = go->transform()->Find("Shield")->gameObject();
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_FALSE(shield->GetComponent<Health>()->enabled());
    // A tint written as three numbers, with no alpha.
    EXPECT_FLOAT_EQ(shield->GetComponent<Health>()->tint.g, 1);
    EXPECT_EQ(Health::awakeCount, 1); // the inactive child's component waits for activation
}

// A and B refer to each other, so no build order could have both targets ready in time. References
// must be resolved after the whole tree exists and before the first Awake.
TEST_F(ResourcesTest, AwakeSeesFieldsAndResolvedReferences) {
    Write("Prefabs/Pair", R"({"name": "Pair", "children": [
        {"name": "A", "components": [{"type": "Health", "hp": 4, "peer": "../B", "target": "/"}]},
        {"name": "B", "components": [{"type": "Health", "hp": 5, "peer": "../A"}]}]})");
    GameObject* go = Load("Prefabs/Pair");
    ASSERT_NE(go, nullptr);
    Health* a = HealthAt(go, "A");
    Health* b = HealthAt(go, "B");
    // hp starts at 1 in the class, so 4 here proves the file's value was set before Awake ran.
    EXPECT_EQ(a->hpAtAwake, 4);
    EXPECT_TRUE(a->peerAtAwake);
    EXPECT_TRUE(b->peerAtAwake); // B's peer is A, built before it but resolved only after B exists
    EXPECT_EQ(a->peer.Get(), b);
    EXPECT_EQ(b->peer.Get(), a);
    // "/" names the root of the template the reference was written in.
    EXPECT_EQ(a->target.Get(), go);
}

// Three files deep: Level holds a Row, and a Row holds two Columns. The hp of Right/Top is 1 in
// Column, 2 in Row and 3 in Level, and the outermost value must stand.
TEST_F(ResourcesTest, NestedInstancesTakeOverridesFromTheOuterFile) {
    Write("Prefabs/Column", R"({"name": "Column", "children": [
        {"name": "Top", "components": [{"type": "Health", "hp": 1, "peer": "../Base"}]},
        {"name": "Base", "components": [{"type": "Health", "hp": 9}]}]})");
    Write("Prefabs/Row", R"({"name": "Row", "children": [
        {"template": "Prefabs/Column", "name": "Left", "position": [-1, 0, 0]},
        {"template": "Prefabs/Column", "name": "Right", "position": [1, 0, 0],
         "overrides": {"Top": {"components": {"Health": {"hp": 2}}}}}]})");
    // Override paths start at the root of the nested instance, so the blank path is the Row itself
    // and "Left/Top" reaches into a Column that Row brought in.
    Write("Prefabs/Level", R"({"name": "Level", "children": [
        {"template": "Prefabs/Row", "overrides": {
            "": {"tag": "Wall"},
            "Left/Top": {"active": false},
            "Right/Top": {"components": {"Health": {"hp": 3, "peer": "../../Left/Base"}}}}}]})");
    GameObject* level = Load("Prefabs/Level");
    ASSERT_NE(level, nullptr);
    GameObject* row = level->transform()->Find("Row")->gameObject();
    EXPECT_EQ(row->tag, "Wall");
    // Set by Row on its own instance; the overrides in Level do not mention it, so it must come
    // through unchanged.
    EXPECT_FLOAT_EQ(level->transform()->Find("Row/Right")->localPosition().x, 1);

    GameObject* leftTop = level->transform()->Find("Row/Left/Top")->gameObject();
    EXPECT_FALSE(leftTop->activeSelf());
    // Level only switches this object off, so its hp is still the one from Column.
    EXPECT_EQ(leftTop->GetComponent<Health>()->hp, 1);
    // The outer file wins over the middle one, and its reference is read relative to the holder.
    Health* rightTop = HealthAt(level, "Row/Right/Top");
    EXPECT_EQ(rightTop->hp, 3);
    // From Right/Top, ".." is Right and "../.." is the Row, so "../../Left/Base" crosses over into
    // the other Column.
    EXPECT_EQ(rightTop->peer.Get(), HealthAt(level, "Row/Left/Base"));
    // Column's own "../Base" was not overridden here, so it stays inside Left.
    EXPECT_EQ(HealthAt(level, "Row/Left/Top")->peer.Get(), HealthAt(level, "Row/Left/Base"));
}

// Both instances come from one cached template. If resolved references were stored in the
// template, the second instance would point into the first.
TEST_F(ResourcesTest, EachInstancePointsIntoItself) {
    Write("Prefabs/Pair", R"({"name": "Pair", "children": [
        {"name": "A", "components": [{"type": "Health", "peer": "../B"}]},
        {"name": "B", "components": [{"type": "Health"}]}]})");
    const Template* t = Resources::LoadTemplate("Prefabs/Pair");
    EXPECT_EQ(t, Resources::LoadTemplate("Prefabs/Pair")); // cached by path
    GameObject* first = Resources::Instantiate(t);
    // This overload also places the root, as the last check shows.
    GameObject* second = Resources::Instantiate(t, Vector3(5, 0, 0), Quaternion::identity());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(HealthAt(first, "A")->peer.Get(), HealthAt(first, "B"));
    EXPECT_EQ(HealthAt(second, "A")->peer.Get(), HealthAt(second, "B"));
    EXPECT_FLOAT_EQ(second->transform()->position().x, 5);
}

// Copies a tree of live objects instead of a file. A reference to something inside the tree has to
// move over to its copy, and one to something outside has to stay as it is.
TEST_F(ResourcesTest, CopyOfALiveTreeRemapsReferencesIntoTheCopy) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({1, 2, 3});
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    // Switched off before its Health is added, so the copy has an inactive object to reproduce.
    b->SetActive(false);
    auto* ha = a->AddComponent<Health>();
    auto* hb = b->AddComponent<Health>();
    // Values are changed after the component was added, so the copy must take the present state
    // and not the class defaults.
    ha->hp = 6;
    ha->drops = {4};
    ha->peer = hb;
    // Outside is not below Root; the reference from hb to root, next, is the opposite case and
    // must lead to the copied root.
    ha->target = outside;
    hb->target = root;
    hb->SetEnabled(false);
    // Starts the count again so that what is counted below comes from the copy.
    Health::awakeCount = 0;

    GameObject* copy = Resources::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    Health* ca = HealthAt(copy, "A");
    Health* cb = HealthAt(copy, "B");
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca, ha);
    EXPECT_EQ(ca->hp, 6);
    // ha was given its 6 after it had been added, so this shows that the copy's fields were filled
    // before its own Awake.
    EXPECT_EQ(ca->hpAtAwake, 6);
    EXPECT_EQ(ca->drops, (std::vector<int>{4}));
    EXPECT_EQ(ca->peer.Get(), cb);
    EXPECT_EQ(cb->target.Get(), copy);
    EXPECT_EQ(ca->target.Get(), outside); // outside the copied tree: same object
    // The active and enabled flags belong to the object and component, not to the registered
    // fields, and must be carried over too.
    EXPECT_FALSE(cb->gameObject()->activeSelf());
    EXPECT_FALSE(cb->enabled());
    EXPECT_FLOAT_EQ(copy->transform()->localPosition().z, 3);
    // Only the Health on A wakes; the one on B is on an inactive object and is disabled as well.
    EXPECT_EQ(Health::awakeCount, 1);

    // The new parent lies inside the tree being copied, so the copy must not take in itself while
    // it grows.
    GameObject* placed =
        Resources::Instantiate(root, Vector3(0, 9, 0), Quaternion::identity(), a->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->parent(), a->transform());
    // A stands at a height of 2 through its root, so 9 here shows that the position is taken in
    // world space; as a local position it would give 11.
    EXPECT_FLOAT_EQ(placed->transform()->position().y, 9);
}

// The unregistered component is on the child while the root has a registered one, so the copy can
// fail after part of it has been made. That part has to be removed again without waking.
TEST_F(ResourcesTest, CopyWithAnUnregisteredComponentLeavesNothing) {
    GameObject* root = GameObject::Create("Root");
    GameObject::Create("Child", root->transform())->AddComponent<Unlisted>();
    root->AddComponent<Health>();
    // Lets the new objects settle before they are counted.
    Step();
    int before = engine->objectCount();
    Health::awakeCount = 0;
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate(root), nullptr);
    // The message has to name the object as well as the type, so the culprit can be found in a
    // large tree.
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"\"Child\"", "Unlisted", "not registered"})) << log.Dump();
    EXPECT_EQ(Health::awakeCount, 0);
    // Objects from the failed copy may be counted until a frame has passed.
    Step();
    EXPECT_EQ(engine->objectCount(), before);
}

// Waits on a template request from a routine and keeps the frame number and the result it saw on
// waking.
class Loader : public Component {
public:
    TemplateRequestPtr request;
    int doneFrame = -1;
    const Template* got = nullptr;
    Routine Run() {
        co_await request;
        // Reached once the request is done, so the frame noted is the one in which the routine
        // went on.
        doneFrame = Time::frameCount;
        got = request->asset;
    }
};

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrameAndWakesARoutine) {
    Write("Prefabs/Unit", R"({"name": "Unit"})");
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    int start = Time::frameCount;
    loader->request = Resources::LoadTemplateAsync("Prefabs/Unit");
    loader->StartRoutine(loader->Run());
    // Nothing may complete within the call itself, even though the file is small; code that starts
    // a request can rely on setting up its wait first.
    EXPECT_FALSE(loader->request->isDone);
    EXPECT_EQ(loader->request->asset, nullptr);
    Step();
    ASSERT_TRUE(loader->request->isDone);
    EXPECT_GT(loader->doneFrame, start);
    // The same pointer as a direct load gives, so both ways share one cached template.
    EXPECT_EQ(loader->got, Resources::LoadTemplate("Prefabs/Unit"));

    LogCapture log;
    // A missing file also completes the request. The failure shows as a null asset and a logged
    // error, so a routine waiting on it is not left hanging.
    auto missing = Resources::LoadTemplateAsync("Prefabs/Nowhere");
    Step();
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);
    EXPECT_TRUE(log.HasError("Prefabs/Nowhere")) << log.Dump();
}

// One broken input: the files to write, the path to load and the pieces of text its error must
// contain. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct BadCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* load;
    std::vector<std::string_view> fragments;
};

// The pieces must appear together in one error line. Looking for each of them in the whole log
// would also pass if the file were named in one message and the reason in another.
bool HasErrorWithAll(const LogCapture& log, const std::vector<std::string_view>& fragments) {
    for (const auto& line : log.lines()) {
        // A warning or note with the same words does not count.
        if (line.level != LogLevel::Error) continue;
        bool all = true;
        for (std::string_view f : fragments)
            all = all && line.text.find(f) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Joins the resource fixture, with its registered types and temporary root, to a parameter that
// supplies one broken input per test.
class BadTemplates : public ResourcesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplates, LogTheFileAndPathAndBuildNothing) {
    const BadCase& c = GetParam();
    for (auto& [path, text] : c.files)
        Write(path, text);
    // Loading under a parent lets the test see whether a failed load leaves a child attached.
    GameObject* parent = GameObject::Create("Parent");
    // The count is taken after a frame, so it can be compared fairly with the one taken after the
    // load.
    Step();
    int before = engine->objectCount();
    LogCapture log;
    EXPECT_EQ(Load(c.load, parent->transform()), nullptr);
    EXPECT_TRUE(HasErrorWithAll(log, c.fragments)) << log.Dump();
    // Several inputs have a sound Health ahead of the fault, which must not wake either.
    EXPECT_EQ(Health::awakeCount, 0);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // The broken files name their root "Bad", so this looks for one left behind outside the
    // parent.
    EXPECT_EQ(GameObject::Find("Bad"), nullptr);
    Step();
    // The count also finds leftovers that have no parent and no telling name.
    EXPECT_EQ(engine->objectCount(), before);
}

// A sound template for the override cases: its single child A carries exactly one Health.
const std::string kPair =
    R"({"name": "Pair", "children": [{"name": "A", "components": [{"type": "Health"}]}]})";

// A node with `depth` levels of single children below it.
std::string Nested(int depth) {
    // The text is put together with loops, so making a file ten thousand levels deep does not
    // itself use the stack. Nested(1) gives Bad holding N holding Leaf.
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "N", "children": [)";
    s += R"({"name": "Leaf"})";
    // Closes one list and one object for each level opened above, or the text would fail as bad
    // JSON before the depth limit was reached.
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return R"({"name": "Bad", "children": [)" + s + "]}";
}
// Writes n equal items into the named list. The comma goes in front of each item but the first, so
// n = 2 gives [item,item]. Callers pass one more than the limit: 4097 children against 4096, and
// 65 components against 64.
std::string Repeated(const char* list, const std::string& item, int n) {
    std::string s = std::string(R"({"name": "Bad", ")") + list + R"(": [)";
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + item;
    return s + "]}";
}
// Templates each holding the next, `n` deep.
std::vector<std::pair<std::string, std::string>> Chain(int n) {
    std::vector<std::pair<std::string, std::string>> files;
    // File 0 is Prefabs/Bad, the one loaded; file i holds T(i + 1). Chain(9) therefore leads from
    // Bad through T1 to T9, one more nested level than the 8 allowed.
    for (int i = 0; i < n; ++i)
        files.emplace_back(i == 0 ? "Prefabs/Bad" : "Prefabs/T" + std::to_string(i),
                           R"({"name": "Bad", "children": [{"template": "Prefabs/T)" + std::to_string(i + 1) +
                               R"("}]})");
    // Ends the chain with a file that exists and holds nothing further, so the error can only be
    // about depth and not about a missing template.
    files.emplace_back("Prefabs/T" + std::to_string(n), R"({"name": "End"})");
    return files;
}

// Each entry breaks one rule, and its fragments name both the place and the reason. An armor of
// 256 is one more than a uint8_t holds. "Health#1" fails because the count starts at 0 and A has a
// single Health. In the loop through two files the error names Prefabs/Loop, where the circle
// closes, and spells out the whole chain. MissingFile, DotDotPath and AbsolutePath write no files,
// as the path alone must fail. The lambda at the end turns each entry's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Resources, BadTemplates,
    ::testing::Values(
        BadCase{"UnknownType",
                {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health"}, {"type": "Nope"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Bad:Nope", "unknown component type"}},
        BadCase{"UnknownField",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [
                    {"name": "C", "components": [{"type": "Health", "hpp": 1}]}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Bad/C:Health.hpp", "unknown field"}},
        BadCase{"WrongFieldType",
                {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health", "hp": "lots"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Bad:Health.hp", "whole number"}},
        BadCase{"OutOfRange",
                {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health", "armor": 256}]})"}},
                "Prefabs/Bad",
                {"Bad:Health.armor", "out of range"}},
        BadCase{
            "BadColour",
            {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health", "tint": "#12345G"}]})"}},
            "Prefabs/Bad",
            {"Bad:Health.tint", "colour"}},
        BadCase{"ShortVector",
                {{"Prefabs/Bad", R"({"name": "Bad", "position": [1, 2]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "position", "[x, y, z]"}},
        BadCase{"UnknownEnum",
                {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health", "team": "Green"}]})"}},
                "Prefabs/Bad",
                {"Bad:Health.team", "enum"}},
        BadCase{"UnknownLayer",
                {{"Prefabs/Bad", R"({"name": "Bad", "layer": "Water"})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "layer", "Water"}},
        BadCase{"UnknownNodeMember",
                {{"Prefabs/Bad", R"({"name": "Bad", "childs": []})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "childs", "unknown member"}},
        BadCase{"NestedMemberNamesItsPlace",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [{"name": "A"},
                    {"name": "B", "children": [{"name": "C", "active": 3}]}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "children[1].children[0].active", "true or false"}},
        BadCase{"NestedComponentNamesItsPlace",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [
                    {"name": "A", "components": [{"type": "Health"}, {"hp": 2}]}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "children[0].components[1]", "needs a \"type\""}},
        BadCase{"OverrideMemberNamesItsPlace",
                {{"Prefabs/Pair", kPair}, {"Prefabs/Bad", R"({"name": "Bad", "children": [{"name": "X"},
                    {"template": "Prefabs/Pair", "overrides": {"A": {"tag": 5}}}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "children[1].overrides[\"A\"].tag", "expected text"}},
        BadCase{"NotJson",
                {{"Prefabs/Bad", R"({"name": "Bad", )"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "not valid JSON"}},
        BadCase{"MissingFile", {}, "Prefabs/Absent", {"Prefabs/Absent"}},
        BadCase{"DotDotPath", {}, "Prefabs/../Secrets", {"Prefabs/../Secrets"}},
        BadCase{"AbsolutePath", {}, "/etc/passwd", {"/etc/passwd"}},
        BadCase{"MissingNested",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [{"template": "Prefabs/Gone"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "template", "Prefabs/Gone"}},
        BadCase{"MissingOverridePath",
                {{"Prefabs/Pair", kPair}, {"Prefabs/Bad", R"({"name": "Bad", "children": [
                    {"template": "Prefabs/Pair", "overrides": {"A/Nope": {"active": false}}}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "A/Nope", "finds no object"}},
        BadCase{"OverrideOfAbsentComponent",
                {{"Prefabs/Pair", kPair}, {"Prefabs/Bad", R"({"name": "Bad", "children": [
                    {"template": "Prefabs/Pair", "overrides": {"A": {"components": {"Health#1": {"hp": 2}}}}}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Health#1"}},
        BadCase{"OverrideFieldUnknown",
                {{"Prefabs/Pair", kPair}, {"Prefabs/Bad", R"({"name": "Bad", "children": [
                    {"template": "Prefabs/Pair", "overrides": {"A": {"components": {"Health": {"x": 2}}}}}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Health.x", "unknown field"}},
        BadCase{"ReferenceFindsNothing",
                {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health", "peer": "Ghost"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Bad:Health.peer", "\"Ghost\" finds no object"}},
        BadCase{"ReferenceAboveTheRoot",
                {{"Prefabs/Bad", R"({"name": "Bad", "components": [{"type": "Health", "target": ".."}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Bad:Health.target", "finds no object"}},
        BadCase{"ReferenceWrongType",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [{"name": "Empty"}],
                    "components": [{"type": "Health", "peer": "Empty"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "Bad:Health.peer", "no component"}},
        BadCase{"IncludesItself",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [{"template": "Prefabs/Bad"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "includes itself"}},
        // Bounds: a file nested thousands deep, or listing thousands of children or
        // components, fails with an error instead of exhausting the stack or memory.
        BadCase{"NestedTenThousandDeep",
                {{"Prefabs/Bad", Nested(10000)}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "nested deeper than 64"}},
        BadCase{"TooManyChildren",
                {{"Prefabs/Bad", Repeated("children", R"({"name": "C"})", 4097)}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "children", "more than 4096"}},
        BadCase{"TooManyComponents",
                {{"Prefabs/Bad", Repeated("components", R"({"type": "Health"})", 65)}},
                "Prefabs/Bad",
                {"Prefabs/Bad", "components", "more than 64"}},
        BadCase{"TemplatesNestedTooDeep", Chain(9), "Prefabs/Bad", {"nested more than 8 deep"}},
        BadCase{"IncludesItselfThroughAnother",
                {{"Prefabs/Bad", R"({"name": "Bad", "children": [{"template": "Prefabs/Loop"}]})"},
                 {"Prefabs/Loop", R"({"name": "Loop", "children": [{"template": "Prefabs/Bad"}]})"}},
                "Prefabs/Bad",
                {"Prefabs/Loop", "includes itself", "Prefabs/Bad -> Prefabs/Loop -> Prefabs/Bad"}}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

} // namespace
