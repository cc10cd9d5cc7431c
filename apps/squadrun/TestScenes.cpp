/*
 * Builds a scene chosen by name out of primitive meshes, labels and effects. BuildTestScene offers
 * the name to BuildSkillScene first, then tries its own, and falls back to the demo for the rest.
 * Demo and WorstCase share Stage and Road and place their meshes through Mesh, with Label hanging
 * numbers on them; the rich-text scene lays a canvas over the demo.
 */
#include "TestScenes.h"

#include "SceneStage.h"
#include "SkillScene.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleBurst.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIText.h"

#include <string>

namespace {

// Returns the renderer; callers reach the new object through its gameObject() to attach a label or
// a trail.
MeshRenderer* Mesh(PrimitiveType type, Vector3 at, Vector3 scale, Color color) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = type;
    r->color = color;
    return r;
}

// The label is a child of its owner, so the owner's scale applies to it too: above a capsule
// scaled to 0.6 the offset of 1.6 becomes 0.96, and the text shrinks alike.
void Label(GameObject* owner, const std::string& text, float height, Color color) {
    GameObject* go = GameObject::Create("Label", owner->transform());
    go->transform()->SetLocalPosition({0, 1.6f, 0});
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->characterSize = height;
    t->color = color;
}

// The demo roads are seen from lower and nearer than a skill scene, with the fog closer in.
void Stage() {
    BuildSceneStage({.cameraPosition = {0, 9, -9},
                     .cameraAngles = {32, 0, 0},
                     .fieldOfView = 55,
                     .fogStart = 25,
                     .fogEnd = 70});
}

// The plane mesh is 10 units across, hence length / 10. A length of 80 is centred at z 35 and runs
// from -5 to 75. The plane is 8 wide, so its edges at 4.0 meet the inner faces of the side boxes,
// which are 0.4 wide and centred at 4.2.
void Road(float length) {
    Mesh(PrimitiveType::Plane, {0, 0, length * 0.5f - 5}, {0.8f, 1, length / 10}, Color(0.32f, 0.34f, 0.38f));
    for (float side : {-4.2f, 4.2f})
        Mesh(PrimitiveType::Box, {side, 0.15f, length * 0.5f - 5}, {0.4f, 0.3f, length},
             Color(0.9f, 0.9f, 0.9f));
}

void Demo() {
    Stage();
    Road(80);
    const int numbers[] = {2, 4, 8, 16, 32};
    for (int i = 0; i < 5; ++i) {
        MeshRenderer* s =
            Mesh(PrimitiveType::Capsule, {-2.0f + i, 1, 0}, {0.6f, 0.6f, 0.6f}, Color(0.2f, 0.5f, 1));
        Label(s->gameObject(), std::to_string(numbers[i]), 0.9f, Color::white());
    }
    for (int i = 0; i < 3; ++i) {
        // Gives columns at z 12, 16 and 20, labelled 30, 55 and 80.
        MeshRenderer* c = Mesh(PrimitiveType::Cylinder, {-2.5f + 2.5f * i, 1.5f, 12.0f + 4 * i},
                               {1.2f, 1.5f, 1.2f}, Color(0.95f, 0.55f, 0.2f));
        Label(c->gameObject(), std::to_string(30 + 25 * i), 1.4f, Color::yellow());
    }
    for (int i = 0; i < 6; ++i)
        Mesh(PrimitiveType::Box, {-3.0f + 1.2f * i, 0.5f, 30}, {1, 1, 1}, Color(0.85f, 0.2f, 0.25f));
    for (int i = 0; i < 8; ++i)
        Mesh(PrimitiveType::Capsule, {-3.5f + i, 1, 45}, {0.7f, 0.7f, 0.7f}, Color(0.4f, 0.7f, 0.3f));
    GameObject* fx = GameObject::Create("Burst");
    fx->transform()->SetPosition({0, 1.5f, 4});
    auto* burst = fx->AddComponent<ParticleBurst>();
    burst->color = Color(1, 0.85f, 0.2f);
    burst->lifetime = 5;
    burst->gravity = 0.5f;
    // Comes after the settings above so that the burst starts with them.
    burst->Play();
    Label(GameObject::Create("Title"), "关卡 1 Squad Run", 1.0f, Color::white());
    // Found again by name because the created object went straight into Label, which returns
    // nothing. The text itself ends up 1.6 higher, at y 5.8.
    GameObject::Find("Title")->transform()->SetPosition({0, 4.2f, 6});
}

// The loop limits set the load this scene stands for, so changing one changes what a draw-call
// measurement means.
void WorstCase() {
    Stage();
    Road(80);
    for (int i = 0; i < 40; ++i) {
        // The remainder picks the place in a row and the whole division picks the row: soldier 23
        // is place 3 of row 2, at x -1.2 and z 2.
        MeshRenderer* s =
            Mesh(PrimitiveType::Capsule, {(i % 10) * 0.8f - 3.6f, 1, static_cast<float>(i / 10)},
                 {0.5f, 0.5f, 0.5f}, Color(0.2f, 0.5f, 1));
        // Doubles along a row, from 2 to 1024, and starts over in the next one.
        Label(s->gameObject(), std::to_string(2 << (i % 10)), 0.7f, Color::white());
    }
    for (int i = 0; i < 400; ++i) {
        // Twenty rows of twenty, from z 5 to 27.8; each bullet gets a trail of its own.
        MeshRenderer* b = Mesh(PrimitiveType::LowSphere, {(i % 20) * 0.4f - 3.8f, 1, 5.0f + (i / 20) * 1.2f},
                               {0.15f, 0.15f, 0.15f}, Color(1, 0.9f, 0.3f));
        b->gameObject()->AddComponent<TrailRenderer>()->color = Color(1, 0.9f, 0.3f, 0.8f);
    }
    for (int i = 0; i < 200; ++i)
        Mesh(PrimitiveType::Capsule, {(i % 20) * 0.4f - 3.8f, 1, 40.0f + (i / 20) * 0.8f}, {0.5f, 0.5f, 0.5f},
             Color(0.4f, 0.7f, 0.3f));
    for (int i = 0; i < 20; ++i) {
        // Five rows of four, from z 12 to 32, so they stand among the bullets; the labels run from
        // 100 to 803.
        MeshRenderer* c = Mesh(PrimitiveType::Cylinder, {(i % 4) * 2.4f - 3.6f, 1.5f, 12.0f + (i / 4) * 5.0f},
                               {1, 1.5f, 1}, Color(0.95f, 0.55f, 0.2f));
        Label(c->gameObject(), std::to_string(100 + 37 * i), 1.2f, Color::yellow());
    }
}

// The demo with a panel of rich text over it: colours, sizes and inline sprites.
void RichTextScene() {
    Demo();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvas->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetSizeDelta({1000, 400});
    rt->SetAnchoredPosition({0, 300});
    auto* text = label->AddComponent<UIText>();
    text->fontSize = 72;
    text->SetRichText(true);
    text->SetText("<sprite name=\"y\">12.50  <sprite name=\"y_l\">3.00\n<color=#FF5050>关卡</color> "
                  "<size=96>7</size> <sprite name=\"t_qian_1\">");
}

} // namespace

bool BuildTestScene(std::string_view name) {
    // Goes first because false from there means nothing was built. A malformed skill name
    // therefore falls through to the error below.
    if (BuildSkillScene(name)) return true;
    if (name == "rich-text") {
        RichTextScene();
        return true;
    }
    if (name.empty() || name == "demo") {
        Demo();
        return true;
    }
    if (name == "worst-case") {
        WorstCase();
        return true;
    }
    // The length is passed along because a string_view need not end in a null character.
    Log::Errorf("[App] unknown test scene \"%.*s\" (known: demo, worst-case, rich-text); showing the demo",
                static_cast<int>(name.size()), name.data());
    Demo();
    // False reports the unknown name only; the demo has been built by now, so the window is not
    // left empty.
    return false;
}
