/*
 * Draws frames with OpenGL into an offscreen picture that is copied to the window at the end. A
 * frame runs BeginFrame, then optionally BeginShadows, shadow casters and EndShadows, then
 * BeginCamera with its meshes and effects, then the interface and EndFrame; later steps rely on
 * framebuffer, viewport and uniforms left by earlier ones. Meshes and textures are copied to the
 * GPU on first use and again when their version changes, and release hooks free those copies.
 * Everything shares one State, which also remembers the bound program and the current camera pass.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

#include "engine/render/GlApi.h"
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace Engine {

namespace {
// One slot of State::Meshes. A null Owner marks the slot as free: ReleaseMesh and Destroy skip
// such slots, so their GL names are not deleted twice.
struct GpuMesh {
  const Mesh* Owner = nullptr;
  GLuint Vao = 0, Vbo = 0, Ebo = 0;
  GLsizei IndexCount = 0;
};

// One slot of State::Textures, with the same rule as GpuMesh: a null Owner means the slot is free.
struct GpuTexture {
  const Texture* Owner = nullptr;
  GLuint Name = 0;
  // The mip levels dropped when it was uploaded, to upload again when the quality changes.
  int Drop = -1;
};

// A linked program and its uniform locations. One struct serves all four programs, so a location
// stays -1 where a program lacks that uniform; GL ignores a glUniform call on location -1,
// provided the program is the one in use.
struct Program {
  GLuint Id = 0;
  GLint Model = -1, ViewProjection = -1, NormalMatrix = -1, Color = -1, Texture = -1, Lit = -1,
        AmbientSky = -1, AmbientGround = -1, LightCount = -1, LightVector = -1, LightRadiance = -1,
        LightRange = -1, CameraPosition = -1, FogMode = -1, FogColor = -1, Fog = -1, ShadowLight = -1,
        ShadowMatrix = -1, ShadowMap = -1, ShadowTexel = -1, InverseViewProjection = -1, SkyTop = -1,
        SkyHorizon = -1, SkyGround = -1, SunColor = -1, ToSun = -1, SunCos = -1, HasSun = -1;
};

// The release hooks receive only a handle, so they find the state through this pointer. Create
// sets it once setup has succeeded, and the destructor clears it if it still points at its own
// state.
GlRenderBackend::State* g_current = nullptr;

// Returns the shader's name, or 0 with the stage and the driver's log in `error`. On failure the
// shader is already deleted, so the caller has nothing to free. Logs longer than the buffer are
// cut at 2047 characters.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Builds one program from two stages and looks up its uniforms. The header goes in front of both
// sources because a #version line must come before any other shader code. On a false return
// `error` is filled; if linking was what failed, p.Id stays set so that State::Destroy can delete
// the program.
bool Link(Program& p, const char* header, const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, std::string(header) + vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, std::string(header) + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  p.Id = glCreateProgram();
  glAttachShader(p.Id, vs);
  glAttachShader(p.Id, fs);
  glLinkProgram(p.Id);
  // Deleting an attached shader only marks it: GL keeps it until the program that holds it is
  // deleted, so no shader names need to be stored.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.Id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.Id, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
  }
  // A name the linked program does not use gives -1, which is not treated as an error. That lets
  // the same list of lookups run for every program.
  auto at = [&](const char* name) { return glGetUniformLocation(p.Id, name); };
  p.Model = at("u_model");
  p.ViewProjection = at("u_viewProjection");
  p.NormalMatrix = at("u_normalMatrix");
  p.Color = at("u_color");
  p.Texture = at("u_texture");
  p.Lit = at("u_lit");
  p.AmbientSky = at("u_ambientSky");
  p.AmbientGround = at("u_ambientGround");
  p.LightCount = at("u_lightCount");
  p.LightVector = at("u_lightVector");
  p.LightRadiance = at("u_lightRadiance");
  p.LightRange = at("u_lightRange");
  p.CameraPosition = at("u_cameraPosition");
  p.FogMode = at("u_fogMode");
  p.FogColor = at("u_fogColor");
  p.Fog = at("u_fog");
  p.ShadowLight = at("u_shadowLight");
  p.ShadowMatrix = at("u_shadowMatrix");
  p.ShadowMap = at("u_shadowMap");
  p.ShadowTexel = at("u_shadowTexel");
  p.InverseViewProjection = at("u_inverseViewProjection");
  p.SkyTop = at("u_skyTop");
  p.SkyHorizon = at("u_skyHorizon");
  p.SkyGround = at("u_skyGround");
  p.SunColor = at("u_sunColor");
  p.ToSun = at("u_toSun");
  p.SunCos = at("u_sunCos");
  p.HasSun = at("u_hasSun");
  return true;
}

// The number passed to the shader as u_fogMode. The mapping is written out so that reordering the
// enum cannot change what the shader receives; a change here must be matched in the shader. A
// value outside the enum counts as no fog.
int FogModeNumber(FogMode mode) {
  switch (mode) {
  case FogMode::Off:
    return 0;
  case FogMode::Linear:
    return 1;
  case FogMode::Exponential:
    return 2;
  case FogMode::ExponentialSquared:
    return 3;
  }
  return 0;
}
} // namespace

// The GL objects and per-frame values behind the backend. Names start at 0, which GL's delete
// calls ignore, so Destroy can also run on a state that was only partly set up.
struct GlRenderBackend::State {
  std::function<void()> Present;
  Program MeshProgram, SpriteProgram, ShadowProgram, SkyProgram;
  // Sampler objects override the filter and wrap settings of whatever texture is bound to their
  // unit. For this reason the uploads below set no such parameters, and one texture can be
  // repeated on a mesh yet clamped in the interface.
  GLuint RepeatSampler = 0, ClampSampler = 0, MipSampler = 0, ShadowSampler = 0;
  // Multisampled drawing target, resolved into the picture at the end of the frame.
  GLuint MsFbo = 0, MsColor = 0, MsDepth = 0;
  // MsSamples of 1 means no multisampling, and drawing goes straight to Fbo. MaxSamples is read
  // from GL in Create and drops to 1 for good if a multisampled target turns out to be incomplete.
  int MsSamples = 1, MsWidth = 0, MsHeight = 0, MaxSamples = 1;
  // The sun's shadow map; a 1x1 map that never shadows stands in while there is none.
  GLuint ShadowFbo = 0, ShadowTexture = 0, NoShadowTexture = 0;
  int ShadowSize = 0;
  // One white texel, bound where there is no picture, so that a textured shader still has
  // something to sample.
  GLuint White = 0;
  GLuint EffectVao = 0, EffectVbo = 0, EffectEbo = 0;
  GLuint UiVao = 0, UiVbo = 0, UiEbo = 0;
  // The single-sampled picture. EndFrame copies it to the window and ReadPixels reads from it.
  GLuint Fbo = 0, ColorTexture = 0, DepthBuffer = 0;
  int TargetWidth = 0, TargetHeight = 0;
  int FrameWidth = 0, FrameHeight = 0;
  // Indexed by handle - 1. Growing this vector moves its elements, so a pointer returned by Upload
  // holds only until the next upload that adds a slot.
  std::vector<GpuMesh> Meshes;
  std::vector<uint32_t> FreeMeshes;
  std::vector<GpuTexture> Textures;
  std::vector<uint32_t> FreeTextures;
  // Kept between uploads so that their memory is reused; the contents mean nothing after the
  // upload that filled them.
  std::vector<float> Scratch;
  std::vector<uint8_t> MipScratch;
  // Per-instance matrices of a run of props.
  GLuint InstanceVbo = 0;
  std::vector<glm::mat4> InstanceScratch;

  // Program, colour, picture, blending and culling for a draw of this material.
  void PrepareSurface(const MeshDraw& draw);
  // A copy of the pass given to BeginCamera, kept because DrawEffect needs its view-projection
  // matrix later.
  CameraPass Pass;
  // The program Use last bound. It is only right while program changes inside a frame go through
  // Use; 0 means unknown.
  GLuint BoundProgram = 0;

  // ---- GPU copies of meshes and textures, in slots named by handle (slot + 1) ----

  const GpuMesh* Upload(const Mesh& mesh) {
    // Returns the GPU copy of a mesh, creating or refreshing it when needed. Handle 0 means no
    // copy yet, so handles are slot + 1: slot 0 gets handle 1. An unchanged version returns at
    // once without any GL call, which is the usual path for a mesh drawn frame after frame.
    if (mesh.BackendHandle && mesh.BackendVersion == mesh.Version()) return &Meshes[mesh.BackendHandle - 1];
    if (!mesh.BackendHandle) {
      uint32_t slot;
      if (!FreeMeshes.empty()) {
        slot = FreeMeshes.back();
        FreeMeshes.pop_back();
      } else {
        slot = static_cast<uint32_t>(Meshes.size());
        Meshes.emplace_back();
      }
      GpuMesh& g = Meshes[slot];
      g.Owner = &mesh;
      glGenVertexArrays(1, &g.Vao);
      glGenBuffers(1, &g.Vbo);
      glGenBuffers(1, &g.Ebo);
      glBindVertexArray(g.Vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ebo);
      // Eight floats per vertex, 32 bytes: position at byte 0, normal at 12, uv at 24. The layout
      // is recorded in the vertex array, so it is set up once per slot; refilling the buffer later
      // leaves it valid.
      const GLsizei stride = 8 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
      mesh.BackendHandle = slot + 1;
    }
    GpuMesh& g = Meshes[mesh.BackendHandle - 1];
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    Scratch.resize(positions.size() * 8);
    for (size_t i = 0; i < positions.size(); ++i) {
      float* v = &Scratch[i * 8];
      // Normals and uvs are used only when there is exactly one per position. With 4 positions and
      // 3 normals, all 4 vertices get the upward normal, which also keeps the reads inside the
      // array.
      const Vector3 n = normals.size() == positions.size() ? normals[i] : Vector3(0, 1, 0);
      const Vector2 uv = uvs.size() == positions.size() ? uvs[i] : Vector2(0.0f);
      v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
      v[3] = n.x, v[4] = n.y, v[5] = n.z;
      v[6] = uv.x, v[7] = uv.y;
    }
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding. So binding
    // it is enough for the indices below, while the vertex buffer must be bound by hand. Filling
    // the index buffer without the right vertex array bound would overwrite another mesh's
    // indices.
    glBindVertexArray(g.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Scratch.size() * sizeof(float)), Scratch.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(uint32_t)),
                 mesh.Triangles().data(), GL_STATIC_DRAW);
    g.IndexCount = static_cast<GLsizei>(mesh.Triangles().size());
    mesh.BackendVersion = mesh.Version();
    return &g;
  }

  // Called through the mesh release hook. Handles out of range and slots already freed are
  // ignored, so a second release cannot put the same slot on the free list twice and give it to
  // two meshes.
  void ReleaseMesh(uint32_t handle) {
    if (handle == 0 || handle > Meshes.size()) return;
    GpuMesh& g = Meshes[handle - 1];
    if (!g.Owner) return;
    glDeleteVertexArrays(1, &g.Vao);
    glDeleteBuffers(1, &g.Vbo);
    glDeleteBuffers(1, &g.Ebo);
    g = GpuMesh{};
    FreeMeshes.push_back(handle - 1);
  }

  // Returns the GL name to bind for a texture, uploading first if the copy is absent, stale or was
  // made at another mip drop. Uploading binds the texture to the active unit, so callers select
  // unit 0 first; with unit 1 active it would displace the shadow map.
  GLuint TextureName(const Texture* texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return White;
    // Only mipmapped textures shrink with the quality setting; the others stay at full size.
    // Changing the setting from 0 to 1 makes the stored Drop differ, so each mipmapped texture is
    // uploaded again the next time it is used.
    const int drop = texture->Mipmapped ? RenderQuality::Current().TextureMipDrop : 0;
    if (texture->BackendHandle && texture->BackendVersion == texture->Version() &&
        Textures[texture->BackendHandle - 1].Drop == drop)
      return Textures[texture->BackendHandle - 1].Name;
    if (!texture->BackendHandle) {
      uint32_t slot;
      if (!FreeTextures.empty()) {
        slot = FreeTextures.back();
        FreeTextures.pop_back();
      } else {
        slot = static_cast<uint32_t>(Textures.size());
        Textures.emplace_back();
      }
      Textures[slot].Owner = texture;
      glGenTextures(1, &Textures[slot].Name);
      texture->BackendHandle = slot + 1;
    }
    GLuint name = Textures[texture->BackendHandle - 1].Name;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (drop > 0) {
      int w = 0, h = 0;
      Texture::Downsample(texture->Width(), texture->Height(), texture->Pixels(), drop, w, h, MipScratch);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, MipScratch.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture->Pixels().data());
    }
    // The smaller levels are computed from level 0, so this has to follow the upload. MipSampler
    // reads those levels, and a texture without them would be incomplete under it.
    if (texture->Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    texture->BackendVersion = texture->Version();
    Textures[texture->BackendHandle - 1].Drop = drop;
    return name;
  }

  void ReleaseTexture(uint32_t handle) {
    if (handle == 0 || handle > Textures.size()) return;
    GpuTexture& g = Textures[handle - 1];
    if (!g.Owner) return;
    glDeleteTextures(1, &g.Name);
    g = GpuTexture{};
    FreeTextures.push_back(handle - 1);
  }

  // ---- drawing ----

  void Use(const Program& p) {
    if (BoundProgram != p.Id) {
      glUseProgram(p.Id);
      BoundProgram = p.Id;
    }
  }

  // Creates the picture on first use and gives it new storage only when the size changes. It
  // leaves Fbo bound after such a change, so BeginFrame binds its draw target afterwards.
  void EnsureTarget(int width, int height) {
    if (Fbo && width == TargetWidth && height == TargetHeight) return;
    if (!Fbo) {
      glGenFramebuffers(1, &Fbo);
      glGenTextures(1, &ColorTexture);
      glGenRenderbuffers(1, &DepthBuffer);
    }
    TargetWidth = width;
    TargetHeight = height;
    glBindTexture(GL_TEXTURE_2D, ColorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, DepthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("The {}x{} drawing target is not complete on this GL", width, height);
  }

  // The multisampled target for `samples` (clamped to what the GL offers); none below 2.
  void EnsureMultisample(int width, int height, int samples) {
    samples = std::min(samples, MaxSamples);
    if (samples < 2) {
      MsSamples = 1;
      return;
    }
    if (MsFbo && samples == MsSamples && width == MsWidth && height == MsHeight) return;
    if (!MsFbo) {
      glGenFramebuffers(1, &MsFbo);
      glGenRenderbuffers(1, &MsColor);
      glGenRenderbuffers(1, &MsDepth);
    }
    MsSamples = samples;
    MsWidth = width;
    MsHeight = height;
    glBindRenderbuffer(GL_RENDERBUFFER, MsColor);
    // The colour format matches the one in EnsureTarget: OpenGL ES refuses to resolve a
    // multisampled buffer into one of a different format.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, MsDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, MsFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, MsColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, MsDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("{}x multisampling is not available at {}x{}; drawing without it", samples, width, height);
      // Lowering the maximum makes later frames clamp to 1 and return early, so the failed setup
      // is neither repeated nor logged again each frame. With MsSamples at 1, DrawTarget falls
      // back to Fbo.
      MaxSamples = 1;
      MsSamples = 1;
    }
  }

  GLuint DrawTarget() const { return MsSamples > 1 ? MsFbo : Fbo; }

  // Allocates a square depth texture, again only when the size changes, and leaves the shadow
  // framebuffer bound in that case.
  void EnsureShadowMap(int size) {
    if (ShadowFbo && size == ShadowSize) return;
    if (!ShadowFbo) {
      glGenFramebuffers(1, &ShadowFbo);
      glGenTextures(1, &ShadowTexture);
    }
    ShadowSize = size;
    glBindTexture(GL_TEXTURE_2D, ShadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
    // The shadow framebuffer has depth but no colour. Desktop GL 3.3 counts it as incomplete while
    // its draw or read buffer names a missing colour attachment, so both are set to none.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("The {0}x{0} shadow map is not complete on this GL", size);
  }

  // Fills the background with the sky, right after the clear in BeginCamera. Depth is neither
  // tested nor written, so meshes drawn later cover it at any distance. Depth writing is turned
  // back on here, while BeginCamera enables the depth test again and PrepareSurface sets culling
  // and blending.
  void DrawSky(const CameraPass& pass) {
    const RenderSettings& env = pass.Environment;
    const Program& p = SkyProgram;
    Use(p);
    // The inverse takes points of the screen back into the world, so that the shader can find the
    // direction it looks along.
    const glm::mat4 inverse = glm::inverse(pass.ViewProjection);
    glUniformMatrix4fv(p.InverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(p.SkyTop, env.SkyTop.r, env.SkyTop.g, env.SkyTop.b);
    glUniform3f(p.SkyHorizon, env.SkyHorizon.r, env.SkyHorizon.g, env.SkyHorizon.b);
    glUniform3f(p.SkyGround, env.SkyGround.r, env.SkyGround.g, env.SkyGround.b);
    glUniform3f(p.SunColor, env.SunColor.r, env.SunColor.g, env.SunColor.b);
    // The first directional light in the list counts as the sun; the rest have no effect on the
    // sky. Without one, HasSun is 0 and the two sun uniforms keep their former values.
    const DrawLight* sun = nullptr;
    for (const DrawLight& l : pass.Lights)
      if (l.Directional) {
        sun = &l;
        break;
      }
    glUniform1i(p.HasSun, sun ? 1 : 0);
    if (sun) {
      // A directional light's Vector points the way the light travels, so it is negated to point
      // at the sun.
      const Vector3 toSun = -glm::normalize(sun->Vector);
      glUniform3f(p.ToSun, toSun.x, toSun.y, toSun.z);
      // SunSize is an angle in degrees, sent as its cosine so that it can be compared with a dot
      // product of unit vectors. A size of 2 gives about 0.9994; a larger sun gives a smaller
      // value.
      glUniform1f(p.SunCos, std::cos(env.SunSize * 3.14159265f / 180.0f));
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A core profile cannot draw without a vertex array bound, so the effects' one is borrowed for
    // these three vertices.
    glBindVertexArray(EffectVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  // Additive adds the source colour times its alpha and leaves the target's alpha alone. The
  // ordinary blend keeps an opaque target opaque: source alpha 0.25 over 1 gives 0.25 + 1 x 0.75 =
  // 1. `additive` has no effect when `blend` is false.
  void SetBlend(bool blend, bool additive) {
    if (!blend) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    if (additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }

  // Frees the GL objects, so the context must still be current. Meshes and textures may outlive
  // the backend; resetting their handle and version to 0 makes a later backend upload them afresh
  // instead of trusting a slot that is gone.
  void Destroy() {
    for (GpuMesh& g : Meshes)
      if (g.Owner) {
        g.Owner->BackendHandle = 0;
        g.Owner->BackendVersion = 0;
        glDeleteVertexArrays(1, &g.Vao);
        glDeleteBuffers(1, &g.Vbo);
        glDeleteBuffers(1, &g.Ebo);
      }
    for (GpuTexture& g : Textures)
      if (g.Owner) {
        g.Owner->BackendHandle = 0;
        g.Owner->BackendVersion = 0;
        glDeleteTextures(1, &g.Name);
      }
    Meshes.clear();
    Textures.clear();
    GLuint vaos[] = {EffectVao, UiVao};
    glDeleteVertexArrays(2, vaos);
    GLuint buffers[] = {EffectVbo, EffectEbo, UiVbo, UiEbo, InstanceVbo};
    glDeleteBuffers(5, buffers);
    GLuint textures[] = {White, ColorTexture, ShadowTexture, NoShadowTexture};
    glDeleteTextures(4, textures);
    GLuint samplers[] = {RepeatSampler, ClampSampler, MipSampler, ShadowSampler};
    glDeleteSamplers(4, samplers);
    GLuint fbos[] = {Fbo, MsFbo, ShadowFbo};
    glDeleteFramebuffers(3, fbos);
    GLuint renderbuffers[] = {DepthBuffer, MsColor, MsDepth};
    glDeleteRenderbuffers(3, renderbuffers);
    for (const Program* p : {&MeshProgram, &SpriteProgram, &ShadowProgram, &SkyProgram})
      if (p->Id) glDeleteProgram(p->Id);
  }
};

GlRenderBackend::GlRenderBackend() : _s(std::make_unique<State>()) {}

GlRenderBackend::~GlRenderBackend() {
  // Only the backend that the hooks point at removes them. If a later Create has taken them over,
  // they belong to that one and stay in place.
  if (g_current == _s.get()) {
    g_current = nullptr;
    Mesh::SetReleaseHook(nullptr);
    Texture::SetReleaseHook(nullptr);
  }
  _s->Destroy();
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(bool gles, std::function<void()> present,
                                                         std::string& error) {
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  State& s = *backend->_s;
  s.Present = std::move(present);
  const char* header = gles ? "#version 300 es\n" : "#version 330 core\n";
  if (!Link(s.MeshProgram, header, GlShaders::MeshVertex, GlShaders::MeshFragment, error) ||
      !Link(s.SpriteProgram, header, GlShaders::SpriteVertex, GlShaders::SpriteFragment, error) ||
      !Link(s.ShadowProgram, header, GlShaders::ShadowVertex, GlShaders::ShadowFragment, error) ||
      !Link(s.SkyProgram, header, GlShaders::SkyVertex, GlShaders::SkyFragment, error)) {
    s.Destroy();
    return nullptr;
  }

  // RepeatSampler is for mesh pictures without mip levels, ClampSampler for effects and the
  // interface, where repeating would bleed the opposite edge of a picture into its border.
  glGenSamplers(1, &s.RepeatSampler);
  glSamplerParameteri(s.RepeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(s.RepeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenSamplers(1, &s.ClampSampler);
  glSamplerParameteri(s.ClampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s.ClampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  for (GLuint sampler : {s.RepeatSampler, s.ClampSampler}) {
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  glGenSamplers(1, &s.MipSampler);
  glSamplerParameteri(s.MipSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(s.MipSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(s.MipSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(s.MipSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Depth comparison with bilinear filtering: every tap is already a 2x2 percentage-closer filter.
  glGenSamplers(1, &s.ShadowSampler);
  glSamplerParameteri(s.ShadowSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s.ShadowSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s.ShadowSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(s.ShadowSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s.ShadowSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glSamplerParameteri(s.ShadowSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // All bits set becomes depth 1.0, the far end. ShadowSampler's test passes when the compared
  // depth is less than or equal to the stored one, so any depth up to 1 counts as lit.
  const GLuint farthest = 0xFFFFFFFFu;
  glGenTextures(1, &s.NoShadowTexture);
  glBindTexture(GL_TEXTURE_2D, s.NoShadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               &farthest);
  glGetIntegerv(GL_MAX_SAMPLES, &s.MaxSamples);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &s.White);
  glBindTexture(GL_TEXTURE_2D, s.White);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

  // Effects: world positions (3 floats), uv, colour. The interface: screen positions (2 floats).
  glGenVertexArrays(1, &s.EffectVao);
  glGenBuffers(1, &s.EffectVbo);
  glGenBuffers(1, &s.EffectEbo);
  glBindVertexArray(s.EffectVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.EffectVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.EffectEbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, Uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        reinterpret_cast<void*>(offsetof(EffectVertex, Tint)));

  // The instance buffer gets no layout here: DrawMeshes attaches it to the vertex array of the
  // mesh it is drawing.
  glGenBuffers(1, &s.InstanceVbo);
  glGenVertexArrays(1, &s.UiVao);
  glGenBuffers(1, &s.UiVbo);
  glGenBuffers(1, &s.UiEbo);
  glBindVertexArray(s.UiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.UiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.UiEbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, Uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, Tint)));
  glBindVertexArray(0);

  // Sampler uniforms are part of the program's state, so setting them once is enough. Pictures go
  // on unit 0 and the shadow map on unit 1; PrepareSurface and BeginCamera bind to the same units.
  for (const Program* p : {&s.MeshProgram, &s.SpriteProgram}) {
    glUseProgram(p->Id);
    glUniform1i(p->Texture, 0);
  }
  glUseProgram(s.MeshProgram.Id);
  glUniform1i(s.MeshProgram.ShadowMap, 1);
  // These direct calls bypass Use, which is harmless because BoundProgram is still 0 at this
  // point.
  glUseProgram(0);

  // GL keeps an error until it is asked for, so this single check covers the whole setup above.
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "GL error " + std::to_string(e) + " while setting up the renderer";
    s.Destroy();
    return nullptr;
  }
  g_current = &s;
  Mesh::SetReleaseHook([](uint32_t handle) {
    if (g_current) g_current->ReleaseMesh(handle);
  });
  Texture::SetReleaseHook([](uint32_t handle) {
    if (g_current) g_current->ReleaseTexture(handle);
  });
  return backend;
}

void GlRenderBackend::BeginFrame(int width, int height) {
  State& s = *_s;
  // A minimised window can report a size of 0, and a framebuffer cannot be complete with an empty
  // attachment, so each side is at least 1.
  s.FrameWidth = std::max(1, width);
  s.FrameHeight = std::max(1, height);
  s.EnsureTarget(s.FrameWidth, s.FrameHeight);
  s.EnsureMultisample(s.FrameWidth, s.FrameHeight, RenderQuality::Current().Samples);
  // Bound after both Ensure calls, since either may leave its own framebuffer bound and may change
  // which target is used.
  glBindFramebuffer(GL_FRAMEBUFFER, s.DrawTarget());
  glViewport(0, 0, s.FrameWidth, s.FrameHeight);
  // glClear obeys the scissor rectangle and the depth mask, both of which earlier drawing may have
  // changed. Without these two lines the clear could miss part of the picture or leave old depth
  // behind.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Clockwise triangles face the viewer (see Mesh).
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Forgets the cached program, so that the first Use of the frame really binds one, whatever was
  // bound between frames.
  s.BoundProgram = 0;
}

// Redirects drawing into the shadow map, seen from the light. EndShadows must follow before camera
// drawing, because it restores the target, the viewport and the polygon offset. BeginFrame must
// have run earlier, as the frame size restored there comes from it.
void GlRenderBackend::BeginShadows(const ShadowPass& pass) {
  State& s = *_s;
  s.EnsureShadowMap(pass.Size);
  glBindFramebuffer(GL_FRAMEBUFFER, s.ShadowFbo);
  glViewport(0, 0, pass.Size, pass.Size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces cast: thin parts (blades, cloth) have only one, and the offset keeps lit faces clean.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light: 1.5 times the polygon's slope plus 3 of the smallest
  // depth steps. Without it, a lit surface compared with its own stored depth would shadow itself
  // in stripes.
  glPolygonOffset(1.5f, 3.0f);
  const Program& p = s.ShadowProgram;
  s.Use(p);
  glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(pass.LightViewProjection));
}

// Draws only depth, so material and tint are ignored. The matrix is a uniform here, not the
// per-instance attribute that the mesh program reads.
void GlRenderBackend::DrawShadowCaster(const MeshDraw& draw) {
  State& s = *_s;
  const GpuMesh* g = s.Upload(*draw.Geometry);
  if (!g || g->IndexCount == 0) return;
  s.Use(s.ShadowProgram);
  glUniformMatrix4fv(s.ShadowProgram.Model, 1, GL_FALSE, glm::value_ptr(draw.Model));
  glBindVertexArray(g->Vao);
  glDrawElements(GL_TRIANGLES, g->IndexCount, GL_UNSIGNED_INT, nullptr);
}

void GlRenderBackend::EndShadows() {
  State& s = *_s;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, s.DrawTarget());
  glViewport(0, 0, s.FrameWidth, s.FrameHeight);
}

// Clears as the camera asks and loads the uniforms that stay the same for all its meshes. They
// belong to the mesh program, so they survive switches to other programs until the next
// BeginCamera; the mesh draws set only what differs between objects.
void GlRenderBackend::BeginCamera(const CameraPass& pass) {
  State& s = *_s;
  s.Pass = pass;
  // The last transparent mesh, effect or interface drawing may have left depth writing off, and
  // then the depth clear would do nothing.
  glDepthMask(GL_TRUE);
  const RenderSettings& env = pass.Environment;
  if (pass.Clear == CameraClearFlags::SolidColor) {
    glClearColor(pass.ClearColor.r, pass.ClearColor.g, pass.ClearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (env.Sky) s.DrawSky(pass);
  } else if (pass.Clear == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const Program& p = s.MeshProgram;
  s.Use(p);
  glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(pass.ViewProjection));
  glUniform3f(p.AmbientSky, env.AmbientSky.r, env.AmbientSky.g, env.AmbientSky.b);
  glUniform3f(p.AmbientGround, env.AmbientGround.r, env.AmbientGround.g, env.AmbientGround.b);
  // Index of the light that casts the shadow within the light list, or -1 for none.
  glUniform1i(p.ShadowLight, pass.Shadowed ? pass.ShadowLight : -1);
  glUniformMatrix4fv(p.ShadowMatrix, 1, GL_FALSE, glm::value_ptr(pass.ShadowMatrix));
  // The width of one shadow map texel in texture coordinates: 1/2048, about 0.00049, for a map
  // 2048 wide.
  glUniform1f(p.ShadowTexel, pass.Shadowed && s.ShadowSize > 0 ? 1.0f / s.ShadowSize : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, pass.Shadowed ? s.ShadowTexture : s.NoShadowTexture);
  glBindSampler(1, s.ShadowSampler);
  // Back to unit 0, which the texture uploads and picture bindings expect to be active.
  glActiveTexture(GL_TEXTURE0);
  glUniform3f(p.CameraPosition, pass.Position.x, pass.Position.y, pass.Position.z);
  glUniform1i(p.FogMode, FogModeNumber(env.Fog));
  glUniform3f(p.FogColor, env.FogColor.r, env.FogColor.g, env.FogColor.b);
  glUniform3f(p.Fog, env.FogStart, env.FogEnd, env.FogDensity);
  // At most 8 lights are sent, and those past the eighth are dropped, so the order of the list
  // decides which count. The arrays below are sized for that: 8 x 4, 8 x 3 and 8 floats. Raising
  // the limit means changing them and the shader's arrays together.
  const int count = static_cast<int>(std::min<size_t>(pass.Lights.size(), 8));
  float vectors[32], radiance[24], ranges[8];
  for (int i = 0; i < count; ++i) {
    const DrawLight& l = pass.Lights[i];
    vectors[i * 4] = l.Vector.x, vectors[i * 4 + 1] = l.Vector.y, vectors[i * 4 + 2] = l.Vector.z;
    // The fourth component tells the kinds apart: 0 for a directional light, whose vector is a
    // direction, and 1 for the others.
    vectors[i * 4 + 3] = l.Directional ? 0.0f : 1.0f;
    radiance[i * 3] = l.Radiance.x, radiance[i * 3 + 1] = l.Radiance.y, radiance[i * 3 + 2] = l.Radiance.z;
    ranges[i] = l.Range;
  }
  glUniform1i(p.LightCount, count);
  if (count > 0) {
    glUniform4fv(p.LightVector, count, vectors);
    glUniform3fv(p.LightRadiance, count, radiance);
    glUniform1fv(p.LightRange, count, ranges);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

void GlRenderBackend::DrawMesh(const MeshDraw& draw) {
  State& s = *_s;
  const GpuMesh* g = s.Upload(*draw.Geometry);
  if (!g || g->IndexCount == 0) return;
  s.PrepareSurface(draw);
  glBindVertexArray(g->Vao);
  // One object: the matrix is the constant value of the per-instance attribute.
  for (int c = 0; c < 4; ++c) {
    // The matrix takes attributes 3 to 6, one per column. With the arrays disabled, each vertex
    // reads the constant set here. Constants belong to the context, not the vertex array, so they
    // are set for each draw.
    glDisableVertexAttribArray(3 + c);
    glVertexAttrib4fv(3 + c, glm::value_ptr(draw.Model[c]));
  }
  glDrawElements(GL_TRIANGLES, g->IndexCount, GL_UNSIGNED_INT, nullptr);
}

// Draws a run of objects in one call. Mesh, material and tint are taken from the first entry alone
// and only the matrices differ, so the caller must group draws that share the other three.
void GlRenderBackend::DrawMeshes(std::span<const MeshDraw> draws) {
  State& s = *_s;
  if (draws.empty()) return;
  const GpuMesh* g = s.Upload(*draws[0].Geometry);
  if (!g || g->IndexCount == 0) return;
  s.PrepareSurface(draws[0]);
  s.InstanceScratch.resize(draws.size());
  for (size_t i = 0; i < draws.size(); ++i) s.InstanceScratch[i] = draws[i].Model;
  glBindVertexArray(g->Vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.InstanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draws.size() * sizeof(glm::mat4)),
               s.InstanceScratch.data(), GL_STREAM_DRAW);
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(3 + c);
    // Column c starts at byte c x 16 of the 64-byte matrix: 0, 16, 32 and 48. The divisor of 1
    // moves on by one matrix per object instead of per vertex.
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(c) * sizeof(glm::vec4)));
    glVertexAttribDivisor(3 + c, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, g->IndexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(draws.size()));
  // The vertex array belongs to the mesh and is used again by DrawMesh and DrawShadowCaster, so
  // the per-instance arrays are not left enabled in it.
  for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(3 + c);
}

void GlRenderBackend::State::PrepareSurface(const MeshDraw& draw) {
  State& s = *this;
  const Material& m = *draw.Surface;
  const Program& p = s.MeshProgram;
  s.Use(p);
  glUniform4f(p.Color, draw.Tint.r, draw.Tint.g, draw.Tint.b, draw.Tint.a);
  glUniform1i(p.Lit, m.Lit ? 1 : 0);
  // Unit 0 has to be active before TextureName, which may upload and so bind to the active unit.
  glActiveTexture(GL_TEXTURE0);
  const Texture* picture = m.GetTexture().get();
  glBindTexture(GL_TEXTURE_2D, s.TextureName(picture));
  glBindSampler(0, picture && picture->Mipmapped ? s.MipSampler : s.RepeatSampler);
  // Additive matters only for a transparent material. Transparent surfaces test depth but do not
  // write it, so they do not hide what is drawn behind them later; opaque meshes should therefore
  // come first.
  s.SetBlend(m.Transparent, m.Additive);
  glDepthMask(m.Transparent ? GL_FALSE : GL_TRUE);
  if (m.DoubleSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
}

// Draws world-space triangles with the matrix of the last BeginCamera, so it must come after it.
// Depth is tested but not written: meshes hide effects, while effects do not cut into one another.
void GlRenderBackend::DrawEffect(std::span<const EffectVertex> vertices, std::span<const uint32_t> indices,
                                 const Texture* texture, EffectBlend blend) {
  State& s = *_s;
  const Program& p = s.SpriteProgram;
  s.Use(p);
  // Set on each call because DrawInterface shares this program and replaces the matrix with its
  // own.
  glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(s.Pass.ViewProjection));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.TextureName(texture));
  glBindSampler(0, s.ClampSampler);
  s.SetBlend(true, blend == EffectBlend::Additive);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(s.EffectVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.EffectVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Draws the interface over the picture, in command order, with no depth test, so later commands
// cover earlier ones. All commands share one upload of vertices and indices and differ in index
// range, image and clip.
void GlRenderBackend::DrawInterface(const UiDrawList& list, int width, int height) {
  State& s = *_s;
  if (list.Commands.empty()) return;
  const Program& p = s.SpriteProgram;
  s.Use(p);
  // Maps pixels with the origin at the bottom left straight to clip space: with a width of 800, x
  // = 400 lands at 0, the middle.
  const glm::mat4 pixels =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  s.SetBlend(true, false);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, s.ClampSampler);
  glBindVertexArray(s.UiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.UiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices.size() * sizeof(UiVertex)),
               list.Vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices.size() * sizeof(uint32_t)),
               list.Indices.data(), GL_STREAM_DRAW);
  for (const UiDrawCommand& c : list.Commands) {
    // Skips commands that are empty or reach past the index list, which would make GL read outside
    // the buffer. With 100 indices, a start of 90 and a count of 12 end at 102, so that command is
    // dropped.
    if (c.IndexCount == 0 || static_cast<size_t>(c.IndexStart) + c.IndexCount > list.Indices.size()) continue;
    if (c.Clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21, a
      // width of 11. Clip goes to glScissor unscaled, so it must be in target pixels from the
      // bottom left. A negative size is a GL error, hence the floor of 0.
      const int x0 = static_cast<int>(std::floor(c.Clip.xMin())),
                y0 = static_cast<int>(std::floor(c.Clip.yMin()));
      const int x1 = static_cast<int>(std::ceil(c.Clip.xMax())),
                y1 = static_cast<int>(std::ceil(c.Clip.yMax()));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, s.TextureName(c.Image));
    // With an index buffer bound, the last argument is a byte offset into it: a start of 6 becomes
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.IndexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.IndexStart) * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::EndFrame() {
  State& s = *_s;
  glBindVertexArray(0);
  // Blits obey the scissor rectangle, so it must be off for the whole picture to be copied.
  glDisable(GL_SCISSOR_TEST);
  // Two steps are needed because a multisampled buffer can only be resolved at equal size, not
  // stretched. The samples are first merged into Fbo, and that picture is then scaled to the
  // window.
  if (s.MsSamples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.MsFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.Fbo);
    glBlitFramebuffer(0, 0, s.FrameWidth, s.FrameHeight, 0, 0, s.FrameWidth, s.FrameHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const int ww = Screen::WindowWidth(), wh = Screen::WindowHeight();
  // At equal size the pixels are copied exactly; otherwise, such as 1280x720 shown in 1920x1080,
  // they are smoothed.
  const bool same = ww == s.FrameWidth && wh == s.FrameHeight;
  glBlitFramebuffer(0, 0, s.FrameWidth, s.FrameHeight, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (s.Present) s.Present();
}

// Gives the picture as RGBA bytes, top row first. It reads Fbo, which with multisampling receives
// the frame only in EndFrame, so call it after that. Returns false, with the outputs untouched, if
// no frame was begun.
bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  State& s = *_s;
  if (!s.Fbo || s.FrameWidth <= 0) return false;
  width = s.FrameWidth;
  height = s.FrameHeight;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.Fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgba.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL returns the bottom row first, so the rows are copied in reverse: with a height of 3, output
  // row 0 comes from row 2.
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &bottomUp[(height - 1 - y) * row], row);
  return true;
}

} // namespace Engine
