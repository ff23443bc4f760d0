/*
 * Holds the GLSL text of four vertex and fragment pairs: instanced meshes, quads in the world, the
 * interface, and the copy of an offscreen image. Within a pair the outputs of the vertex half must
 * match the inputs of the fragment half in name and type, or the link fails. Each text starts with
 * #version directly after its opening bracket, because ShaderProgram::Build puts defines behind
 * the first newline. Uniforms are found by name, so renaming one here without its caller goes
 * unreported: the value is just not set. Attribute locations must agree with the constants in
 * Shaders.h.
 */
#include "platform/render/Shaders.h"

namespace mf::shaders {

// Built twice: with TEXTURED defined for textured materials, without it for plain colours
// (most of the low-poly world), which then skip the uvs and the texture fetch.
// Lighting is computed per vertex: low-poly faces are flat, so per-vertex light is exact on
// them, and it keeps the fragment work and the varyings small (software renderers shade
// vertices on one thread).
const char* const LIT_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#ifdef TEXTURED
layout(location = 2) in vec2 aUv;
#endif
layout(location = 4) in vec4 aModelRow0;
layout(location = 5) in vec4 aModelRow1;
layout(location = 6) in vec4 aModelRow2;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aInstanceColor;
#ifdef SKINNED
layout(location = 11) in vec4 aJoints;
layout(location = 12) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
#endif
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform vec3 uLightDirection;  // towards the light, unit length
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform float uLit;      // 1 lit, 0 unlit
uniform float uTwoSided;
out vec4 vColor;
out vec3 vFromCamera;  // fog is per fragment: large faces (the ground) span the whole fog
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aModelRow0, p), dot(aModelRow1, p), dot(aModelRow2, p));
    vec3 n = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
#ifdef SKINNED
    // Bones turn and move but do not shear: their upper 3x3 serves the normals too.
    float rest = 1.0 - (aWeights.x + aWeights.y + aWeights.z + aWeights.w);
    mat4 skin = uBones[int(aJoints.x)] * aWeights.x + uBones[int(aJoints.y)] * aWeights.y +
                uBones[int(aJoints.z)] * aWeights.z + uBones[int(aJoints.w)] * aWeights.w;
    world = world * rest + vec3(skin * p);
    n = n * rest + mat3(skin) * aNormal;
#endif
    n = normalize(n);
    // Soft, bright low-poly light: a sky/ground ambient plus a wrapped sun, so that faces
    // turned away from the sun are shaded but never black. Two-sided surfaces are lit alike
    // on both sides.
    float ndl = dot(n, uLightDirection);
    ndl = mix(ndl, abs(ndl), uTwoSided);
    float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 light = mix(vec3(1.0), ambient + uLightColor * diffuse, uLit);
    vColor = vec4(aInstanceColor.rgb * light, aInstanceColor.a);
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vFromCamera = world - uCameraPosition;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Needs the same TEXTURED define as the vertex half, since vUv exists on both sides only with it.
// Squaring the fog keeps near things clear: with a range of 45 to 240, a point 142.5 away has fog
// 0.5 and takes a quarter of the fog colour. The lower bound of 0.001 avoids a division by zero
// when start and end are equal. Fog leaves alpha alone.
const char* const LIT_FRAGMENT = R"(#version 300 es
precision highp float;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUv) * vColor;
#else
    vec4 c = vColor;
#endif
    float fog = clamp((length(vFromCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c.rgb, uFogColor, fog * fog), c.a);
}
)";

// Positions arrive in world space, so there is no model matrix. Location 4 is the mode here but
// the first model row in the mesh shader, so the two need separate vertex layouts. The mode comes
// as a float; adding 0.5 before the cut to int rounds it, and an int must be passed on flat
// because it cannot be interpolated.
const char* const WORLD_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aMode;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Mode 1 takes uvs in texels and reads coverage from the red channel; mode 2 never samples the
// texture. A blob keeps full strength up to r = 0.15, has half at 0.575 and none from 1.0, so the
// quad's corners (r about 1.41) are discarded. For mode 3, atan gets x before y, which measures
// from the +v axis towards +u: d = (0.5, 0) gives 90 degrees and d = (-0.5, 0) gives -90, wrapped
// to 270, which an arc of 180 cuts away. The arc is a uniform, so quads with different arcs cannot
// share a draw.
const char* const WORLD_FRAGMENT = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec2 uTexelScale;  // 1 / atlas size for glyphs
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uArc;  // degrees of a clock-face arc to keep (mode 3)
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vMode == 1) {
        c = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv * uTexelScale).r);
    } else if (vMode == 2) {
        // A blob shadow: dark in the middle, fading smoothly to nothing at the rim.
        float r = length(vUv * 2.0 - 1.0);
        c = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.15, 1.0, r)));
    } else {
        c = texture(uTexture, vUv) * vColor;
        if (vMode == 3) {
            // Clockwise from twelve o'clock.
            vec2 d = vUv - 0.5;
            float a = degrees(atan(d.x, d.y));
            if (a < 0.0) a += 360.0;
            if (a > uArc) discard;
        }
    }
    if (c.a <= 0.002) discard;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) /
                      max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c.rgb, uFogColor, fog * fog), c.a);
}
)";

// Maps pixels to clip space with y up from the bottom edge: on a screen 800 wide, x = 200 becomes
// -0.5. Every vertex gets depth 0, so what lies on top depends on the draw order.
const char* const UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aMode;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes other than 1 all multiply texture and colour; the blob and arc modes of the world quads
// have no meaning here. A plain colour therefore needs a white texel to sample.
const char* const UI_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec2 uTexelScale;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
out vec4 fragColor;
void main() {
    if (vMode == 1)
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv * uTexelScale).r);
    else
        fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Needs no vertex attributes, just a draw of three vertices: ids 0, 1 and 2 give p = (0,0), (2,0)
// and (0,2), so corners at (-1,-1), (3,-1) and (-1,3). What clipping leaves has uvs from 0 to 1.
const char* const BLIT_VERTEX = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle covering the viewport.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is set to 1 so that whatever blending left in the offscreen image's alpha does not carry
// over into the target.
const char* const BLIT_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb, 1.0); }
)";

}  // namespace mf::shaders
