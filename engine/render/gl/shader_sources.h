// The backend's shaders, GLSL ES 3.00 so the same text runs on WebGL 2.
#pragma once

namespace engine::shaders {

// Built-in shapes, already placed in the world, with their colour and emission per vertex.
// Lighting is per vertex (one directional light, ambient from sky to ground), which for these
// flat-coloured shapes looks the same as per pixel. Fog goes by depth along the view, which
// interpolates
// exactly across a triangle however large (the ground plane), and is finished per pixel; a
// frame without fog pushes its start out of reach.
inline constexpr const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEmission;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 vColor;
out float vDepth;
void main() {
  float diffuse = max(dot(aNormal, uToLight), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, aNormal.y * 0.5 + 0.5);
  vColor = vec4(mix(aColor.rgb * (ambient + uLightColor * diffuse), aColor.rgb, aEmission), aColor.a);
  vDepth = dot(aPosition - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec3 uFogColor;
uniform highp vec2 uFogRange;  // start, 1 / (end - start)
in vec4 vColor;
in highp float vDepth;
out vec4 fragColor;
void main() {
  float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Textured, coloured quads: sprites, lines and particles in the world, the interface on top.
// Every texture is RGBA (the font atlas white with the glyphs' coverage as opacity), so one
// program in one state draws them all: a software driver compiles a shader per texture format
// and state it meets, which shows in the first frames.
inline constexpr const char* QUAD_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* QUAD_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace engine::shaders
