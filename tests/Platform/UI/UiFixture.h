// A headless engine with a portrait screen and helpers to build canvases, widgets and taps.
#pragma once

#include "Platform/Input/Input.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Support/EngineFixture.h"

// Gives each test a portrait input surface on top of the base engine fixture and drives it one
// frame at a time. The Make helpers build canvases and child rects, while the touch helpers go
// through Frame, which opens an input frame, feeds the events and only then steps the engine.
// SetUp creates no event system, so a test that wants one calls MakeEventSystem itself. The input
// feed is shared static state and is therefore reset on both sides of a test.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InputFeed::Reset();
        InputFeed::SetScreenSize({1080, 1920});
    }
    void TearDown() override {
        InputFeed::Reset();
        EngineFixture::TearDown();
    }

    static Canvas* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A child rect placed by its centre in reference units from the parent's centre.
    static RectTransform* MakeRect(const char* name, Component* parent, Vector2 centre, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    static Image* MakeImage(const char* name, Component* parent, Vector2 centre, Vector2 size) {
        return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
    }
    void MakeEventSystem() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // One frame with a finger event each.
    void Down(Vector2 p, int finger = 0) {
        Frame([&] { InputFeed::TouchDown(finger, p); });
    }
    void Move(Vector2 p, int finger = 0) {
        Frame([&] { InputFeed::TouchMove(finger, p); });
    }
    void Up(Vector2 p, int finger = 0) {
        Frame([&] { InputFeed::TouchUp(finger, p); });
    }
    // Takes two frames, so the press and the release reach the engine in separate steps.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    template <class Fn> void Frame(Fn&& events) {
        InputFeed::BeginFrame();
        events();
        Step();
    }

    // Half of the screen size set in SetUp: 1080 / 2 = 540 and 1920 / 2 = 960.
    static constexpr Vector2 kCentre{540, 960};
};
