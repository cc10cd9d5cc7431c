#include "Platform/Render/PrimitiveMesh.h"

#include <gtest/gtest.h>

// Every built-in mesh is drawn with back faces culled: each triangle must wind counter-clockwise
// seen from the side its vertex normals face, and no index may point past the vertices.
TEST(PrimitiveMeshTest, TrianglesFaceTheWayTheirNormalsPoint) {
    for (int k = 0; k < static_cast<int>(PrimitiveType::Count); ++k) {
        const PrimitiveMesh& m = PrimitiveMesh::Get(static_cast<PrimitiveType>(k));
        SCOPED_TRACE(k);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_GT(m.triangleCount(), 0);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            if (face.sqrMagnitude() < 1e-12f) continue; // a lathe's pole cap
            EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
        }
    }
}

TEST(PrimitiveMeshTest, TheBulletSphereIsLowPolyAndRound) {
    const PrimitiveMesh& m = PrimitiveMesh::Get(PrimitiveType::LowSphere);
    EXPECT_LE(m.triangleCount(), 48);
    for (const MeshVertex& v : m.vertices)
        EXPECT_NEAR(v.position.magnitude(), 0.5f, 1e-5f);
    EXPECT_NEAR(m.boundsRadius, 0.5f, 1e-5f);
}
