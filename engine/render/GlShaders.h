#pragma once
// GLSL sources of the OpenGL backend, written in the subset that compiles both as desktop
// "#version 330 core" and as "#version 300 es"; the backend puts the version line in front.
namespace Engine::GlShaders {

// Meshes: lit (ambient plus directional and point lights, Lambert) or unlit, textured, with fog.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  // Mesh coordinates have v up; pictures are stored top row first.
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
  gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* MeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform bool u_lit;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec4 u_lightVector[8];
uniform vec3 u_lightRadiance[8];
uniform float u_lightRange[8];
uniform vec3 u_cameraPosition;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fog;
out vec4 o_color;

float FogVisibility(float d) {
  if (u_fogMode == 1) return clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
  if (u_fogMode == 2) return exp(-u_fog.z * d);
  if (u_fogMode == 3) return exp(-(u_fog.z * d) * (u_fog.z * d));
  return 1.0;
}

void main() {
  vec4 base = u_color * texture(u_texture, v_uv);
  vec3 rgb = base.rgb;
  if (u_lit) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_ambient;
    for (int i = 0; i < 8; ++i) {
      if (i >= u_lightCount) break;
      vec3 toLight;
      float attenuation = 1.0;
      if (u_lightVector[i].w == 0.0) {
        toLight = -normalize(u_lightVector[i].xyz);
      } else {
        vec3 d = u_lightVector[i].xyz - v_world;
        float distance = length(d);
        toLight = d / max(distance, 1e-4);
        float x = clamp(distance / u_lightRange[i], 0.0, 1.0);
        attenuation = (1.0 - x * x) * (1.0 - x * x);
      }
      light += u_lightRadiance[i] * max(dot(n, toLight), 0.0) * attenuation;
    }
    rgb *= light;
  }
  rgb = mix(u_fogColor, rgb, FogVisibility(length(v_world - u_cameraPosition)));
  o_color = vec4(rgb, base.a);
}
)";

// Trails, particles and the interface: coloured, textured triangles.
inline constexpr const char* SpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* SpriteFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
  o_color = v_color * texture(u_texture, v_uv);
}
)";

} // namespace Engine::GlShaders
