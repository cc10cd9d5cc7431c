/*
 * Generates the built-in meshes by arithmetic, each once, and hands out shared constant
 * references. Flat shapes come from AddQuad, round ones from a profile that AddLathe turns around
 * the y axis, with AddDisc closing the cylinder; the low sphere places its own vertices. These
 * helpers append to a mesh and offset their indices by the vertices already there, so they can be
 * combined. Finish measures the bounding radius before Get stores the mesh. Indices are 16-bit,
 * which limits a mesh to 65536 vertices.
 */
#include "Platform/Render/PrimitiveMesh.h"

#include "Platform/Core/Mathf.h"

#include <array>
#include <cassert>

namespace {

void AddQuad(PrimitiveMesh& m, Vector3 origin, Vector3 u, Vector3 v, Vector3 normal) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + u, normal, {1, 0}});
    m.vertices.push_back({origin + u + v, normal, {1, 1}});
    m.vertices.push_back({origin + v, normal, {0, 1}});
    // Counter-clockwise seen from the side the normal points to.
    bool ccw = Vector3::Dot(Vector3::Cross(u, v), normal) > 0;
    // Both lists split the quad along the diagonal from 0 to 2 and differ only in winding, so u
    // and v may come in either order and the face still turns toward normal.
    const uint16_t a[6] = {0, 1, 2, 0, 2, 3};
    const uint16_t b[6] = {0, 2, 1, 0, 3, 2};
    for (uint16_t i : ccw ? a : b)
        m.indices.push_back(static_cast<uint16_t>(base + i));
}

PrimitiveMesh MakeBox() {
    PrimitiveMesh m;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (float side : {-1.0f, 1.0f}) {
            Vector3 n = axes[a] * side;
            // For a = 0, u is y and v is z, whose cross product is +x, so the face at side -1 gets
            // AddQuad's reversed winding. Four vertices per face, 24 in all, keep the normals
            // flat.
            Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            AddQuad(m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
        }
    return m;
}

// A surface of revolution around y: `rings` profile points from bottom to top, each
// (radius, y, normal in the profile plane).
struct ProfilePoint {
    float radius, y, nr, ny;
};
// Each ring has segments + 1 vertices: the last repeats the first position but has u = 1 instead
// of 0, so a texture closes at the seam. The profile needs two points or more, since v divides by
// size - 1.
void AddLathe(PrimitiveMesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    for (size_t r = 0; r < profile.size(); ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            const ProfilePoint& p = profile[r];
            m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                                  Vector3{p.nr * c, p.ny, p.nr * sn}.normalized(),
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(profile.size() - 1)}});
        }
    int row = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            auto i0 = static_cast<uint16_t>(base + r * row + s), i1 = static_cast<uint16_t>(i0 + 1);
            auto j0 = static_cast<uint16_t>(i0 + row), j1 = static_cast<uint16_t>(j0 + 1);
            // Outward-facing counter-clockwise triangles (y up, angle running toward +z).
            for (uint16_t i : {i0, j0, i1, i1, j0, j1})
                m.indices.push_back(i);
        }
}

void AddDisc(PrimitiveMesh& m, float y, float radius, bool up, int segments) {
    auto centre = static_cast<uint16_t>(m.vertices.size());
    Vector3 n = up ? Vector3::up() : Vector3::down();
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s) {
        auto a = static_cast<uint16_t>(centre + 1 + s), b = static_cast<uint16_t>(a + 1);
        // The angle runs from +x to +z, and x cross z points down, so the upward face takes the
        // rim vertices in reverse.
        if (up) {
            for (uint16_t i : {centre, b, a})
                m.indices.push_back(i);
        } else {
            for (uint16_t i : {centre, a, b})
                m.indices.push_back(i);
        }
    }
}

std::vector<ProfilePoint> Hemisphere(float radius, float centreY, bool top, int steps) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= steps; ++i) {
        float t =
            static_cast<float>(i) / static_cast<float>(steps); // 0 at the pole (bottom) or equator (top)
        // Both halves run bottom to top, as AddLathe wants: -90 to 0 degrees below, 0 to 90 above.
        // In the capsule's lower half, step 2 of 4 is -45 degrees, giving radius 0.354 and y
        // -0.854.
        float phi = top ? t * Mathf::PI * 0.5f : -Mathf::PI * 0.5f + t * Mathf::PI * 0.5f;
        p.push_back({radius * std::cos(phi), centreY + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return p;
}

constexpr int kSegments = 16;

PrimitiveMesh MakeSphere() {
    PrimitiveMesh m;
    auto p = Hemisphere(0.5f, 0, false, 6);
    auto top = Hemisphere(0.5f, 0, true, 6);
    // Both halves hold the equator; skipping the upper copy leaves 13 rings, where a doubled one
    // would add a band of zero-area triangles.
    p.insert(p.end(), top.begin() + 1, top.end());
    AddLathe(m, p, kSegments);
    return m;
}

// A bullet is a few pixels across and hundreds may fly at once: eight sides, three rings and
// single-vertex poles, 48 triangles (the smooth sphere has 384).
PrimitiveMesh MakeLowSphere() {
    PrimitiveMesh m;
    constexpr int kSides = 8;
    constexpr float kRings[] = {-0.25f * Mathf::PI, 0, 0.25f * Mathf::PI};
    auto vertex = [&](float lat, int side) {
        float lon = 2 * Mathf::PI * static_cast<float>(side) / kSides;
        Vector3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        m.vertices.push_back({n * 0.5f, n, {static_cast<float>(side) / kSides, 0.5f + lat / Mathf::PI}});
    };
    vertex(-0.5f * Mathf::PI, 0); // 0: south pole
    for (float lat : kRings)
        for (int s = 0; s < kSides; ++s)
            vertex(lat, s);
    vertex(0.5f * Mathf::PI, 0); // last: north pole
    // The modulo joins side 8 back to side 0: ring(2, 8) is 17, the same vertex as ring(2, 0).
    auto ring = [](int r, int s) { return static_cast<uint16_t>(1 + r * kSides + (s % kSides)); };
    const auto north = static_cast<uint16_t>(m.vertices.size() - 1);
    constexpr int kLast = static_cast<int>(std::size(kRings)) - 1;
    // Counter-clockwise seen from outside.
    for (int s = 0; s < kSides; ++s) {
        for (uint16_t i : {uint16_t(0), ring(0, s), ring(0, s + 1)})
            m.indices.push_back(i);
        for (int r = 0; r < kLast; ++r)
            for (uint16_t i : {ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), ring(r, s), ring(r + 1, s + 1),
                               ring(r, s + 1)})
                m.indices.push_back(i);
        for (uint16_t i : {ring(kLast, s), north, ring(kLast, s + 1)})
            m.indices.push_back(i);
    }
    return m;
}

PrimitiveMesh MakeCapsule() {
    PrimitiveMesh m;
    auto p = Hemisphere(0.5f, -0.5f, false, 4);
    auto top = Hemisphere(0.5f, 0.5f, true, 4);
    // Here both equators stay, at y -0.5 and 0.5: the band between them is the straight wall.
    p.insert(p.end(), top.begin(), top.end());
    AddLathe(m, p, kSegments);
    return m;
}

PrimitiveMesh MakeCylinder() {
    PrimitiveMesh m;
    AddLathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, kSegments);
    // The discs bring their own rim vertices, because the wall's normals point sideways and
    // sharing them would blur the edge.
    AddDisc(m, 1, 0.5f, true, kSegments);
    AddDisc(m, -1, 0.5f, false, kSegments);
    return m;
}

PrimitiveMesh MakePlane() {
    PrimitiveMesh m;
    AddQuad(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, Vector3::up());
    return m;
}

PrimitiveMesh MakeQuad() {
    PrimitiveMesh m;
    // Faces -z, toward a camera looking down +z at it.
    AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, Vector3::back());
    return m;
}

PrimitiveMesh Finish(PrimitiveMesh m) {
    // Frame culling relies on this radius: 0.866 for the box, half its diagonal of 1.732.
    for (const MeshVertex& v : m.vertices)
        m.boundsRadius = std::max(m.boundsRadius, v.position.magnitude());
    return m;
}

} // namespace

const PrimitiveMesh& PrimitiveMesh::Get(PrimitiveType type) {
    // The order must follow PrimitiveType, since the enum value is the index.
    static const std::array<PrimitiveMesh, static_cast<size_t>(PrimitiveType::Count)> meshes = {
        Finish(MakeBox()),   Finish(MakeSphere()), Finish(MakeCapsule()),  Finish(MakeCylinder()),
        Finish(MakePlane()), Finish(MakeQuad()),   Finish(MakeLowSphere())};
    auto i = static_cast<size_t>(type);
    assert(i < meshes.size() && "unknown primitive type");
    // Where assert is compiled out, an unknown type falls back to the box.
    return meshes[i < meshes.size() ? i : 0];
}
