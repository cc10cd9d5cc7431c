/*
 * Binds the names that data files use to the C++ members they fill, for the render components, the
 * RenderSettings record and two enums. The enum tables go into static EnumNames lists, which
 * FieldCodec searches when it reads a string. Each component or record then passes TypeRegistry a
 * lambda that lists its members on a TypeBuilder. The quoted strings are therefore part of the
 * file format: a C++ member can be renamed freely, but changing its string breaks the files that
 * use it.
 */
#include "Platform/Render/RenderTypes.h"

#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleBurst.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/Resources/TypeRegistry.h"

void RegisterRenderTypes() {
    // Set replaces the enum's whole table, so a second call leaves no duplicates. Names are
    // compared exactly: "Box" reads as PrimitiveType::Box, while "box" is an unknown enum value. A
    // new enum value needs a row here before files can name it.
    EnumNames<PrimitiveType>::Set({{"Box", PrimitiveType::Box},
                                   {"Sphere", PrimitiveType::Sphere},
                                   {"Capsule", PrimitiveType::Capsule},
                                   {"Cylinder", PrimitiveType::Cylinder},
                                   {"Plane", PrimitiveType::Plane},
                                   {"Quad", PrimitiveType::Quad},
                                   {"LowSphere", PrimitiveType::LowSphere}});
    // Files may give the number instead of the name. The enum counts from 0 in declaration order,
    // so 4 means MiddleCenter, and reordering it would change what such files say.
    EnumNames<TextMeshAnchor>::Set({{"UpperLeft", TextMeshAnchor::UpperLeft},
                                    {"UpperCenter", TextMeshAnchor::UpperCenter},
                                    {"UpperRight", TextMeshAnchor::UpperRight},
                                    {"MiddleLeft", TextMeshAnchor::MiddleLeft},
                                    {"MiddleCenter", TextMeshAnchor::MiddleCenter},
                                    {"MiddleRight", TextMeshAnchor::MiddleRight},
                                    {"LowerLeft", TextMeshAnchor::LowerLeft},
                                    {"LowerCenter", TextMeshAnchor::LowerCenter},
                                    {"LowerRight", TextMeshAnchor::LowerRight}});

    TypeRegistry::Component<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("depth", &Camera::depth)
            .Field("cullingMask", &Camera::cullingMask);
    });
    TypeRegistry::Component<Light>("Light", [](TypeBuilder<Light>& t) {
        t.Field("color", &Light::color).Field("intensity", &Light::intensity);
    });
    // The material is a Property rather than a Field, so a value from a file goes through
    // SetMaterialPath instead of being written straight into a member.
    TypeRegistry::Component<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh)
            .Field("color", &MeshRenderer::color)
            .Property("material", &MeshRenderer::materialPathValue, &MeshRenderer::SetMaterialPath);
    });
    // Reading the anchor by name relies on the TextMeshAnchor table set above.
    TypeRegistry::Component<TextMesh>("TextMesh", [](TypeBuilder<TextMesh>& t) {
        t.Field("text", &TextMesh::text)
            .Field("color", &TextMesh::color)
            .Field("characterSize", &TextMesh::characterSize)
            .Field("anchor", &TextMesh::anchor);
    });
    TypeRegistry::Component<ParticleBurst>("ParticleBurst", [](TypeBuilder<ParticleBurst>& t) {
        t.Field("count", &ParticleBurst::count)
            .Field("speed", &ParticleBurst::speed)
            .Field("lifetime", &ParticleBurst::lifetime)
            .Field("size", &ParticleBurst::size)
            .Field("color", &ParticleBurst::color)
            .Field("gravity", &ParticleBurst::gravity)
            .Field("playOnEnable", &ParticleBurst::playOnEnable);
    });
    // The recorded points stay out of the list: they are run-time state that OnEnable clears.
    TypeRegistry::Component<TrailRenderer>("TrailRenderer", [](TypeBuilder<TrailRenderer>& t) {
        t.Field("time", &TrailRenderer::time)
            .Field("width", &TrailRenderer::width)
            .Field("color", &TrailRenderer::color);
    });
    TypeRegistry::Record<RenderSettings>("RenderSettings", [](TypeBuilder<RenderSettings>& t) {
        t.Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogStartDistance", &RenderSettings::fogStartDistance)
            .Field("fogEndDistance", &RenderSettings::fogEndDistance)
            .Field("ambientLight", &RenderSettings::ambientLight);
    });
}
