// Drag input: pixels moved by the first finger since the previous frame, scaled to world units.
#include "Squad/MoveInput.h"

#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Shell/Scheduler.h"
#include "Squad/MouseEvent.h"
#include "Squad/MoveControl.h"

MoveInput::~MoveInput() {
    // Takes back a callback that may still be waiting from OnInit, so the scheduler does not call
    // into a destroyed object.
    Scheduler::Instance().RemoveFrame(Extend::Event::MakeCallback<&MoveInput::Activate>(this));
}

void MoveInput::Awake() {
    MoveControl* control = GetComponent<MoveControl>();
    _moveControl = control;
    _roadWidth = control ? control->RoadWidth : 10.0f;
    const float screenWidth = Input::screenSize().x;
    const float ratio = InputRatio > 0 ? InputRatio : 1.0f;
    // World units per pixel: a road of 10, ratio 1 and a screen 1000 pixels wide give 0.01, so a
    // 50 pixel drag moves 0.5 units. A screen width of 0 gives factor 0, and dragging then moves
    // nothing.
    _moveFactor = screenWidth > 0 ? (_roadWidth / ratio) / screenWidth : 0.0f;
}

void MoveInput::OnInit() {
    _isLevelStart = false;
    // Input in the frame the level is prepared belongs to whatever came before.
    Scheduler::Instance().AddFrame(1, false, Extend::Event::MakeCallback<&MoveInput::Activate>(this));
}

void MoveInput::Activate() {
    _isActive = true;
}

void MoveInput::OnStop() {
    _isActive = false;
    _isControl = false;
    _isLevelStart = false;
    _moveDeltaX = 0;
}

void MoveInput::MoveX(float x) {
    if (MoveControl* c = _moveControl.Get()) c->_xDelta = x;
}

void MoveInput::Update() {
    if (!_isActive || !_isLevelStart || Time::timeScale <= 0.001f) return;
    if (MouseEvent::IsPointDown()) {
        _isControl = true;
        // Anchoring at the touch point makes the first frame's displacement zero, so the squad
        // does not jump to the finger.
        _mouseDownPos = MouseEvent::Position();
    } else if (!_isControl) {
        if (MouseEvent::IsPointUp()) _isControl = false;
        return;
    }
    if (Input::touchCount() > 0) {
        const Vector3 pos = MouseEvent::Position();
        const float x = (pos.x - _mouseDownPos.x) * _moveFactor;
        _moveDeltaX = x;
        MoveX(x);
        // The anchor moves along with the finger, so the next frame measures only new movement and
        // not the whole drag.
        _mouseDownPos = pos;
    }
    // The release is checked after the move, so the last stretch of the drag still counts.
    if (MouseEvent::IsPointUp()) _isControl = false;
}
