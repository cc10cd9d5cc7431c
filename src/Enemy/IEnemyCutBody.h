// A zombie body that can fall apart: the templates call it (from an animation event).
#pragma once

class IEnemyCutBody {
public:
    virtual ~IEnemyCutBody() = default;
    virtual void ShowCutBody() = 0;
};
