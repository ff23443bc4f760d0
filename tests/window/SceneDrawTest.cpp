#include "WindowTestKit.h"

#include "platform/looks/Sprite.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"

namespace mf::test {
namespace {

class SceneDraw : public WindowFixture {};

// Unlit boxes show exactly their colour where the camera projects their centres; the sky
// shows the camera's background colour elsewhere.
TEST_F(SceneDraw, BoxesOfKnownColoursAppearWhereTheCameraProjectsThem) {
    Open();
    const glm::vec4 sky(0.2f, 0.4f, 0.8f, 1.0f);
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, sky);
    struct Case {
        glm::vec3 position;
        glm::vec3 color;
    } cases[] = {
        {{-2.5f, 2.0f, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}},
        {{2.5f, -2.0f, 0}, {0, 0, 1}},
        {{0, 4.5f, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases)
        AddBox("Box", c.position, glm::vec3(1.2f), Flat(glm::vec4(c.color, 1)));
    Frames(2);
    for (const Case& c : cases) {
        const glm::vec3 s = cam->WorldToScreenPoint(c.position);
        EXPECT_TRUE(Near(Pixel(glm::vec2(s)), Byte(c.color)))
            << "box at " << c.position.x << "," << c.position.y;
    }
    EXPECT_TRUE(Near(Pixel(10, 10), Byte(glm::vec3(sky))));
    EXPECT_TRUE(Near(Pixel(530, 950), Byte(glm::vec3(sky))));
}

// The lit look: faces turned to the light are brighter than faces turned away, and no face is
// black; the colour keeps its hue.
TEST_F(SceneDraw, LitBoxFacesAreShadedButNeverBlack) {
    Open();
    Camera* cam = AddCamera({0, 3, -6}, {25, 0, 0});
    SceneNode* box = AddBox("Box", {0, 0, 0}, glm::vec3(2.0f), Flat({0.9f, 0.3f, 0.2f, 1}, "lit"));
    box->SetEulerAngles({0, 45, 0});
    Frames(2);
    const glm::vec3 top = cam->WorldToScreenPoint({0, 1.0f, 0});
    const glm::vec3 left = cam->WorldToScreenPoint({-0.7f, 0.0f, -0.7f});
    const glm::vec3 right = cam->WorldToScreenPoint({0.7f, 0.0f, -0.7f});
    for (glm::vec3 p : {top, left, right}) {
        const glm::ivec3 c = Pixel(glm::vec2(p));
        EXPECT_GT(c.r, c.g) << "hue kept";
        EXPECT_GT(c.r, c.b);
        EXPECT_GT(c.r, 60) << "not black";
    }
    EXPECT_NE(Pixel(glm::vec2(left)), Pixel(glm::vec2(right))) << "two side faces lit differently";
}

// Hidden nodes, disabled renderers and empty material slots draw nothing.
TEST_F(SceneDraw, InactiveNodesDisabledRenderersAndEmptySlotsDrawNothing) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    SceneNode* hidden = AddBox("Hidden", {-2, 0, 0}, glm::vec3(1.5f), Flat({1, 0, 0, 1}));
    hidden->SetActive(false);
    SceneNode* disabled = AddBox("Disabled", {0, 0, 0}, glm::vec3(1.5f), Flat({1, 0, 0, 1}));
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    SceneNode* empty = AddBox("Empty", {2, 0, 0}, glm::vec3(1.5f), nullptr);
    (void)empty;
    Frames(1);
    const glm::ivec3 sky = Byte({0.2f, 0.4f, 0.8f});
    for (float x : {-2.0f, 0.0f, 2.0f})
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({x, 0, 0}))), sky));
}

// Nearer opaque surfaces hide farther ones whatever order they were added in.
TEST_F(SceneDraw, DepthHidesFartherBoxes) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    AddBox("Near", {0, 0, 0}, glm::vec3(1.0f), Flat({0, 1, 0, 1}));
    AddBox("Far", {0, 0, 5}, glm::vec3(4.0f), Flat({1, 0, 0, 1}));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0}))), {0, 255, 0}));
}

// Transparent surfaces are blended back to front: the nearer one's colour dominates where
// they overlap, however they were added.
TEST_F(SceneDraw, TransparentSurfacesBlendBackToFront) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near added first" : "far added first");
        TearDown();
        SetUp();
        Open();
        Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1});
        auto addNear = [&] {
            AddBox("Near", {0, 0, 0}, glm::vec3(2.0f), Flat({1, 0, 0, 0.5f}, "unlit", true));
        };
        auto addFar = [&] {
            AddBox("Far", {0, 0, 4}, glm::vec3(2.0f), Flat({0, 0, 1, 0.5f}, "unlit", true));
        };
        if (nearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        Frames(1);
        // Far blue over black: 0.5 blue; near red over that: 0.5 red + 0.25 blue.
        EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0}))), {128, 0, 64}, 4));
    }
}

// Distance fog pulls far surfaces towards the sky colour.
TEST_F(SceneDraw, FogFadesFarSurfacesIntoTheSky) {
    Open();
    const glm::vec4 sky(0.9f, 0.9f, 1.0f, 1.0f);
    Camera* cam = AddCamera({0, 0, -10}, {0, 0, 0}, sky);
    Window().Renderer().look.fogStart = 20.0f;
    Window().Renderer().look.fogEnd = 120.0f;
    AddBox("Near", {-1.5f, 0, 0}, glm::vec3(1.0f), Flat({0, 0, 0, 1}));
    AddBox("Far", {15, 0, 90}, glm::vec3(10.0f), Flat({0, 0, 0, 1}));
    Frames(1);
    const glm::ivec3 nearPx = Pixel(glm::vec2(cam->WorldToScreenPoint({-1.5f, 0, 0})));
    const glm::ivec3 farPx = Pixel(glm::vec2(cam->WorldToScreenPoint({15, 0, 85})));
    EXPECT_TRUE(Near(nearPx, {0, 0, 0}));
    EXPECT_GT(farPx.r, 60) << "far box fogged";
    EXPECT_LT(farPx.r, 230) << "but still there";
}

// Fog follows the distance of each point, not of the corners: a ground reaching far into the
// fog is clear near the camera.
TEST_F(SceneDraw, FogOnALongFaceIsClearNearTheCamera) {
    Open();
    const glm::vec4 sky(0.9f, 0.9f, 1.0f, 1.0f);
    Camera* cam = AddCamera({0, 3, -10}, {10, 0, 0}, sky);
    Window().Renderer().look.fogStart = 40.0f;
    Window().Renderer().look.fogEnd = 200.0f;
    AddBox("Ground", {0, -0.5f, 190}, {20, 1, 400}, Flat({0, 0, 0, 1}));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 5}))), {0, 0, 0}, 2));
    EXPECT_GT(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 160}))).r, 40);
}

// The camera's field of view sets how large things look.
TEST_F(SceneDraw, FieldOfViewScalesTheView) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    AddBox("Box", {0, 0, 0}, glm::vec3(2.0f), Flat({1, 0, 0, 1}));
    auto redWidth = [&] {
        int n = 0;
        for (int x = 0; x < 540; ++x)
            if (Near(Pixel(x, 480), {255, 0, 0})) ++n;
        return n;
    };
    cam->fieldOfView = 60.0f;
    Frames(1);
    const int wide = redWidth();
    cam->fieldOfView = 30.0f;
    Frames(1);
    const int narrow = redWidth();
    // Width on screen goes as 1 / tan(fov / 2).
    EXPECT_NEAR(float(narrow) / float(wide),
                std::tan(glm::radians(30.0f)) / std::tan(glm::radians(15.0f)), 0.05f);
}

// A character (a node with a CharacterMover) standing on the ground gets a soft dark blob
// under it: darker at the centre than further out, the ground untouched far away.
TEST_F(SceneDraw, CharactersCastASoftBlobShadowOnTheGround) {
    Open();
    Camera* cam = AddCamera({0, 4, -6}, {35, 0, 0});
    SceneNode* ground = AddBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, Flat({0.8f, 0.8f, 0.8f, 1}));
    ground->AddComponent<BoxCollider>();
    SceneNode* racer = SceneNode::Create("Racer");
    racer->SetPosition({0, 1.0f, 0});
    auto* mover = racer->AddComponent<CharacterMover>();
    mover->radius = 0.5f;
    mover->height = 2.0f;
    // Its body: a thin post behind the point looked at, so the ground under it stays in view.
    SceneNode* body = AddBox("Body", {0, 1.0f, 0.6f}, {0.1f, 2.0f, 0.1f}, Flat({1, 0, 0, 1}), racer);
    body->SetActive(false);
    Frames(2);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0}))), Byte({0.8f, 0.8f, 0.8f})))
        << "a character with nothing shown casts no shadow";
    body->SetActive(true);
    Frames(2);
    const glm::ivec3 under = Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0, 0})));
    const glm::ivec3 rim = Pixel(glm::vec2(cam->WorldToScreenPoint({0.45f, 0, 0})));
    const glm::ivec3 away = Pixel(glm::vec2(cam->WorldToScreenPoint({2, 0, 0})));
    EXPECT_TRUE(Near(away, Byte({0.8f, 0.8f, 0.8f})));
    EXPECT_LT(under.r, away.r - 40) << "dark under the character";
    EXPECT_GT(rim.r, under.r) << "fading towards the rim";
}

// A sprite renderer draws its sprite's colour as a quad of the sprite's world size.
TEST_F(SceneDraw, SpriteRendererDrawsAQuadOfTheSpritesSize) {
    Open();
    Camera* cam = AddCamera({0, 0, -10});
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 200, 100};  // 2 x 1 units
    sprite->color = {1, 1, 0, 1};
    SceneNode* n = SceneNode::Create("Sign");
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0.9f, 0.4f, 0}))), {255, 255, 0}));
    EXPECT_TRUE(
        Near(Pixel(glm::vec2(cam->WorldToScreenPoint({1.1f, 0, 0}))), Byte({0.2f, 0.4f, 0.8f})));
    EXPECT_TRUE(
        Near(Pixel(glm::vec2(cam->WorldToScreenPoint({0, 0.6f, 0}))), Byte({0.2f, 0.4f, 0.8f})));
}

}  // namespace
}  // namespace mf::test
