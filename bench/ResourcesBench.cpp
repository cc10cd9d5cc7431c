// Instantiating a 20-object template (every object with a component and a few fields, one
// reference each) against building the same tree by hand with Create and AddComponent.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

// Builds one tree of objects in two ways, from a JSON template through Resources::Instantiate and
// by direct calls, and compares the time. BenchPart gives the objects plain fields and a reference
// to fill in. TemplateText and BuildByHand describe the same tree and share kGroups and LeavesIn,
// so a change to names, positions or field values in one has to be made in the other for the ratio
// to stay meaningful.
class BenchPart : public Component {
public:
    // Set by depth in both builds: 1 on the root, 2 on a group, 3 on a leaf.
    int hp = 0;
    float speed = 0;
    Vector3 offset;
    Ref<GameObject> owner;
};

constexpr int kGroups = 4;
// Root, 4 groups and 15 leaves: 20 objects.
constexpr int LeavesIn(int group) {
    // The last group is one leaf short, which gives 4 + 4 + 4 + 3 = 15.
    return group == kGroups - 1 ? 3 : 4;
}

std::string TemplateText() {
    std::string text = R"({"name": "Root", "components": [{"type": "BenchPart", "hp": 1}], "children": [)";
    for (int g = 0; g < kGroups; ++g) {
        // The comma goes before each item but the first, since JSON allows none after the last.
        if (g) text += ",";
        // A group's owner is written as a path to its parent, and a leaf's as "/"; the hand-built
        // tree points both at the root.
        text += R"({"name": "G)" + std::to_string(g) +
                R"(", "position": [1, 0, 0], "components": [{"type": "BenchPart", "hp": 2, "owner": ".."}],)"
                R"( "children": [)";
        for (int i = 0; i < LeavesIn(g); ++i) {
            if (i) text += ",";
            text += R"({"name": "L)" + std::to_string(i) +
                    R"(", "position": [0, 1, 0], "components": [{"type": "BenchPart", "hp": 3, "speed": 1.5,)"
                    R"( "offset": [0, 0, 1], "owner": "/"}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

GameObject* BuildByHand() {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<BenchPart>()->hp = 1;
    for (int g = 0; g < kGroups; ++g) {
        GameObject* group = GameObject::Create("G" + std::to_string(g), root->transform());
        // A local position, matching the template's "position", so each leaf's offset is relative
        // to its group.
        group->transform()->SetLocalPosition({1, 0, 0});
        auto* gp = group->AddComponent<BenchPart>();
        gp->hp = 2;
        gp->owner = root;
        for (int i = 0; i < LeavesIn(g); ++i) {
            GameObject* leaf = GameObject::Create("L" + std::to_string(i), group->transform());
            leaf->transform()->SetLocalPosition({0, 1, 0});
            auto* p = leaf->AddComponent<BenchPart>();
            p->hp = 3;
            p->speed = 1.5f;
            p->offset = {0, 0, 1};
            p->owner = root;
        }
    }
    return root;
}

void BM_Resources_Instantiate(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "squadrun-bench-resources";
    std::filesystem::create_directories(dir / "Prefabs");
    std::ofstream(dir / "Prefabs" / "Squad.json") << TemplateText();
    auto oldRoots = ResourcePath::Roots();
    ResourcePath::SetRoots({dir.string()});
    // The type name and field names registered here must match the strings in TemplateText, and
    // the type is registered before the template is loaded.
    TypeRegistry::Component<BenchPart>("BenchPart", [](TypeBuilder<BenchPart>& t) {
        t.Field("hp", &BenchPart::hp)
            .Field("speed", &BenchPart::speed)
            .Field("offset", &BenchPart::offset)
            .Field("owner", &BenchPart::owner);
    });
    {
        Engine engine;
        const Template* asset = Resources::LoadTemplate("Prefabs/Squad");
        double ours = 0, base = 0;
        // Stays true only if the template loaded and every Instantiate returned an object; it is
        // reported as "built", so a ratio from a failed build can be told apart.
        bool ok = asset != nullptr;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            GameObject* a = Resources::Instantiate(asset);
            const auto t1 = Clock::now();
            GameObject* b = BuildByHand();
            const auto t2 = Clock::now();
            ok = ok && a;
            // Both trees are destroyed after t2, so teardown is in neither sum and objects do not
            // pile up from pass to pass.
            if (a) Object::DestroyImmediate(a);
            Object::DestroyImmediate(b);
            ours += std::chrono::duration<double>(t1 - t0).count();
            base += std::chrono::duration<double>(t2 - t1).count();
        }
        state.counters["ratio"] = base > 0 ? ours / base : 0;
        state.counters["built"] = ok ? 1 : 0;
        Resources::UnloadAll();
    }
    // Puts back the roots saved before the run, so that code running later in the process does not
    // look in the folder deleted below.
    ResourcePath::SetRoots(oldRoots);
    std::error_code ec;
    // With an error code passed in, a failed removal is reported there instead of thrown.
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_Resources_Instantiate);

} // namespace
