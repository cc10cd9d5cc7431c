#include "Platform/Render/TextMesh.h"

namespace {
EnabledList<TextMesh>& List() {
    static EnabledList<TextMesh> list;
    return list;
}
} // namespace

TextMesh::~TextMesh() {
    List().Remove(_listSlot);
}

void TextMesh::OnEnable() {
    List().Add(this, _listSlot);
}

void TextMesh::OnDisable() {
    List().Remove(_listSlot);
}

const EnabledList<TextMesh>& TextMesh::enabledLabels() {
    return List();
}
