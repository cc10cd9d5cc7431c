// A headless engine with a temporary resource root the test writes JSON files into, and
// small component types registered for templates.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Resources/Layers.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Support/LogCapture.h"
#include "Support/ResourceRootFixture.h"

#include <string>
#include <vector>

enum class Team { Red, Blue };

// Records what it saw when it woke, so tests can tell fields were set before Awake.
class Health : public Component {
public:
    int hp = 1;
    float speed = 0;
    uint8_t armor = 0;
    std::string label;
    Color tint;
    Vector3 offset;
    Team team = Team::Red;
    std::vector<int> drops;
    Ref<GameObject> target;
    Ref<Health> peer;

    int hpAtAwake = -1;
    bool peerAtAwake = false;
    static inline int awakeCount = 0;
    void Awake() override {
        ++awakeCount;
        hpAtAwake = hp;
        peerAtAwake = peer.Get() != nullptr;
    }
};

// Not registered: copying an object that has one must fail.
class Unlisted : public Component {};

class ResourcesTest : public ResourceRootFixture {
protected:
    void SetUp() override {
        ResourceRootFixture::SetUp();
        Layers::Register(8, "Enemy");
        EnumNames<Team>::Set({{"Red", Team::Red}, {"Blue", Team::Blue}});
        TypeRegistry::Component<Health>("Health", [](TypeBuilder<Health>& t) {
            t.Field("hp", &Health::hp)
                .Field("speed", &Health::speed)
                .Field("armor", &Health::armor)
                .Field("label", &Health::label)
                .Field("tint", &Health::tint)
                .Field("offset", &Health::offset)
                .Field("team", &Health::team)
                .Field("drops", &Health::drops)
                .Field("target", &Health::target)
                .Field("peer", &Health::peer);
        });
        Health::awakeCount = 0;
    }

    GameObject* Load(const std::string& path, Transform* parent = nullptr) {
        return Resources::Instantiate(Resources::LoadTemplate(path), parent);
    }
};
