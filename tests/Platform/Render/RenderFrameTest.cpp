// Frame building on the null renderer: batching keys and counts (the worst-case scene must
// stay inside the draw-call budget), property blocks, transparency, culling, effects.
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/NullRenderer.h"
#include "Platform/Render/ParticleBurst.h"
#include "Platform/Render/RenderFrameBuilder.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/Resources/ResourcePath.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace {

// Gives each test an engine with a temporary resource root and one main camera. A test places
// objects, calls Render(), and then reads either the frame, which shows what was collected, or the
// renderer's counters, which show what was drawn from it.
class RenderFrameTest : public EngineFixture {
protected:
    // The camera stands 10 up and 12 back and pitches 30 degrees down, so its centre line meets
    // the ground near z = -12 + 10 / tan(30°), about 5.3. Meshes placed around (0, 1, 5) are
    // therefore near the middle of the view.
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(dir.File("Materials"));
        Write("Materials/Soldier.json", R"({"color": [0.2, 0.5, 1]})");
        Write("Materials/Zombie.json", R"({"color": "#66AA44", "texture": "Image/zombie"})");
        Write("Materials/Glass.json", R"({"transparent": true})");
        ResourcePath::SetRoots({dir.path()});
        // Materials are cached by path, and tests reuse paths such as Materials/Soldier under
        // different temporary roots. Without this a test could get a material read from another
        // test's folder.
        Material::ClearCache();
        GameObject* cam = GameObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 10, -12});
        cam->transform()->SetEulerAngles({30, 0, 0});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        // The base teardown runs before the cache is emptied, so materials stay cached while the
        // engine goes down.
        EngineFixture::TearDown();
        Material::ClearCache();
    }
    // The name is relative to the temporary root and includes the extension. The stream is a
    // temporary, so the file is flushed and closed when the statement ends. A stream creates no
    // folders; SetUp has made Materials.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; }

    // Returns the renderer rather than the object so a caller can go on to tint, scale, disable or
    // destroy it in the same statement.
    MeshRenderer* Mesh(PrimitiveType type, const std::string& material, Vector3 at) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = type;
        r->SetMaterialPath(material);
        return r;
    }
    // Builds from the live scene, then draws between BeginFrame and EndFrame and reads the
    // counters last. The same frame is refilled on each call, so a second Render() in a test
    // replaces what the first one collected.
    RenderStats Render() {
        builder.Build(frame);
        renderer.BeginFrame({540, 960});
        renderer.DrawScene(frame);
        renderer.EndFrame();
        return renderer.stats();
    }

    TempDir dir;
    // Points at a component of the camera object made in SetUp; the fixture does not own it.
    Camera* camera = nullptr;
    RenderFrameBuilder builder;
    // Kept as a member so tests can look into batches, instances, labels and effects after
    // Render() returns.
    RenderFrame frame;
    NullRenderer renderer;
};

// Places 661 mesh renderers (40 + 400 + 200 + 20 + 1) using five pairs of mesh and material, and
// checks that the draw calls follow the pairs and not the objects.
TEST_F(RenderFrameTest, WorstCaseSceneStaysInsideTheDrawCallBudget) {
    // i % 8 picks one of eight columns from x = -3.5 to 3.5, and the integer division i / 8 picks
    // one of five rows from z = 2 to 6.
    for (int i = 0; i < 40; ++i) {
        auto* soldier = Mesh(PrimitiveType::Capsule, "Materials/Soldier", {i % 8 - 3.5f, 1, 2.0f + i / 8});
        // The shift gives ten different texts, from 2 up to 1024, so the single label call
        // expected below has to cover differing strings.
        soldier->gameObject()->AddComponent<TextMesh>()->text = std::to_string(2 << (i % 10));
    }
    std::vector<Transform*> bullets;
    for (int i = 0; i < 400; ++i) {
        // Ten columns from x = -4.5 to 4.5, each bullet 0.1 further than the last, which ends at z
        // = 44.9.
        auto* bullet = Mesh(PrimitiveType::LowSphere, "", {i % 10 - 4.5f, 1, 5.0f + i * 0.1f});
        bullet->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        bullet->gameObject()->AddComponent<TrailRenderer>();
        bullets.push_back(bullet->transform());
    }
    for (int i = 0; i < 200; ++i) {
        // Twenty columns and ten rows, z = 30 to 39.
        auto* zombie = Mesh(PrimitiveType::Capsule, "Materials/Zombie", {i % 20 - 9.5f, 1, 30.0f + i / 20});
        MaterialPropertyBlock block; // each zombie scrolls its own texture offset
        // Five different offsets, 0 to 0.4, run through the crowd. They must travel with the
        // instances, because a split by offset would turn one zombie batch into several.
        block.SetTextureOffset({0.1f * static_cast<float>(i % 5), 0});
        zombie->SetPropertyBlock(block);
    }
    for (int i = 0; i < 20; ++i) {
        // % and * bind equally and run left to right, so x takes the values -3, -1, 1 and 3, while
        // z runs from 10 to 67.
        auto* column = Mesh(PrimitiveType::Cylinder, "", {i % 4 * 2 - 3.0f, 1, 10.0f + i * 3});
        column->gameObject()->AddComponent<TextMesh>()->text = "1.5K";
    }
    Mesh(PrimitiveType::Plane, "", {0, 0, 20})->transform()->SetLocalScale({1, 1, 20});
    // A trail of n points draws n - 1 segments, so bullets that never moved through a frame would
    // leave no trail geometry to count.
    for (int f = 0; f < 3; ++f) { // bullets fly, trails gather points
        for (Transform* b : bullets)
            b->Translate({0, 0, 0.3f});
        Step();
    }

    RenderStats stats = Render();
    // Soldiers, zombies, bullets, columns, road: five batches; one label call; one effect call.
    EXPECT_EQ(renderer.meshBatches(), 5);
    EXPECT_EQ(renderer.labelCalls(), 1);
    EXPECT_EQ(renderer.effectCalls(), 1);
    // Five mesh batches, one label call and one effect call.
    EXPECT_EQ(stats.draw_calls, 7);
    EXPECT_LE(stats.draw_calls, 30);
    EXPECT_EQ(frame.labels.size(), 60u);
    // Full instance counts are used, so one object lost to culling would fail the sum. The road
    // adds 2 triangles, each of the 60 labels adds a quad of 2, and effects hold three vertices
    // per triangle.
    int expected = 40 * PrimitiveMesh::Get(PrimitiveType::Capsule).triangleCount() +
                   200 * PrimitiveMesh::Get(PrimitiveType::Capsule).triangleCount() +
                   400 * PrimitiveMesh::Get(PrimitiveType::LowSphere).triangleCount() +
                   20 * PrimitiveMesh::Get(PrimitiveType::Cylinder).triangleCount() + 2 + 60 * 2 +
                   static_cast<int>(frame.effects.size() / 3);
    EXPECT_EQ(stats.triangles, expected);
    EXPECT_LE(stats.triangles, 100000);
}

// Six renderers must give five batches: only the first two share one. The last case has the mesh
// and material of the first, yet its alpha of 0.5 puts it in a batch of its own.
TEST_F(RenderFrameTest, BatchesSplitByMeshMaterialAndTransparencyOnly) {
    struct Case {
        PrimitiveType mesh;
        const char* material;
        Color tint;
    };
    const Case cases[] = {
        {PrimitiveType::Box, "", Color::white()},
        {PrimitiveType::Box, "", Color::red()},                    // tint: same batch
        {PrimitiveType::Box, "Materials/Soldier", Color::white()}, // other material
        {PrimitiveType::Sphere, "", Color::white()},               // other mesh
        {PrimitiveType::Box, "Materials/Glass", Color::white()},   // transparent material
        {PrimitiveType::Box, "", Color(1, 1, 1, 0.5f)},            // see-through tint
    };
    for (const Case& c : cases)
        Mesh(c.mesh, c.material, {0, 1, 5})->color = c.tint;
    Render();
    ASSERT_EQ(frame.batches.size(), 5u);
    // The white and the red plain box, joined although their tints differ.
    EXPECT_EQ(frame.batches[0].instanceCount, 2u);
    // Opaque batches come before transparent ones.
    bool seenTransparent = false;
    // Once one transparent batch has been seen, each later one must be transparent too.
    for (const MeshBatch& b : frame.batches) {
        EXPECT_TRUE(!seenTransparent || b.transparent);
        seenTransparent = seenTransparent || b.transparent;
    }
    // Without this the loop above would also pass for a frame with no transparent batch in it.
    EXPECT_TRUE(frame.batches.back().transparent);
}

// The instance colour is material times renderer tint times block colour. Red is 0.4 * 0.5 * 1 =
// 0.2 and green is about 0.667 * 1 * 0.5 = 0.333, so each channel shows a different factor at
// work.
TEST_F(RenderFrameTest, InstancesCarryMaterialTintAndPropertyBlock) {
    MeshRenderer* r = Mesh(PrimitiveType::Box, "Materials/Zombie", {0, 1, 5});
    r->color = Color(0.5f, 1, 1, 1);
    MaterialPropertyBlock block;
    block.SetColor(Color(1, 0.5f, 1, 1));
    block.SetTextureOffset({0.25f, 0.5f});
    r->SetPropertyBlock(block);
    Render();
    ASSERT_EQ(frame.instances.size(), 1u);
    const MeshInstance& i = frame.instances[0];
    Color m = Color::FromRgb(0x66AA44);
    EXPECT_FLOAT_EQ(i.color.r, m.r * 0.5f);
    EXPECT_FLOAT_EQ(i.color.g, m.g * 0.5f);
    EXPECT_EQ(i.uvOffset, Vector2(0.25f, 0.5f));
    EXPECT_EQ(frame.batches[0].material->texture, "Image/zombie");
    // The shared material is untouched.
    EXPECT_EQ(r->sharedMaterial()->textureOffset, Vector2(0, 0));
}

// Six renderers are made and each of the last five is left out for a different reason, so a count
// of one means that each test for drawing worked.
TEST_F(RenderFrameTest, HiddenAndOffScreenRenderersAreNotDrawn) {
    Mesh(PrimitiveType::Box, "", {0, 1, 5});
    Mesh(PrimitiveType::Box, "", {0, 1, -40});                               // behind the camera
    Mesh(PrimitiveType::Box, "", {200, 1, 5});                               // far to the side
    Mesh(PrimitiveType::Box, "", {0, 1, 5})->SetEnabled(false);              // disabled
    Mesh(PrimitiveType::Box, "", {0, 1, 5})->gameObject()->SetActive(false); // inactive
    MeshRenderer* destroyed = Mesh(PrimitiveType::Box, "", {0, 1, 5});
    Object::Destroy(destroyed->gameObject());
    // Lets a frame pass between Destroy and the build.
    Step();
    Render();
    EXPECT_EQ(frame.instances.size(), 1u);
}

// The mesh is in view, so the zero draw calls come from the missing camera alone.
TEST_F(RenderFrameTest, NoCameraDrawsNothing) {
    Mesh(PrimitiveType::Box, "", {0, 1, 5});
    camera->SetEnabled(false);
    RenderStats stats = Render();
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_EQ(stats.draw_calls, 0);
}

TEST_F(RenderFrameTest, DamagedMaterialIsLoggedOnceAndDrawsPlain) {
    Write("Materials/Broken.json", R"({"color": [1, 0)");
    Write("Materials/Escape.json", R"({"texture": "../secret"})");
    // Opened before the renderers exist, so errors raised while a material path is being set are
    // counted as well.
    LogCapture log;
    Mesh(PrimitiveType::Box, "Materials/Broken", {0, 1, 5});
    Mesh(PrimitiveType::Box, "Materials/Escape", {1, 1, 5});
    Render();
    // The second frame shows that a damaged file is not reported again; the error count below
    // stays at three.
    Render();
    EXPECT_TRUE(log.HasError("Materials/Broken")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Materials/Escape", "../secret"})) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 3) << log.Dump(); // parse, fallback note, texture path
    ASSERT_EQ(frame.instances.size(), 2u);
    EXPECT_EQ(Material::Load("Materials/Escape")->texture, "");
    EXPECT_EQ(Material::Load("Materials/Broken"), Material::Load("Materials/Broken"));
}

TEST_F(RenderFrameTest, ParticlesFadeOutAndTrailsForgetOldPoints) {
    GameObject* fx = GameObject::Create("Fx");
    fx->transform()->SetPosition({0, 1, 5});
    auto* burst = fx->AddComponent<ParticleBurst>();
    burst->count = 10;
    burst->lifetime = 0.5f;
    burst->Play();
    Step();
    Render();
    // One quad, six vertices, for each of the ten particles.
    EXPECT_EQ(frame.effects.size(), 10u * 6);
    // 0.6 s is past the 0.5 s lifetime, so the burst has ended by itself.
    StepSeconds(0.6f);
    EXPECT_FALSE(burst->isPlaying());
    Render();
    EXPECT_TRUE(frame.effects.empty());

    auto* trail = fx->AddComponent<TrailRenderer>();
    trail->time = 0.1f;
    // Thirty frames are about half a second, five times the trail's 0.1 s, so the oldest points
    // must have been dropped on the way.
    for (int i = 0; i < 30; ++i) {
        fx->transform()->Translate({0, 0, 0.1f});
        Step();
    }
    // 0.1 s at 60 frames per second keeps the last 6 or 7 positions, never more than the ring.
    EXPECT_GE(trail->pointCount(), 6);
    EXPECT_LE(trail->pointCount(), 7);
    Render();
    // n points join into n - 1 segments of six vertices each: 7 points give 36.
    EXPECT_EQ(frame.effects.size(), static_cast<size_t>(trail->pointCount() - 1) * 6);
}

} // namespace

namespace {

// A second camera drawing into a texture, as the shop's preview does: it sees only its own
// layer, the main camera never sees that layer, and it never becomes the main camera.
TEST_F(RenderFrameTest, ACameraWithATargetTextureDrawsItsLayersIntoTheTexture) {
    constexpr int kUiLayer = 5;
    // 1 << 5 is the bit for layer 5; inverting it leaves the main camera with each layer but that
    // one.
    camera->cullingMask = ~(1 << kUiLayer);
    Mesh(PrimitiveType::Box, "Materials/Soldier", {0, 1, 4});
    MeshRenderer* model = Mesh(PrimitiveType::Capsule, "Materials/Zombie", {0, 1, 4});
    model->gameObject()->layer = kUiLayer;

    GameObject* stage = GameObject::Create("Stage");
    // The stage is at the model's height and 4 units behind it, so the model lies straight ahead
    // of the preview camera.
    stage->transform()->SetPosition({0, 1, 0});
    auto* preview = stage->AddComponent<Camera>();
    preview->cullingMask = 1 << kUiLayer;
    preview->targetTexture = std::make_shared<RenderTexture>(256, 384);
    preview->backgroundColor = Color(0, 0, 0, 0);

    EXPECT_EQ(Camera::main(), camera) << "a texture camera is never the main one, even if it came first";
    // With the main camera off, the texture camera must not take its place.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->SetEnabled(true);

    // Built without naming a camera, the frame uses the main one, and target 0 means it does not
    // go to a texture.
    builder.Build(frame);
    ASSERT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.targetTexture, 0u);
    ASSERT_EQ(frame.instances.size(), 1u) << "the main camera skips the preview's layer";
    EXPECT_EQ(frame.batches[0].mesh, PrimitiveType::Box);

    // A frame holds one camera's view, so the preview gets its own and the main frame is left as
    // it was.
    RenderFrame texture;
    builder.Build(texture, preview);
    EXPECT_EQ(texture.targetTexture, preview->targetTexture->id());
    EXPECT_EQ(texture.screenSize, Vector2(256, 384));
    ASSERT_EQ(texture.instances.size(), 1u);
    EXPECT_EQ(texture.batches[0].mesh, PrimitiveType::Capsule);
    EXPECT_FLOAT_EQ(preview->aspect(), 256.0f / 384.0f);

    // The backend frees a texture's GPU side once the game lets go of it.
    const uint32_t id = preview->targetTexture->id();
    std::vector<uint32_t> released;
    // Collects ids already waiting from earlier textures, so the next call can yield just this
    // one.
    RenderTexture::TakeReleased(released);
    // Drops the reference the camera held, which is the one this test created.
    preview->targetTexture.reset();
    RenderTexture::TakeReleased(released);
    EXPECT_EQ(released, std::vector<uint32_t>{id});
    EXPECT_NE(RenderTexture(1, 1).id(), id) << "ids are never reused";
}

} // namespace
