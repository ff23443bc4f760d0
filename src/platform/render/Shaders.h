#pragma once

namespace mf::shaders {

// GLSL ES 3.00 sources of the renderer's programs (desktop GL ES contexts, phones, WebGL2).

// Meshes, drawn instanced: per-vertex position, normal, uv; per-instance model matrix (three
// rows), normal matrix and colour. Directional light, hemisphere ambient, distance fog.
// Built with SKINNED (and MAX_BONES) for skinned meshes, one instance a draw: per-vertex
// joints and weights blend the bone matrices of uBones (world · inverse bind); what the
// weights leave short of 1 follows the instance's model matrix.
extern const char* const LIT_VERTEX;
extern const char* const LIT_FRAGMENT;

// Quads in the world built on the CPU (sprites, 3D text, particles, blob shadows): unlit,
// fogged; uMode picks how the texture is read (0 colour, 1 glyph coverage, 2 soft blob).
extern const char* const WORLD_VERTEX;
extern const char* const WORLD_FRAGMENT;

// The interface in screen pixels: per-vertex position, uv, colour and mode (0 colour
// texture, 1 glyph coverage with uv in atlas texels).
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

// Scales the offscreen image (lower rendering resolution) into the window.
extern const char* const BLIT_VERTEX;
extern const char* const BLIT_FRAGMENT;

// Attribute locations shared by the C++ side and the sources above.
inline constexpr int A_POSITION = 0;
inline constexpr int A_NORMAL = 1;
inline constexpr int A_UV = 2;
inline constexpr int A_COLOR = 3;
inline constexpr int A_MODEL = 4;          // 3 rows: 4..6
inline constexpr int A_NORMAL_MATRIX = 7;  // 3 columns: 7..9
inline constexpr int A_INSTANCE_COLOR = 10;
inline constexpr int INSTANCE_ATTRIBUTES = 7;
inline constexpr int A_JOINTS = 11;  // skinned meshes
inline constexpr int A_WEIGHTS = 12;
inline constexpr int A_MODE = 4;  // world and interface quads

}  // namespace mf::shaders
