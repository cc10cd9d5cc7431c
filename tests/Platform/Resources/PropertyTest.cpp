/*
 * Checks component properties that are registered as a getter and setter pair instead of a plain
 * field. A small component is registered with the type registry, then filled from JSON and copied
 * from a live object, and both ways have to go through its setters. References must end up on the
 * object in the same tree, and a value of the wrong kind must stop the load.
 */
#include "ResourcesFixture.h"

namespace {
// A reference kept private and set through accessors, as widgets keep theirs.
class Linked : public Component {
public:
    [[nodiscard]] Ref<Health> StoredPeer() const { return _peer; }
    void SetStoredPeer(const Ref<Health>& p) {
        _peer = p;
        ++sets;
    }
    [[nodiscard]] int Level() const { return _level; }
    void SetLevel(int v) { _level = v * 10; } // the setter applies the value
    int sets = 0;

private:
    Ref<Health> _peer;
    int _level = 0;
};

class PropertyTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // The names given here are the JSON member names. The fixture's base has to run first, as
        // it registers Health, the type the reference points to.
        TypeRegistry::Component<Linked>("Linked", [](TypeBuilder<Linked>& t) {
            t.Property("peer", &Linked::StoredPeer, &Linked::SetStoredPeer)
                .Property("level", &Linked::Level, &Linked::SetLevel);
        });
    }
};
} // namespace

TEST_F(PropertyTest, ReferenceThroughASetterResolvesOnTheLiveObjectAndCopiesIntoTheCopy) {
    Write("Prefabs/Pair", R"({"name": "Pair", "children": [
        {"name": "A", "components": [{"type": "Linked", "peer": "../B", "level": 3}]},
        {"name": "B", "components": [{"type": "Health"}]}]})");
    GameObject* pair = Load("Prefabs/Pair");
    ASSERT_NE(pair, nullptr);
    // "../B" is read from the holder A: up to Pair, then down to B.
    auto* linked = pair->transform()->Find("A")->gameObject()->GetComponent<Linked>();
    auto* b = pair->transform()->Find("B")->gameObject()->GetComponent<Health>();
    EXPECT_EQ(linked->StoredPeer().Get(), b);
    // The file says 3 and the setter multiplies by 10.
    EXPECT_EQ(linked->Level(), 30);

    // Copying reads through the getter and writes through the setter, so the level goes 30 in, 300
    // out.
    GameObject* copy = Resources::Instantiate(pair);
    ASSERT_NE(copy, nullptr);
    auto* linkedCopy = copy->transform()->Find("A")->gameObject()->GetComponent<Linked>();
    auto* bCopy = copy->transform()->Find("B")->gameObject()->GetComponent<Health>();
    EXPECT_EQ(linkedCopy->StoredPeer().Get(), bCopy); // points into the copy, not the original
    EXPECT_EQ(linkedCopy->Level(), 300);              // copied through the setter, which applies it again
}

TEST_F(PropertyTest, NullAndBadReferencesThroughASetter) {
    Write("Prefabs/Null", R"({"components": [{"type": "Linked", "peer": null}]})");
    GameObject* a = Load("Prefabs/Null");
    ASSERT_NE(a, nullptr);
    // A null in the file is accepted and leaves the reference unset.
    EXPECT_FALSE(a->GetComponent<Linked>()->StoredPeer());
    // A number is no reference, so the whole load fails and the error names both file and
    // property.
    Write("Prefabs/Bad", R"({"components": [{"type": "Linked", "peer": 5}]})");
    LogCapture log;
    EXPECT_EQ(Load("Prefabs/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Prefabs/Bad", "peer"})) << log.Dump();
}
