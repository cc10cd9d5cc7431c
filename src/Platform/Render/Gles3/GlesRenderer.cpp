/*
 * Draws frames with OpenGL ES 3: instanced meshes, effects and labels for the scene, then the UI,
 * using one shader program for meshes and one for the rest. Initialize needs a current GL context
 * and comes first; a frame then runs BeginFrame, DrawScene for a camera, DrawUi and EndFrame.
 * Effects, labels and UI queue triangles in State::sprites, which FlushSprites uploads, draws and
 * empties, so the queue must be flushed before its texture, clip or matrix changes. Picture
 * textures load on first use and stay; render-texture targets are made on demand and dropped once
 * their ids are released.
 */
#include "Platform/Render/Gles3/GlesRenderer.h"

#include "Platform/Core/Log.h"
#include "Platform/Render/Gles3/LabelAtlas.h"
#include "Platform/Render/Material.h"
#include "Platform/Render/PrimitiveMesh.h"
#include "Platform/Render/RenderFrame.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Render/UiBatching.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/UI/UiDrawList.h"

#include <GLES3/gl3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#include <SDL_image.h>
#endif

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

// Sixteen floats of matrix, four of colour and four of uv offset and scale make 96 bytes, the
// stride DrawScene hands to GL.
static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instances are uploaded as they stand");

namespace {

// A vertex attribute holds at most four floats, so the model matrix arrives as four columns at
// locations 3 to 6. Initialize and DrawScene repeat these locations as plain numbers, so they must
// change together. The uv is scaled first and then offset: 0.5 with scale 2 and offset 0.25 gives
// 1.25, which relies on the texture repeating. The #version line has to stay first in the string.
const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvOffsetScale;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vUv = aUv * aUvOffsetScale.zw + aUvOffsetScale.xy;
    vColor = aColor;
    gl_Position = uViewProj * w;
})";

// The order is texture, light, grey, fog, so a grey object still fades into a coloured fog.
// uLightDir is the way the light travels, hence the minus; faces turned away from it get the
// ambient light alone. Fog grows with distance from the eye: with a range of 10 to 30, a pixel 20
// away is mixed half and half. The 0.001 floor keeps the division finite when start and end are
// equal.
const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uGrey;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
    // A plain colour skips the lookup of the white texel: the same colour, less work per pixel.
    vec4 c = uTextured == 1 ? vColor * texture(uTex, vUv) : vColor;
    if (uUnlit == 0) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uGrey == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    if (uFog == 1) {
        float f = clamp((length(vWorld - uCamPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    oColor = c;
})";

// Labels, effects and UI: positioned, textured, coloured vertices.
const char* kSpriteVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPos, 1.0);
})";

// UI text quads carry u + 2 and sample the label texture, so text and the UI atlas page draw
// in one call.
const char* kSpriteFs = R"(#version 300 es
precision mediump float;
in highp vec2 vUv; // full precision: label uvs sit at 2..3, where half floats step 4 texels
in vec4 vColor;
uniform sampler2D uTex;
uniform sampler2D uLabels;
uniform int uGrey;
uniform int uCoverage;
out vec4 oColor;
void main() {
    // Both sampled outside the choice: a lookup under a branch has no derivatives for its mipmap.
    vec4 picture = texture(uTex, vUv);
    // The text atlas holds coverage only, in its one channel: white text of that opacity.
    if (uCoverage == 1) picture = vec4(1.0, 1.0, 1.0, picture.r);
    vec4 label = vec4(1.0, 1.0, 1.0, texture(uLabels, vUv - vec2(2.0, 0.0)).r);
    vec4 t = vUv.x >= 1.5 ? label : picture;
    vec4 c = vColor * t;
    if (uGrey == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    oColor = c;
})";

// Initialize reads the uv from float 3 and the colour as four floats from float 5, so the fields
// must keep this order without gaps.
struct SpriteVertex {
    float x, y, z, u, v;
    Color color;
};

// Returns the shader even when compiling failed; the program then fails to link, and Link turns
// that into 0.
GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Errorf("[Render] shader does not compile: %s", log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program goes, so the program can release both
    // from here on.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Errorf("[Render] shaders do not link: %s", log);
        // Zero is no program: Initialize tests for it, and deleting 0 in the destructor does
        // nothing.
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A render texture's GPU side: colour texture plus depth, bound as one framebuffer.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// GL ignores the name 0 when deleting, so a partly made target can be passed too. The reset leaves
// fbo at 0, the value EnsureTarget takes as not built.
void DeleteTarget(Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// A primitive's static buffers. The vertex array remembers the vertex layout and the index buffer,
// so a draw binds it and adds the instance pointers.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    int triangles = 0;
};

} // namespace

struct GlesRenderer::State {
    GLuint meshProgram = 0, spriteProgram = 0;
    std::array<GpuMesh, static_cast<size_t>(PrimitiveType::Count)> meshes{};
    GLuint instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    // One white pixel, bound where a draw has no picture or its picture failed to load.
    GLuint white = 0;
    LabelAtlas atlas;
    // Keyed by resource path. Failed paths map to `white`, so an entry does not always own its
    // texture.
    std::unordered_map<std::string, GLuint> textures;
    std::unordered_map<uint32_t, Target> targets; // by RenderTexture id
    std::vector<uint32_t> released;               // reused every frame
    // Triangles waiting for FlushSprites, three vertices each.
    std::vector<SpriteVertex> sprites;            // reused every frame
    RenderStats stats;
    // Set by BeginFrame. DrawScene returns the viewport to it after a render texture, and DrawUi
    // and ReadPixels take their size from it.
    Vector2 screen{1, 1};

    // Locations are looked up once, in Initialize; GL ignores writes to -1, the location of a
    // uniform the linked program does not use.
    struct MeshUniforms {
        GLint viewProj, grey, unlit, lightDir, lightColor, ambient, camPos, fog, fogColor, fogRange, tex,
            textured;
    } mu{};
    struct SpriteUniforms {
        GLint matrix, grey, tex, coverage, labels;
    } su{};

    GLuint Texture(const std::string& path);
    // A texture made at run time by id (a render texture's colour), white when unknown.
    GLuint RunTimeTexture(uint32_t id) const {
        auto it = targets.find(id);
        return it == targets.end() ? white : it->second.color;
    }
    // The framebuffer of render texture `id`, made (or remade at a new size) on demand.
    Target* EnsureTarget(uint32_t id, int width, int height);
    std::string spritePath; // reused for inline sprite paths, so drawing them allocates nothing
    void FlushSprites(const Matrix4x4& matrix, GLuint texture, bool grey);
    void Quad(Vector3 origin, Vector3 right, Vector3 up, float u0, float v0, float u1, float v1, Color top,
              Color bottom);
};

GlesRenderer::GlesRenderer() : _s(std::make_unique<State>()) {}

// The GL context must still be current here, since the names are released with GL calls.
GlesRenderer::~GlesRenderer() {
    State& s = *_s;
    for (GpuMesh& m : s.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteVertexArrays(1, &s.spriteVao);
    glDeleteBuffers(1, &s.spriteVbo);
    glDeleteTextures(1, &s.white);
    // Failed loads share the white texture, deleted just above; skipping it avoids deleting one
    // name twice.
    for (auto& [path, tex] : s.textures)
        if (tex != s.white) glDeleteTextures(1, &tex);
    for (auto& [id, target] : s.targets)
        DeleteTarget(target);
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.spriteProgram);
}

// Returns false when either program fails to link, before buffers or textures are made.
bool GlesRenderer::Initialize(std::string_view fontPath) {
    State& s = *_s;
    s.meshProgram = Link(kMeshVs, kMeshFs);
    s.spriteProgram = Link(kSpriteVs, kSpriteFs);
    if (!s.meshProgram || !s.spriteProgram) return false;
    auto& mu = s.mu;
    GLuint mp = s.meshProgram;
    mu.viewProj = glGetUniformLocation(mp, "uViewProj");
    mu.grey = glGetUniformLocation(mp, "uGrey");
    mu.unlit = glGetUniformLocation(mp, "uUnlit");
    mu.lightDir = glGetUniformLocation(mp, "uLightDir");
    mu.lightColor = glGetUniformLocation(mp, "uLightColor");
    mu.ambient = glGetUniformLocation(mp, "uAmbient");
    mu.camPos = glGetUniformLocation(mp, "uCamPos");
    mu.fog = glGetUniformLocation(mp, "uFog");
    mu.fogColor = glGetUniformLocation(mp, "uFogColor");
    mu.fogRange = glGetUniformLocation(mp, "uFogRange");
    mu.tex = glGetUniformLocation(mp, "uTex");
    mu.textured = glGetUniformLocation(mp, "uTextured");
    // Filled by position, so this order must match the fields of SpriteUniforms.
    s.su = {glGetUniformLocation(s.spriteProgram, "uMatrix"), glGetUniformLocation(s.spriteProgram, "uGrey"),
            glGetUniformLocation(s.spriteProgram, "uTex"), glGetUniformLocation(s.spriteProgram, "uCoverage"),
            glGetUniformLocation(s.spriteProgram, "uLabels")};

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // The default minifying filter wants mipmaps; without them or this setting the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &s.instanceVbo);
    for (size_t k = 0; k < s.meshes.size(); ++k) {
        const PrimitiveMesh& src = PrimitiveMesh::Get(static_cast<PrimitiveType>(k));
        GpuMesh& m = s.meshes[k];
        glGenVertexArrays(1, &m.vao);
        // The vertex array records what follows: each attribute's layout with the buffer bound at
        // that moment, and the index buffer.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(src.vertices.size() * sizeof(MeshVertex)),
                     src.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(src.indices.size() * sizeof(uint16_t)),
                     src.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(src.indices.size());
        m.triangles = src.triangleCount();
        // Locations 3 to 8 advance once per instance instead of once per vertex. Their pointers
        // are not set here because DrawScene aims them at each batch's own range.
        for (GLuint a = 3; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }

    glGenVertexArrays(1, &s.spriteVao);
    glBindVertexArray(s.spriteVao);
    // The buffer has no storage yet. FlushSprites refills this same buffer name, so the pointers
    // recorded below stay good.
    glGenBuffers(1, &s.spriteVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // A missing font leaves labels undrawn but the scene still renders.
    s.atlas.Initialize(fontPath);
    return true;
}

namespace {

// A picture file as RGBA rows, top first. The browser decoded the package's images while it
// loaded them; the desktop decodes with SDL2_image.
bool LoadRgba(const std::string& file, std::vector<uint8_t>& rgba, int& width, int& height,
              std::string& error) {
#ifdef __EMSCRIPTEN__
    // The returned block is the caller's, so it is copied and then freed.
    char* pixels = emscripten_get_preloaded_image_data(file.c_str(), &width, &height);
    if (!pixels) {
        error = "the browser did not decode it";
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::free(pixels);
    return true;
#else
    SDL_Surface* raw = IMG_Load(file.c_str());
    // A decoded file can come in many pixel layouts; this one has bytes in R, G, B, A order on a
    // little-endian machine, as the GL upload expects.
    SDL_Surface* img = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!img) {
        error = IMG_GetError();
        return false;
    }
    width = img->w;
    height = img->h;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the result
    // has no gaps between rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                    static_cast<const uint8_t*>(img->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(img->pitch),
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(img);
    return true;
#endif
}

} // namespace

// Gives a texture to bind in each case: white for an empty path or one that does not load. A load
// leaves the new texture bound on the active unit, so callers bind what they need after this call.
GLuint GlesRenderer::State::Texture(const std::string& path) {
    if (path.empty()) return white;
    if (auto it = textures.find(path); it != textures.end()) return it->second;
    GLuint tex = white;
    std::string file = ResourcePath::Find(path, ".png");
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Kept when ResourcePath::Find returns nothing; LoadRgba replaces it when decoding fails.
    std::string error = "no such file";
    if (!file.empty() && LoadRgba(file, rgba, w, h, error)) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Unpack alignment is global GL state, so it is set here and not assumed; RGBA rows are
        // multiples of four bytes at any width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // The minifying filter below reads mipmaps, so the chain has to exist.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT); // offsets scroll textures
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        Log::Errorf("[Render] texture \"%s\" could not be loaded: %s", path.c_str(), error.c_str());
    }
    textures.emplace(path, tex); // failures too, so the error is logged once
    return tex;
}

Target* GlesRenderer::State::EnsureTarget(uint32_t id, int width, int height) {
    // A new id gets an empty target, whose fbo of 0 sends it on to be built. References into an
    // unordered_map survive later insertions, so the returned pointer holds until this id is
    // erased.
    Target& t = targets[id];
    if (t.fbo && t.width == width && t.height == height) return &t;
    if (t.fbo) DeleteTarget(t);
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null data reserves storage with undefined contents; DrawScene clears it before drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // No mipmaps are made for this texture, so its filter must be one that does without them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Errorf("[Render] render texture %u (%dx%d) cannot be drawn into (status 0x%x)", id, width,
                    height, status);
        // With the entry gone, the next call for this id starts from nothing and does not find a
        // half-made target.
        DeleteTarget(t);
        targets.erase(id);
        return nullptr;
    }
    return &t;
}

// Appends the triangles a-b-c and a-c-d, going round from the lower-left corner. Taking right and
// up as vectors lets world labels that face the camera share this with flat UI text. The lower
// corners get v1 and `bottom`, the upper ones v0 and `top`, and the colours in between are
// interpolated, which makes gradient text.
void GlesRenderer::State::Quad(Vector3 o, Vector3 r, Vector3 u, float u0, float v0, float u1, float v1,
                               Color top, Color bottom) {
    // o is the lower-left corner; v0 is the top row of the image.
    Vector3 a = o, b = o + r, c = o + r + u, d = o + u;
    SpriteVertex va{a.x, a.y, a.z, u0, v1, bottom}, vb{b.x, b.y, b.z, u1, v1, bottom};
    SpriteVertex vc{c.x, c.y, c.z, u1, v0, top}, vd{d.x, d.y, d.z, u0, v0, top};
    for (const SpriteVertex& v : {va, vb, vc, va, vc, vd})
        sprites.push_back(v);
}

// Draws the queue with one texture and empties it; an empty queue costs no draw call. Blending,
// depth test and scissor are the caller's to set, and must be right at the flush, not when the
// triangles were queued.
void GlesRenderer::State::FlushSprites(const Matrix4x4& matrix, GLuint texture, bool grey) {
    if (sprites.empty()) return;
    glUseProgram(spriteProgram);
    glUniformMatrix4fv(su.matrix, 1, GL_FALSE, matrix.m);
    glUniform1i(su.grey, grey ? 1 : 0);
    glUniform1i(su.tex, 0);
    // Set for scene labels, which pass the atlas as their main texture with unshifted uvs. UI text
    // goes through uLabels instead.
    glUniform1i(su.coverage, texture == atlas.texture() ? 1 : 0);
    glUniform1i(su.labels, 1);
    glActiveTexture(GL_TEXTURE1);
    // The shader samples both textures for each pixel, so white fills in when there is no label
    // texture.
    glBindTexture(GL_TEXTURE_2D, atlas.texture() ? atlas.texture() : white);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Replacing the whole store lets GL keep the old one for draws that still read it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)),
                 sprites.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
    ++stats.draw_calls;
    stats.triangles += static_cast<int>(sprites.size() / 3);
    sprites.clear();
}

void GlesRenderer::BeginFrame(Vector2 screenSize) {
    RenderTexture::TakeReleased(_s->released);
    // An id that was never drawn into has no target and is passed over.
    for (uint32_t id : _s->released)
        if (auto it = _s->targets.find(id); it != _s->targets.end()) {
            DeleteTarget(it->second);
            _s->targets.erase(it);
        }
    _s->stats = {};
    _s->screen = screenSize;
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    // glClear obeys the scissor box and the depth mask, so both are reset before it; a leftover
    // clip would leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlesRenderer::DrawScene(const RenderFrame& f) {
    State& s = *_s;
    // Without a camera the black from BeginFrame stays.
    if (!f.hasCamera) return;
    // An id of 0 means the screen. For a texture, a changed frame size makes EnsureTarget rebuild
    // the target.
    if (f.targetTexture) {
        const Target* t = s.EnsureTarget(f.targetTexture, static_cast<int>(f.screenSize.x),
                                         static_cast<int>(f.screenSize.y));
        if (!t) return;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glViewport(0, 0, t->width, t->height);
        glDisable(GL_SCISSOR_TEST);
        // A texture keeps the camera's alpha, so what it shows can sit on a panel's picture.
        glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, f.clearColor.a);
    } else {
        glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
    }
    glDepthMask(GL_TRUE);
    // Colour and depth start afresh for each call, so a second camera on the screen replaces the
    // first one's picture.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE); // primitives are closed or meant to be seen from both sides
    // Points are multiplied on the right, so the view applies first and the projection second.
    Matrix4x4 viewProj = f.projection * f.view;

    // Instances of every batch in one upload; each batch points its attributes at its range.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.instances.size() * sizeof(MeshInstance)),
                 f.instances.data(), GL_STREAM_DRAW);
    // glUniform calls write to the program in use, so this comes before them. The values up to the
    // loop hold for all batches of this frame.
    glUseProgram(s.meshProgram);
    auto& mu = s.mu;
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(mu.lightDir, f.lightDirection.x, f.lightDirection.y, f.lightDirection.z);
    glUniform3f(mu.lightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
    glUniform3f(mu.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform3f(mu.camPos, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    glUniform1i(mu.fog, f.fog ? 1 : 0);
    glUniform3f(mu.fogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
    glUniform2f(mu.fogRange, f.fogStart, f.fogEnd);
    glUniform1i(mu.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshBatch& b : f.batches) {
        const GpuMesh& m = s.meshes[static_cast<size_t>(b.mesh)];
        const Material* mat = b.material ? b.material : Material::Default();
        // Transparent batches are tested against depth but do not write it, so they never hide one
        // another. Blending needs what lies behind to be drawn already, which rests on the order
        // of f.batches.
        if (b.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        const GLuint texture = s.Texture(mat->texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Comparing with `white` also covers a failed load, which then draws in its plain instance
        // colour.
        glUniform1i(mu.textured, texture != s.white ? 1 : 0);
        glUniform1i(mu.grey, mat->grey ? 1 : 0);
        glUniform1i(mu.unlit, mat->unlit ? 1 : 0);
        glBindVertexArray(m.vao);
        // The pointers below capture whichever buffer is bound here, and binding the vertex array
        // does not bring that binding back.
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        // Byte offset of the batch's first instance: firstInstance = 10 starts at 960. ES 3.0 draw
        // calls take no base instance, so the pointers move instead.
        auto base = static_cast<uintptr_t>(b.firstInstance) * sizeof(MeshInstance);
        for (GLuint col = 0; col < 4; ++col)
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
        // Reads four floats from uvOffset on, so the scale must directly follow the offset in
        // MeshInstance.
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, uvOffset)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++s.stats.draw_calls;
        s.stats.triangles += m.triangles * static_cast<int>(b.instanceCount);
    }

    // Effects: blended, depth-tested against the meshes, writing no depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Effect vertices arrive as ready triangles. Their uv is the middle of the white pixel, so the
    // vertex colour passes through unchanged.
    for (const EffectVertex& v : f.effects)
        s.sprites.push_back({v.position.x, v.position.y, v.position.z, 0.5f, 0.5f, v.color});
    s.FlushSprites(viewProj, s.white, false);

    // Labels stay readable over the bodies they belong to: no depth test.
    glDisable(GL_DEPTH_TEST);
    for (const LabelItem& l : f.labels) {
        const LabelAtlas::Entry* e = s.atlas.Get(l.text);
        if (!e) continue;
        // l.height is the height of one text line. With 0.5, an entry 60 high and lines of 30, h
        // is 1, and an entry 120 wide gets w = 2.
        float h = l.height * e->height / s.atlas.lineHeight();
        float w = h * e->width / std::max(e->height, 1.0f);
        // Anchor 5 has column 5 % 3 = 2 and row 5 / 3 = 1, so ax = 1 and ay = 0.5: the middle of
        // the label's right edge sits at its position.
        int a = static_cast<int>(l.anchor);
        float ax = static_cast<float>(a % 3) * 0.5f;     // 0 left, 0.5 centre, 1 right
        float ay = 1 - static_cast<float>(a / 3) * 0.5f; // 1 upper, 0.5 middle, 0 lower
        Vector3 origin = l.position - f.cameraRight * (w * ax) - f.cameraUp * (h * ay);
        s.Quad(origin, f.cameraRight * w, f.cameraUp * h, e->u0, e->v0, e->u1, e->v1, l.color, l.color);
    }
    s.FlushSprites(viewProj, s.atlas.texture(), false);
    // Restored because a clear with the mask off would leave the old depth values in place.
    glDepthMask(GL_TRUE);
    if (f.targetTexture) {
        // Back to the window, since DrawUi and ReadPixels bind no framebuffer themselves.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<GLsizei>(s.screen.x), static_cast<GLsizei>(s.screen.y));
    }
}

void GlesRenderer::DrawUi(const UiDrawList& ui) {
    State& s = *_s;
    // One unit is one pixel with the origin at the bottom-left, the same as glScissor's, so clip
    // rects need no conversion.
    Matrix4x4 ortho = Matrix4x4::Orthographic(0, s.screen.x, 0, s.screen.y, -1, 1);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The item queued last; flush takes the clip and material of the whole batch from it, so it
    // changes after the flush, not before.
    const UiDrawItem* current = nullptr;
    const UiDrawItem* batchMesh = nullptr; // the batch's first mesh: its texture is the batch's
    auto clipTo = [](const UiDrawItem& item) {
        if (item.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes, so a clip turned inside out becomes empty and
            // hides the item.
            glScissor(static_cast<GLint>(item.clip.x), static_cast<GLint>(item.clip.y),
                      static_cast<GLsizei>(std::max(item.clip.width, 0.0f)),
                      static_cast<GLsizei>(std::max(item.clip.height, 0.0f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    };
    auto batchTexture = [&] {
        // A batch of text alone still needs a main texture bound, though its pixels come from the
        // label texture.
        if (!batchMesh) return s.white;
        return batchMesh->textureId ? s.RunTimeTexture(batchMesh->textureId)
                                    : s.Texture(std::string(batchMesh->sprite));
    };
    auto flush = [&] {
        // Still null when no item has been queued, so an empty list draws nothing.
        if (!current) return;
        clipTo(*current);
        s.FlushSprites(ortho, batchTexture(), current->material == UiMaterial::Grey);
        batchMesh = nullptr;
    };

    for (const UiDrawItem& item : ui.items) {
        // Items without triangles are passed over before the batch test, so they cannot split a
        // batch.
        if (UiBatching::Triangles(item) == 0) continue;
        // Items join the batch of the item before them, as the null renderer counts.
        if (current && !UiBatching::SameBatch(*current, item)) flush();
        current = &item;
        if (item.kind == UiDrawKind::Mesh && !batchMesh) batchMesh = &item;
        if (item.kind == UiDrawKind::Mesh) {
            // Pictures are uploaded top row first; a drawn texture has its bottom row first.
            const bool flip = item.textureId == 0;
            for (uint32_t i = 0; i < item.vertexCount; ++i) {
                const UiVertex& v = ui.vertices[item.firstVertex + i];
                // For a picture, a v of 0.25 counted from the bottom becomes 0.75 counted from its
                // top row.
                s.sprites.push_back(
                    {v.position.x, v.position.y, 0, v.uv.x, flip ? 1 - v.uv.y : v.uv.y, v.color});
            }
            continue;
        }
        // Text: runs of a line side by side, lines from the top, aligned inside the rect.
        uint32_t end = item.firstRun + item.runCount;
        // Lines are numbered from 0, so the highest number plus one is the count; numbers without
        // runs still take up height.
        int lines = 0;
        for (uint32_t r = item.firstRun; r < end; ++r)
            lines = std::max(lines, ui.runs[r].line + 1);
        // Zero or less means no height was given; 1.2 times the largest font size is used, so 20
        // gives 24.
        float lineHeight = item.lineHeight;
        if (lineHeight <= 0)
            for (uint32_t r = item.firstRun; r < end; ++r)
                lineHeight = std::max(lineHeight, ui.runs[r].fontSize * 1.2f);
        int a = static_cast<int>(item.alignment);
        // ay is the share of the spare height left above the text, so row 0 is the top here, the
        // reverse of the label code in DrawScene.
        float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;
        // In a rect from y = 100 to 150, one line of 24 in the middle row leaves 26 spare, and
        // blockTop is 150 - 13 = 137. Text taller than the rect makes the spare negative and
        // spills out, equally at both ends when centred.
        float blockTop =
            item.rect.y + item.rect.height - (item.rect.height - lineHeight * static_cast<float>(lines)) * ay;
        for (int line = 0; line < lines; ++line) {
            // The line is measured first because centring and right alignment need its width
            // before the first run is placed. This must add up what the drawing loop below
            // advances by; a run without an atlas entry counts nothing in both.
            float width = 0;
            for (uint32_t r = item.firstRun; r < end; ++r) {
                if (ui.runs[r].line != line) continue;
                if (!ui.runs[r].sprite.empty())
                    width += ui.runs[r].fontSize; // inline sprites are square, one font size wide
                else if (const LabelAtlas::Entry* e = s.atlas.Get(ui.runs[r].text))
                    width += e->width * ui.runs[r].fontSize / LabelAtlas::kBaseSize;
            }
            float x = item.rect.x + (item.rect.width - width) * ax;
            float top = blockTop - lineHeight * static_cast<float>(line);
            for (uint32_t r = item.firstRun; r < end; ++r) {
                const UiTextRun& run = ui.runs[r];
                if (run.line != line) continue;
                if (!run.sprite.empty()) {
                    // The picture has its own texture: draw the text so far, then the sprite,
                    // so the order on screen stays the order in the text.
                    clipTo(item);
                    // batchMesh stays set, so the text and pictures after the sprite go on with
                    // the batch's own texture.
                    s.FlushSprites(ortho, batchTexture(), item.material == UiMaterial::Grey);
                    float size = run.fontSize;
                    s.spritePath.assign("Image/");
                    s.spritePath.append(run.sprite);
                    // The sprite keeps its own colours and takes just the text's opacity, so both
                    // fade together.
                    Color tint(1, 1, 1, run.color.a);
                    s.Quad({x, top - (lineHeight + size) * 0.5f, 0}, {size, 0, 0}, {0, size, 0}, 0, 0, 1, 1,
                           tint, tint);
                    s.FlushSprites(ortho, s.Texture(s.spritePath), item.material == UiMaterial::Grey);
                    x += size;
                    continue;
                }
                const LabelAtlas::Entry* e = s.atlas.Get(run.text);
                if (!e) continue;
                // Entry sizes are measured at kBaseSize and scaled here, so a run at half that
                // size draws half as wide and high.
                float k = run.fontSize / LabelAtlas::kBaseSize;
                float w = e->width * k, h = e->height * k;
                Color topColor = run.color, bottomColor = run.color;
                if (item.gradient) {
                    // The gradient replaces the run's colour but not its alpha, so faded text
                    // stays faded.
                    topColor = Color(item.gradientTop.r, item.gradientTop.g, item.gradientTop.b, run.color.a);
                    bottomColor = Color(item.gradientBottom.r, item.gradientBottom.g, item.gradientBottom.b,
                                        run.color.a);
                }
                // Centres the run in its line: with top = 137, a line of 24 and h = 20, y is 137 -
                // 22 = 115, leaving 2 above and below.
                float y = top - (lineHeight + h) * 0.5f;
                // The + 2 marks the quad as text: the sprite shader reads the label texture from u
                // = 1.5 up. Picture uvs must therefore stay below 1.5.
                s.Quad({x, y, 0}, {w, 0, 0}, {0, h, 0}, e->u0 + 2, e->v0, e->u1 + 2, e->v1, topColor,
                       bottomColor);
                x += w;
            }
        }
    }
    // The loop flushes when a batch ends, so the last one is still queued here.
    flush();
    // A clip left on would cut off whatever is drawn or cleared next.
    glDisable(GL_SCISSOR_TEST);
}

void GlesRenderer::EndFrame() {
    // With no vertex array bound, later index-buffer binds cannot change one of the meshes.
    glBindVertexArray(0);
}

RenderStats GlesRenderer::stats() const {
    return _s->stats;
}

// Reads the framebuffer bound at the time, at the size given to BeginFrame, so call it before the
// window is swapped, after which the back buffer's contents are undefined. A zero size returns
// false with rgba untouched, though width and height are already written.
bool GlesRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = static_cast<int>(_s->screen.x);
    height = static_cast<int>(_s->screen.y);
    if (width <= 0 || height <= 0) return false;
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    // With a height of 3, output row 0 is copied from GL's row 2.
    for (int y = 0; y < height; ++y) // GL's rows run bottom-up
        std::copy_n(flipped.data() + row * static_cast<size_t>(height - 1 - y), row,
                    rgba.data() + row * static_cast<size_t>(y));
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the window is opaque whatever alpha the blending left
    return true;
}
