// Per-renderer overrides of a shared material (a zombie's tint, a scrolling texture offset)
// that leave the material itself alone, so renderers keep sharing one batch.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Vector2.h"

class MaterialPropertyBlock {
public:
    void SetColor(const Color& c) {
        _color = c;
        _hasColor = true;
    }
    void SetTextureOffset(Vector2 offset) {
        _textureOffset = offset;
        _hasOffset = true;
    }
    void Clear() { _hasColor = _hasOffset = false; }

    [[nodiscard]] bool isEmpty() const { return !_hasColor && !_hasOffset; }
    [[nodiscard]] bool hasColor() const { return _hasColor; }
    [[nodiscard]] bool hasTextureOffset() const { return _hasOffset; }
    [[nodiscard]] Color color() const { return _color; }
    [[nodiscard]] Vector2 textureOffset() const { return _textureOffset; }

private:
    Color _color = Color::white();
    Vector2 _textureOffset{0, 0};
    bool _hasColor = false;
    bool _hasOffset = false;
};
