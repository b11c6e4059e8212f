/*
 * Turns meshes, the sun's depth pass, the sky and sprites into pixels through four vertex and
 * fragment pairs. A pair is joined only by the names of its `in` and `out` variables, so a rename
 * has to be made in both halves. The shadow pair reads the position from location 0 as the mesh
 * pair does, but takes the object's matrix as a uniform instead of an attribute. Depth from such a
 * pass is what the mesh fragment stage compares against through u_shadowMap. The sky needs no
 * vertex attributes: gl_VertexID 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), at the
 * far depth.
 */
#pragma once
// GLSL sources of the OpenGL backend, written in the subset that compiles both as desktop
// "#version 330 core" and as "#version 300 es"; the backend puts the version line in front.
namespace Engine::GlShaders {

// Meshes: lit (hemisphere ambient plus directional and point lights, Lambert, the sun shadowed) or
// unlit, textured, with fog; lighting in linear space, written out as sRGB.
inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// The object's matrix: a constant for a single draw, one per instance for a run of props.
layout(location = 3) in mat4 a_model;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = transpose(inverse(mat3(a_model))) * a_normal;
  // Mesh coordinates have v up; pictures are stored top row first.
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
  gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* MeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform bool u_lit;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform int u_lightCount;
uniform vec4 u_lightVector[8];
uniform vec3 u_lightRadiance[8];
uniform float u_lightRange[8];
uniform vec3 u_cameraPosition;
uniform int u_fogMode;
uniform vec3 u_fogColor;
uniform vec3 u_fog;
uniform int u_shadowLight;
uniform mat4 u_shadowMatrix;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
out vec4 o_color;

// Colours are authored as they look on screen (sRGB); light adds up in linear space.
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToScreen(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float FogVisibility(float d) {
  if (u_fogMode == 1) return clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
  if (u_fogMode == 2) return exp(-u_fog.z * d);
  if (u_fogMode == 3) return exp(-(u_fog.z * d) * (u_fog.z * d));
  return 1.0;
}

// How much of the sun reaches this point: 1 lit, 0 in shadow. Nine filtered taps soften the edge.
float SunVisibility(vec3 n, vec3 toLight) {
  vec4 p = u_shadowMatrix * vec4(v_world + n * (u_shadowTexel * 1.5), 1.0);
  vec3 c = p.xyz / p.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(n, toLight), 0.0);
  c.z -= 0.0004 + 0.0016 * slope;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(u_shadowMap, vec3(c.xy + vec2(float(x), float(y)) * u_shadowTexel, c.z));
  return sum / 9.0;
}

void main() {
  vec4 base = u_color * texture(u_texture, v_uv);
  vec3 rgb = ToLinear(base.rgb);
  if (u_lit) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = mix(ToLinear(u_ambientGround), ToLinear(u_ambientSky), n.y * 0.5 + 0.5);
    for (int i = 0; i < 8; ++i) {
      if (i >= u_lightCount) break;
      vec3 toLight;
      float attenuation = 1.0;
      if (u_lightVector[i].w == 0.0) {
        toLight = -normalize(u_lightVector[i].xyz);
        if (i == u_shadowLight) attenuation = SunVisibility(n, toLight);
      } else {
        vec3 d = u_lightVector[i].xyz - v_world;
        float distance = length(d);
        toLight = d / max(distance, 1e-4);
        float x = clamp(distance / u_lightRange[i], 0.0, 1.0);
        attenuation = (1.0 - x * x) * (1.0 - x * x);
      }
      light += ToLinear(u_lightRadiance[i]) * max(dot(n, toLight), 0.0) * attenuation;
    }
    rgb *= light;
  }
  rgb = mix(ToLinear(u_fogColor), rgb, FogVisibility(length(v_world - u_cameraPosition)));
  o_color = vec4(ToScreen(rgb), base.a);
}
)";

// The sun's shadow map: depth only.
inline constexpr const char* ShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0); }
)";

// The constant colour carries no information: the rasteriser supplies the depth, since nothing
// here writes gl_FragDepth. No picture is sampled either, so a surface with see-through texels
// still casts the shadow of its whole triangles.
inline constexpr const char* ShadowFragment = R"(
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// The sky dome: one triangle over the whole screen, coloured by the direction it looks along.
inline constexpr const char* SkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec3 v_direction;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearPoint = u_inverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = u_inverseViewProjection * vec4(p, 1.0, 1.0);
  v_direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient is split at the horizon because pow is undefined for a negative base; both halves
// start from u_skyHorizon, so they meet without a seam. Exponents below 1 make the colour change
// fastest near the horizon: d.y = 0.25 is already about 0.44 of the way to u_skyTop. u_toSun must
// have unit length, as its dot product with d is compared with the cosine u_sunCos.
inline constexpr const char* SkyFragment = R"(
precision highp float;
in vec3 v_direction;
uniform vec3 u_skyTop;
uniform vec3 u_skyHorizon;
uniform vec3 u_skyGround;
uniform vec3 u_sunColor;
uniform vec3 u_toSun;
uniform float u_sunCos;
uniform bool u_hasSun;
out vec4 o_color;
void main() {
  vec3 d = normalize(v_direction);
  vec3 c = d.y >= 0.0 ? mix(u_skyHorizon, u_skyTop, pow(d.y, 0.6)) : mix(u_skyHorizon, u_skyGround, pow(-d.y, 0.4));
  if (u_hasSun) {
    float a = dot(d, u_toSun);
    float glow = pow(max(a, 0.0), 64.0) * 0.35;
    float disc = smoothstep(u_sunCos - 0.0004, u_sunCos + 0.0004, a);
    c = mix(c + u_sunColor * glow, u_sunColor, disc);
  }
  o_color = vec4(c, 1.0);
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

// Colours are multiplied as stored, without the linear conversion the mesh shader does, and alpha
// is not multiplied into rgb, which leaves that to the blend state. The texture is sampled every
// time, so plain coloured triangles need a white one bound.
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
