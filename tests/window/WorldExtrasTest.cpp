// What else the world draws: 3D text, particles, textures, the sun of the scene, arcs.
#include "WindowTestKit.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/looks/Light.h"
#include "platform/looks/ParticleEffect.h"
#include "platform/looks/Sprite.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/looks/TextLabel3D.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mf::test {
namespace {

// Draws small scenes in a real window and checks the colours in the image read back from it. Each
// test opens the window, builds its nodes, runs frames and then looks at pixels, mainly where the
// camera projects a known world point. The image is that of the last frame run, so a change to a
// node or material can be checked only after another Frames call. The asset root is shared by the
// whole process, so the test that replaces it has it put back in TearDown.
class WorldExtras : public WindowFixture {
protected:
    // Also runs when SetUp skipped the test for want of a display. savedRoot_ is then still empty,
    // as in tests that never call UseTestAssets, and the root is left alone. The base TearDown has
    // to be called, as it closes the window and resets Screen.
    void TearDown() override {
        if (!savedRoot_.empty()) Resources::SetRoot(savedRoot_);
        WindowFixture::TearDown();
    }
    // An asset folder of the test's own with a 2x2 texture: red, green / blue, white.
    void UseTestAssets() {
        // Must be read before SetRoot below replaces it.
        savedRoot_ = Resources::Root();
        const std::filesystem::path dir =
            std::filesystem::path(MF_BINARY_DIR) / "window_test_assets" / "sprites";
        std::filesystem::create_directories(dir);
        ImagePixels img;
        img.width = img.height = 2;
        img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        // A failed write returns from this helper only, leaving the old root in place; the calling
        // test goes on.
        ASSERT_EQ(WritePng((dir / "quad.png").string(), img), "");
        // The root is the folder above "sprites", so the texture is named "sprites/quad.png".
        Resources::SetRoot(dir.parent_path().string());
    }
    // Counts pixels from lo up to but not including hi, with the origin at the bottom left. An
    // empty range gives 0. The range must lie inside the image: each pixel outside it adds a test
    // failure and reaches pred as (-1, -1, -1).
    int CountPixels(glm::ivec2 lo, glm::ivec2 hi, auto pred) const {
        int n = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x)
                if (pred(Pixel(x, y))) ++n;
        return n;
    }
    std::string savedRoot_;
};

const glm::ivec3 SKY = Byte({0.2f, 0.4f, 0.8f});

// A 3D label draws its text around the node, a line as high as characterSize x fontSize / 10.
TEST_F(WorldExtras, TextLabel3DDrawsAroundItsNode) {
    Open();
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
    SceneNode* n = SceneNode::Create("Pile");
    auto* label = n->AddComponent<TextLabel3D>();
    label->text = "拿 25";
    label->fontSize = 10;
    label->characterSize = 0.2f;  // lines 0.2 units high
    label->color = {1, 1, 1, 1};
    Frames(1);
    const glm::vec2 c = glm::vec2(cam->WorldToScreenPoint({0, 0, 0}));
    // Valid for points in the plane z = 0, at the label's distance from the camera; the
    // perspective makes it differ at other depths.
    const float unit = cam->WorldToScreenPoint({1, 0, 0}).x - c.x;  // pixels per world unit
    auto lit = [](glm::ivec3 p) { return p.r > 100; };
    // The line is 0.2 units high and centred on the node, so it reaches 0.1 up and down; 0.15
    // leaves a small margin around it.
    const int inside = CountPixels(glm::ivec2(c - unit * glm::vec2(0.5f, 0.15f)),
                                   glm::ivec2(c + unit * glm::vec2(0.5f, 0.15f)), lit);
    EXPECT_GT(inside, 40) << "text around the node";
    // Starts 0.2 units above the node, clear of the line's top at 0.1, so a label drawn too high
    // or too large is caught.
    EXPECT_EQ(CountPixels(glm::ivec2(c + glm::vec2(-unit, unit * 0.2f)),
                          glm::ivec2(c + glm::vec2(unit, unit)), lit),
              0)
        << "nothing above the line";
    label->alignment = TextAlignment::LEFT;
    Frames(1);
    // Ends two pixels short of the node, so that a glyph's soft edge at the start of the line does
    // not count.
    EXPECT_EQ(CountPixels(glm::ivec2(c - unit * glm::vec2(1.0f, 0.15f)),
                          glm::ivec2(c + glm::vec2(-2.0f, unit * 0.15f)), lit),
              0)
        << "left-aligned: starts at the node";
}

// A playing particle effect draws soft billboards where its particles are.
TEST_F(WorldExtras, ParticlesDrawAsBillboards) {
    Open();
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
    SceneNode* n = SceneNode::Create("Burst");
    auto* fx = n->AddComponent<ParticleEffect>();
    // With no speed and no further emission, the five burst particles stay on the node. Equal
    // start and end sizes and colours keep their look independent of age, and the 10 s lifetime
    // far outlasts the few frames run here.
    fx->startSpeed = 0.0f;
    fx->burst = 5;
    fx->emissionRate = 0.0f;
    fx->startSize = fx->endSize = 1.0f;
    fx->startColor = fx->endColor = {1, 1, 0, 1};
    fx->lifetime = 10.0f;
    Frames(2);
    ASSERT_TRUE(fx->IsAlive());
    const glm::ivec3 centre = Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0})));
    // Limits instead of an exact colour, because the billboards are soft and blend with the black
    // behind them.
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.b, 40);
    // The particles are 1 unit wide and reach 0.5 from the node, so a point 2 units away must stay
    // black.
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({2, 0, 0}))), {0, 0, 0}));
    fx->Clear();
    Frames(1);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0}))), {0, 0, 0}));
}

// Textures from the asset folder show on sprites, interface images and meshes; a texture
// that does not exist draws untextured instead of failing.
TEST_F(WorldExtras, TexturesLoadFromTheAssetFolder) {
    Open();
    UseTestAssets();
    Camera* cam = AddCamera({0, 0, -10});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = "sprites/quad.png";
    sprite->textureSize = {2, 2};
    sprite->rect = {0, 0, 2, 2};
    sprite->pixelsPerUnit = 1.0f;  // 2 x 2 units
    SceneNode* sign = SceneNode::Create("Sign");
    sign->SetPosition({-2, 0, 0});
    sign->AddComponent<SpriteRenderer>()->sprite = sprite;
    SceneNode* canvas = SceneNode::Create("Canvas");
    canvas->AddComponent<Canvas>();
    SceneNode* pic = SceneNode::Create("Picture", canvas);
    auto* rt = pic->AddComponent<RectTransform>();
    // Anchors and pivot at the bottom left make anchoredPosition the picture's lower left corner.
    // It covers x 300 to 500 and y 100 to 300, and each texel fills 100 x 100 pixels.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {300, 100};
    rt->sizeDelta = {200, 200};
    pic->AddComponent<Image>()->sprite = sprite;
    // A copy, so that the new texture name and colour do not alter the sprite the other two nodes
    // share.
    auto missing = std::make_shared<Sprite>(*sprite);
    missing->texture = "sprites/none.png";
    // Without a texture only this colour is left to draw, and magenta occurs nowhere else in the
    // scene.
    missing->color = {1, 0, 1, 1};
    SceneNode* other = SceneNode::Create("Missing");
    other->SetPosition({2, 2, 0});
    other->AddComponent<SpriteRenderer>()->sprite = missing;
    Frames(1);
    // Image rows come top first: the texture's top row (red, green) is at the top.
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({-2.5f, 0.5f, 0}))), {255, 0, 0}, 40));
    // The sprite spans x -3 to -1 and y -1 to 1, so the sampled points are texel centres, furthest
    // from the neighbouring colours. The tolerance of 40 leaves room for some blending between
    // texels.
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({-1.5f, 0.5f, 0}))), {0, 255, 0}, 40));
    EXPECT_TRUE(
        Near(Pixel(glm::vec2(cam->WorldToScreenPoint({-2.5f, -0.5f, 0}))), {0, 0, 255}, 40));
    // (350, 250) lies in the picture's upper left quarter, the red texel; (450, 150) lies in the
    // lower right, the white one.
    EXPECT_TRUE(Near(Pixel(350, 250), {255, 0, 0}, 40));
    EXPECT_TRUE(Near(Pixel(450, 150), {255, 255, 255}, 40));
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({2, 2, 0}))), {255, 0, 255}))
        << "untextured";
}

// The scene's Light sets the sun: turning it changes which faces are bright.
TEST_F(WorldExtras, TheScenesLightSetsTheSun) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    // Flat makes an unlit material by default; "lit" is needed for the sun to matter.
    AddBox("Box", {0, 0, 0}, glm::vec3(3.0f), Flat({0.8f, 0.8f, 0.8f, 1}, "lit"));
    SceneNode* sun = SceneNode::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    sun->SetEulerAngles({0, 0, 0});  // shining along +z: onto the face the camera sees
    Frames(1);
    // The box is 3 units deep, so its near face is at z = -1.5. Camera and box stay put, so this
    // point serves all three frames.
    const glm::vec2 face = glm::vec2(cam->WorldToScreenPoint({0, 0, -1.5f}));
    const int lit = Pixel(face).r;
    sun->SetEulerAngles({0, 180, 0});  // from behind
    Frames(1);
    const int dark = Pixel(face).r;
    EXPECT_GT(lit, dark + 60);
    // The sun still points from behind, so the face already had no direct light. If it became
    // brighter now, some other light would have taken the sun's place.
    light->intensity = 0.0f;
    Frames(1);
    EXPECT_LE(Pixel(face).r, dark + 2) << "no sun: ambient only";
}

// A sprite whose material has "_Arc1" shows only that many degrees, clockwise from the top.
TEST_F(WorldExtras, ArcMaterialShowsPartOfASprite) {
    Open();
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 300, 300};  // 3 x 3 units, plain white
    SceneNode* n = SceneNode::Create("Timer");
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->material = Flat({1, 1, 1, 1}, "arc");
    // Clockwise from the top, the points tested lie at 45 degrees (0.7, 0.7), 135 degrees (0.7,
    // -0.7) and 315 degrees (-0.7, 0.7). With 90 only the first is inside the arc; with 360 the
    // last is too.
    sr->material->SetInt("_Arc1", 90);
    Frames(1);
    // Reads the latest image at each call, so it can be used again after the next frame.
    auto at = [&](float x, float y) {
        return Pixel(glm::vec2(cam->WorldToScreenPoint({x, y, 0})));
    };
    EXPECT_TRUE(Near(at(0.7f, 0.7f), {255, 255, 255})) << "first quarter, top right";
    EXPECT_TRUE(Near(at(0.7f, -0.7f), {0, 0, 0})) << "second quarter not yet";
    EXPECT_TRUE(Near(at(-0.7f, 0.7f), {0, 0, 0}));
    sr->material->SetInt("_Arc1", 360);
    Frames(1);
    EXPECT_TRUE(Near(at(-0.7f, 0.7f), {255, 255, 255}));
}

// Packs three bytes into 24 bits and writes them as four characters of 6 bits each. Bytes missing
// at the end count as zero and their characters become '='. A single byte 255 gives the values 63
// and 48, so "/w==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += A[(n >> 18) & 63];
        out += A[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? A[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? A[n & 63] : '=';
    }
    return out;
}

// A glTF model draws with the scene's material, its front faces towards the model's front
// (+z) and culled from behind.
TEST_F(WorldExtras, GltfModelsDrawFacingTheirFront) {
    Open();
    // A 2 x 2 square in the x-y plane, counter-clockwise seen from +z (glTF's front).
    const float positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise.
    // Reversing either would turn its front away and cull it in the first pass.
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    // 12 floats and 6 indices take 48 + 12 = 60 bytes. The JSON below repeats these lengths and
    // the offset 48 as plain numbers, so a change to either array must be made there too.
    std::vector<std::uint8_t> buffer(sizeof positions + sizeof indices);
    std::memcpy(buffer.data(), positions, sizeof positions);
    std::memcpy(buffer.data() + sizeof positions, indices, sizeof indices);
    const std::string gltf =
        R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"byteLength": 60, "uri": "data:application/octet-stream;base64,)" +
        Base64(buffer) + R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-1, -1, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}]})";
    const std::string file = std::string(MF_BINARY_DIR) + "/window_test_square.gltf";
    { std::ofstream(file) << gltf; }
    std::string error;
    auto mesh = Mesh::FromGltf(file, "square", error);
    ASSERT_TRUE(mesh) << error;
    SceneNode* n = SceneNode::Create("Model");
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->materials = {Flat({1, 0.5f, 0, 1})};
    // The camera at z = 10 is turned 180 degrees to look back along -z at the front; the one at z
    // = -10 looks along +z without turning.
    for (bool front : {true, false}) {
        SCOPED_TRACE(front ? "from the front" : "from behind");
        SceneNode* camNode = SceneNode::Create("Camera");
        camNode->SetPosition({0, 0, front ? 10.0f : -10.0f});
        camNode->SetEulerAngles({0, front ? 180.0f : 0.0f, 0});
        camNode->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        Frames(1);
        // (270, 480) is the middle of the window, where both cameras see the origin. Green 0.5
        // becomes about 128; black from behind is the background showing where the square is
        // culled.
        EXPECT_TRUE(Near(Pixel(270, 480), front ? glm::ivec3(255, 128, 0) : glm::ivec3(0, 0, 0)));
        // Each pass has its own camera, so the old one is destroyed and a frame run before the
        // next is made. With two cameras present it would be unclear whose view the pixel shows.
        World().Destroy(camNode);
        Frames(1);
    }
}

}  // namespace
}  // namespace mf::test
