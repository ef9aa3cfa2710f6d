#include "engine/render/gl/ShaderSources.h"

namespace engine::shader_sources {
namespace {

// The light every lit shader shares: a key light from above, left and in front of the board,
// and a sky/ground ambient so faces turned away from it stay readable.
constexpr const char* LIGHTING = R"(
const vec3 LIGHT_DIR = normalize(vec3(-0.35, 0.75, -0.55));
const vec3 LIGHT_COLOR = vec3(1.0, 0.98, 0.94);
const vec3 SKY_AMBIENT = vec3(0.62, 0.63, 0.68);
const vec3 GROUND_AMBIENT = vec3(0.42, 0.40, 0.38);
const float DIFFUSE = 0.50;

vec3 Ambient(vec3 n) { return mix(GROUND_AMBIENT, SKY_AMBIENT, n.y * 0.5 + 0.5); }
vec3 Diffuse(vec3 n) { return LIGHT_COLOR * (DIFFUSE * max(dot(n, LIGHT_DIR), 0.0)); }
// Blinn-Phong; `power` scales a base shininess that reads as a glossy lacquer at 1.
float Specular(vec3 n, vec3 v, float power) {
    vec3 h = normalize(LIGHT_DIR + v);
    return pow(max(dot(n, h), 0.0), 48.0 * max(power, 0.05));
}
)";

}  // namespace

std::string BlockVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iRim;
layout(location = 9) in vec4 iParams;
layout(location = 10) in float iHidden;  // bit mask of faces to skip: -x +x -y +y -z +z
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec3 vNormal;
out vec3 vToEye;
out vec2 vUV;
flat out vec4 vColor;
flat out vec4 vRim;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactor matrix: the inverse transpose up to scale, so non-uniform scale keeps normals
    // perpendicular; the determinant's sign undoes a mirroring scale.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cross(m[1], m[2])));
    vToEye = uEye - world.xyz;
    vUV = aUV;
    vColor = iColor;
    vRim = iRim;
    vParams = iParams;
    gl_Position = uViewProjection * world;
    // A face pressed against a neighbour: its picture corners (the only vertices with
    // coordinates on the picture) all fall on one point, so its two triangles have no area and
    // are dropped before any pixel is touched. Outside the view they would be dropped too, but a
    // vertex outside sends the whole instance down the rasteriser's slower clipping path.
    if (aUV.x >= 0.0 && iHidden > 0.0) {
        vec3 a = abs(aNormal);
        int bit = a.x > 0.5 ? (aNormal.x > 0.0 ? 1 : 0) : a.y > 0.5 ? (aNormal.y > 0.0 ? 3 : 2) : (aNormal.z > 0.0 ? 5 : 4);
        if (((uint(iHidden) >> uint(bit)) & 1u) != 0u) gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
    }
}
)";
}

std::string BlockFragment() {
    return std::string(R"(#version 330 core
in vec3 vNormal;
in vec3 vToEye;
in vec2 vUV;
flat in vec4 vColor;
flat in vec4 vRim;    // rgb: rim colour, a: intensity x scale
flat in vec4 vParams; // x: specular power, y: specular scale, z: picture layer (< 0: none), w: rim power
uniform sampler2DArray uPictures;
uniform vec3 uBody;
out vec4 fragColor;
)") + LIGHTING + R"(
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vToEye);
    // The chamfers carry coordinates off the picture: they show the plain body.
    // (Sampled everywhere, so the mipmap level's derivatives never come from a branch.)
    vec4 picture = texture(uPictures, vec3(vUV, max(vParams.z, 0.0)));
    picture.a *= float(vParams.z >= 0.0 && vUV.x >= 0.0);
    // The tile body shows where the picture is transparent.
    vec3 albedo = mix(uBody, picture.rgb, picture.a);
    vec3 lit = albedo * (Ambient(n) + Diffuse(n));
    vec3 specular = LIGHT_COLOR * (Specular(n, v, vParams.x) * vParams.y);
    // Fresnel: towards grazing angles the rim colour takes over from the lit surface (added
    // on top alone it would vanish into the bright ivory body).
    float facing = clamp(dot(n, v), 0.0, 1.0);
    float rim = clamp(vRim.a * pow(1.0 - facing, max(vParams.w, 0.01)), 0.0, 1.0);
    vec3 surface = (lit + specular) * vColor.rgb;
    fragColor = vec4(surface * (1.0 - rim) + vRim.rgb * rim, vColor.a);
}
)";
}

std::string MeshVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec3 vNormal;
out vec3 vToEye;
out vec2 vUV;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vToEye = uEye - world.xyz;
    vUV = aUV;
    gl_Position = uViewProjection * world;
}
)";
}

std::string MeshFragment(bool lit, bool textured) {
    std::string source = "#version 330 core\n";
    if (lit) source += "#define LIT 1\n";
    if (textured) source += "#define TEXTURED 1\n";
    source += R"(
in vec3 vNormal;
in vec3 vToEye;
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uSpecular;
out vec4 fragColor;
)";
    source += LIGHTING;
    source += R"(
void main() {
    vec4 color = uColor;
#ifdef TEXTURED
    color *= texture(uTexture, vUV);
#endif
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vToEye);
    color.rgb = color.rgb * (Ambient(n) + Diffuse(n)) + LIGHT_COLOR * (Specular(n, v, 1.0) * uSpecular);
#endif
    fragColor = color;
}
)";
    return source;
}

std::string SpriteVertex() {
    return R"(#version 330 core
layout(location = 0) in vec2 aCorner;  // (0, 0) .. (1, 1)
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uRect;  // local x0, y0, x1, y1
uniform vec4 uUV;    // u at x0, v at y0, u at x1, v at y1
out vec2 vUV;
void main() {
    vec2 local = mix(uRect.xy, uRect.zw, aCorner);
    vUV = mix(uUV.xy, uUV.zw, aCorner);
    gl_Position = uViewProjection * (uModel * vec4(local, 0.0, 1.0));
}
)";
}

std::string SpriteFragment() {
    return R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * uColor; }
)";
}

std::string BackgroundVertex() {
    return R"(#version 330 core
uniform vec4 uUVRect;  // u0, v0 at the top-left of the viewport, u1, v1 at the bottom-right
out vec2 vUV;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));  // (0,0) (2,0) (0,2)
    // Screen y runs up, picture v runs down.
    vUV = vec2(mix(uUVRect.x, uUVRect.z, corner.x), mix(uUVRect.w, uUVRect.y, corner.y));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

std::string BackgroundFragment() {
    return R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * uTint; }
)";
}

}  // namespace engine::shader_sources
