/*
 * Flattens what a camera sees into a RenderFrame. Build copies camera, fog and light first,
 * because the three passes after it read the eye position or camera axes back from the frame. Each
 * pass walks lists of enabled components, drops what is inactive or on a layer the camera does not
 * draw, and appends the rest; all but trails are also tested against the view. Meshes go through
 * _entries first, where sorting brings equal batch keys together.
 */
#include "Platform/Render/RenderFrameBuilder.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleBurst.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"

#include <algorithm>

namespace {

// Transparent last; inside each group by mesh then material, so equal keys sit together.
uint64_t BatchKey(bool transparent, PrimitiveType mesh, uint32_t materialId) {
    // The mesh type is 8 bits wide and so fits between the 32-bit id and bit 40. A transparent
    // Sphere (1) with material 7 gives 0x10100000007.
    return (static_cast<uint64_t>(transparent) << 40) | (static_cast<uint64_t>(mesh) << 32) | materialId;
}

// Culling needs one radius that holds the mesh however it is stretched, hence the largest axis;
// the absolute value covers mirrored scales.
float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

void AddQuad(std::vector<EffectVertex>& out, Vector3 c, Vector3 r, Vector3 u, Color color) {
    Vector3 a = c - r - u, b = c + r - u, d = c + r + u, e = c - r + u;
    for (const Vector3& p : {a, b, d, a, d, e})
        out.push_back({p, color});
}

} // namespace

void RenderFrameBuilder::Build(RenderFrame& out, const Camera* camera) {
    out.Clear();
    if (!camera) camera = Camera::main();
    // Clear keeps the old camera, fog and light values, so after this return only hasCamera tells
    // a reader not to use them.
    if (!camera || !camera->isActiveAndEnabled()) return;

    const Transform* ct = camera->transform();
    out.hasCamera = true;
    out.screenSize = camera->pixelSize();
    out.targetTexture = camera->targetTexture ? camera->targetTexture->id() : 0;
    out.view = camera->worldToCameraMatrix();
    out.projection = camera->projectionMatrix();
    out.cameraPosition = ct->position();
    out.cameraRight = ct->right();
    out.cameraUp = ct->up();
    out.cameraForward = ct->forward();
    out.clearColor = camera->backgroundColor;

    const RenderSettings& settings = RenderSettings::current();
    out.fog = settings.fog;
    out.fogColor = settings.fogColor;
    out.fogStart = settings.fogStartDistance;
    out.fogEnd = settings.fogEndDistance;
    out.ambient = settings.ambientLight;
    if (const Light* light = Light::main()) {
        out.lightDirection = light->direction();
        out.lightColor = Color(light->color.r * light->intensity, light->color.g * light->intensity,
                               light->color.b * light->intensity, 1);
    } else {
        out.lightDirection = Vector3{0.3f, -1, 0.4f}.normalized();
        out.lightColor = Color(0.8f, 0.8f, 0.8f, 1);
    }

    BuildMeshes(out, *camera);
    BuildLabels(out, *camera);
    BuildEffects(out, *camera);
}

void RenderFrameBuilder::BuildMeshes(RenderFrame& out, const Camera& camera) {
    _entries.clear();
    const auto& renderers = MeshRenderer::enabledRenderers();
    Vector3 eye = out.cameraPosition;
    for (size_t i = 0; i < renderers.size(); ++i) {
        const MeshRenderer* r = renderers[i];
        if (!r->isActiveAndEnabled() || !camera.DrawsLayer(r->gameObject()->layer)) continue;
        const Transform* t = r->transform();
        Vector3 centre = t->position();
        // A box scaled (1, 3, 1) is tested with 0.866 * 3 = 2.6, enough whichever way it is
        // turned.
        float radius = PrimitiveMesh::Get(r->mesh).boundsRadius * MaxAbs(t->lossyScale());
        if (!camera.IsSphereVisible(centre, radius)) continue;
        const Material* m = r->sharedMaterial();
        // An alpha below 1 in the renderer or its block is enough to move it to the transparent
        // group; the material counts by its flag, not by its colour's alpha.
        bool transparent = m->transparent || r->color.a < 1 ||
                           (r->propertyBlock().hasColor() && r->propertyBlock().color().a < 1);
        _entries.push_back({BatchKey(transparent, r->mesh, m->id()), Vector3::Distance(centre, eye), r});
    }
    // Within a key, far to near: right for transparent batches, harmless for opaque ones.
    std::sort(_entries.begin(), _entries.end(), [](const SortEntry& a, const SortEntry& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.distance != b.distance) return a.distance > b.distance;
        // std::sort is not stable, so equal distances need a tie-break to keep the draw order the
        // same from frame to frame.
        return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
    });

    for (size_t i = 0; i < _entries.size(); ++i) {
        const SortEntry& e = _entries[i];
        const MeshRenderer* r = e.renderer;
        const Material* m = r->sharedMaterial();
        // A new key opens a batch at the current end of instances; the i == 0 test also guards the
        // look back. Keys A, A, B give batches (first 0, count 2) and (first 2, count 1).
        if (i == 0 || e.key != _entries[i - 1].key) {
            out.batches.push_back(
                {r->mesh, m, ((e.key >> 40) & 1) != 0, static_cast<uint32_t>(out.instances.size()), 0});
        }
        const MaterialPropertyBlock& block = r->propertyBlock();
        Color c = m->color * r->color;
        if (block.hasColor()) c = c * block.color();
        // The block's offset replaces the material's, whereas its colour is multiplied in.
        out.instances.push_back({r->transform()->localToWorldMatrix(), c,
                                 block.hasTextureOffset() ? block.textureOffset() : m->textureOffset,
                                 m->textureScale});
        ++out.batches.back().instanceCount;
    }
}

void RenderFrameBuilder::BuildLabels(RenderFrame& out, const Camera& camera) {
    const auto& labels = TextMesh::enabledLabels();
    for (size_t i = 0; i < labels.size(); ++i) {
        const TextMesh* l = labels[i];
        if (!l->isActiveAndEnabled() || l->text.empty() || !camera.DrawsLayer(l->gameObject()->layer))
            continue;
        const Transform* t = l->transform();
        Vector3 p = t->position();
        // World height of a line, from the largest axis scale. It also feeds the culling radius
        // below: a text of size 5 at height 0.5 is tested with radius 2.5.
        float h = l->characterSize * MaxAbs(t->lossyScale());
        // Labels are short: a sphere of a few line heights is a generous bound.
        if (!camera.IsSphereVisible(p, h * static_cast<float>(l->text.size()))) continue;
        out.labels.push_back({l->text, p, l->color, h, l->anchor});
    }
}

void RenderFrameBuilder::BuildEffects(RenderFrame& out, const Camera& camera) {
    Vector3 right = out.cameraRight, up = out.cameraUp;
    const auto& bursts = ParticleBurst::enabledBursts();
    for (size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst* b = bursts[i];
        if (!b->isActiveAndEnabled() || !b->isPlaying() || !camera.DrawsLayer(b->gameObject()->layer))
            continue;
        float half = b->size * 0.5f;
        for (const ParticleBurst::Particle& p : b->particles()) {
            // Play sizes the vector and Update never shrinks it, so spent particles are still in
            // it and must be skipped by age.
            if (p.age >= b->lifetime) continue;
            // A corner lies 1.414 * half from the centre, just inside 1.5.
            if (!camera.IsSphereVisible(p.position, half * 1.5f)) continue;
            Color c = b->color;
            c.a *= 1 - p.age / std::max(b->lifetime, 1e-4f); // fade out over the life
            AddQuad(out.effects, p.position, right * half, up * half, c);
        }
    }

    const auto& trails = TrailRenderer::enabledTrails();
    for (size_t i = 0; i < trails.size(); ++i) {
        const TrailRenderer* tr = trails[i];
        int n = tr->pointCount();
        // Two points make the first segment, and n - 1 is a divisor below.
        if (!tr->isActiveAndEnabled() || n < 2 || !camera.DrawsLayer(tr->gameObject()->layer)) continue;
        // The ribbon spreads across the view: sideways to both its own direction and the eye.
        for (int k = 0; k + 1 < n; ++k) {
            Vector3 a = tr->point(k).position, b = tr->point(k + 1).position;
            Vector3 along = b - a;
            if (along.sqrMagnitude() < 1e-10f) continue;
            Vector3 side = Vector3::Cross(along, out.cameraPosition - a).normalized() * (tr->width * 0.5f);
            // Alpha climbs from 0 at point 0 to full at the last. With n = 5, segment 1 runs from
            // 0.25 to 0.5 and segment 2 starts at 0.5, so the fade has no steps.
            float ta = static_cast<float>(k) / static_cast<float>(n - 1);
            float tb = static_cast<float>(k + 1) / static_cast<float>(n - 1);
            Color ca = tr->color, cb = tr->color;
            ca.a *= ta;
            cb.a *= tb;
            for (const EffectVertex& v :
                 {EffectVertex{a - side, ca}, EffectVertex{a + side, ca}, EffectVertex{b + side, cb},
                  EffectVertex{a - side, ca}, EffectVertex{b + side, cb}, EffectVertex{b - side, cb}})
                out.effects.push_back(v);
        }
    }
}
