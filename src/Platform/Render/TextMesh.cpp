/*
 * Puts a label on the shared enabled list when enabled and takes it off when disabled.
 */
#include "Platform/Render/TextMesh.h"

void TextMesh::OnEnable() {
    _listSlot.Join(this);
}

void TextMesh::OnDisable() {
    _listSlot.Leave();
}
