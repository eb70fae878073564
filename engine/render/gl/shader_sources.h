// The backend's shaders, GLSL ES 3.00 so the same text runs on WebGL 2.
#pragma once

namespace engine::shaders {

// Built-in shapes, instanced: placement, normal matrix, colour and emission per instance.
// Lighting is per vertex (one directional light, ambient from sky to ground), which for these
// flat-coloured shapes looks the same as per pixel. Fog goes by depth along the view, which
// interpolates exactly across a triangle however large (a ground plane), and is finished per
// pixel.
inline constexpr const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aEmission;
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
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  float diffuse = max(dot(n, uToLight), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vColor = vec4(mix(aColor.rgb * (ambient + uLightColor * diffuse), aColor.rgb, aEmission), aColor.a);
  vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start); 0 turns fog off
in vec4 vColor;
in highp float vDepth;
out vec4 fragColor;
void main() {
  float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a);
}
)";

// Textured, coloured quads: sprites, lines and particles in the world, the interface on top.
// A coverage texture (the font atlas, one channel) tints with the vertex colour.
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
uniform bool uCoverage;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (uCoverage) texel = vec4(1.0, 1.0, 1.0, texel.r);
  fragColor = texel * vColor;
}
)";

}  // namespace engine::shaders
