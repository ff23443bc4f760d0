#include "WindowTestKit.h"

#include "platform/render/GpuMesh.h"
#include "platform/render/SceneRenderer.h"

namespace mf::test {
namespace {

const glm::vec3 SKY{0.2f, 0.4f, 0.8f};
const glm::vec3 RED{1, 0, 0};
const glm::vec3 GREEN{0, 1, 0};
const glm::vec3 WHITE{1, 1, 1};
// The changed box stands at (-2, 0, 0) under a holder at the origin; a row of boxes that never
// change stands above it.
const glm::vec3 START{-2, 0, 0};
constexpr float STILL_ROW_Y = 3.0f;
constexpr int STILL_BOXES = 5;
// Enough frames for everything the renderer keeps between frames to be in place.
constexpr int STILL_FRAMES = 30;

class SceneKeep;

struct Change {
    const char* name;
    void (*apply)(SceneKeep& t);
    glm::vec3 colourAt;  // where the box shows afterwards (when shown)
    glm::vec3 colour;    // what shows there: the box's colour, or the sky when it is gone
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class SceneKeep : public WindowFixture, public ::testing::WithParamInterface<Change> {
public:
    void Build() {
        Open();
        camera = AddCamera({0, 0, -16}, {0, 0, 0}, glm::vec4(SKY, 1));
        holder = SceneNode::Create("Holder");
        material = Flat(glm::vec4(RED, 1));
        box = AddBox("Box", START, glm::vec3(1.2f), material, holder);
        for (int i = 0; i < STILL_BOXES; ++i)
            AddBox("Still", StillAt(i), glm::vec3(1.0f), Flat(glm::vec4(WHITE, 1)));
        Frames(STILL_FRAMES);
    }
    static glm::vec3 StillAt(int i) { return {float(i - STILL_BOXES / 2) * 2.0f, STILL_ROW_Y, 0}; }
    glm::ivec3 ColourAt(glm::vec3 world) const {
        return Pixel(glm::vec2(camera->WorldToScreenPoint(world)));
    }
    SceneRenderer& Scene() { return Window().Renderer().Scene(); }

    using WindowFixture::AddBox;
    using WindowFixture::Frames;
    using WindowFixture::World;
    Camera* camera = nullptr;
    SceneNode* holder = nullptr;
    SceneNode* box = nullptr;
    std::shared_ptr<Material> material;
};

// After many frames in which nothing moved, a change to the box shows in the very next frames:
// a move of its own or of its parent puts it at its new place (and nothing stays behind at the
// old one), hiding, disabling or destroying it takes it away, a new box in the slot of a
// destroyed one is drawn where it stands, and the scenery that never changed stays drawn.
TEST_P(SceneKeep, AChangeAfterManyStillFramesShowsAtOnce) {
    Build();
    ASSERT_TRUE(Near(ColourAt(START), Byte(RED)));
    GetParam().apply(*this);
    Frames(2);
    EXPECT_TRUE(Near(ColourAt(GetParam().colourAt), Byte(GetParam().colour)));
    if (GetParam().colourAt != START) {
        EXPECT_TRUE(Near(ColourAt(START), Byte(SKY)));
    }
    for (int i = 0; i < STILL_BOXES; ++i)
        EXPECT_TRUE(Near(ColourAt(StillAt(i)), Byte(WHITE))) << "still box " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneKeep,
    ::testing::Values(
        Change{"MovedItself",
               [](SceneKeep& t) {
                   t.box->SetPosition({2, 0, 0});
               },
               {2, 0, 0},
               RED},
        Change{"MovedThroughItsParent",
               [](SceneKeep& t) {
                   t.holder->SetPosition({4, 0, 0});
               },
               {2, 0, 0},
               RED},
        // The holder doubles in size about the origin: the box's centre goes to (-4, 0, 0) and
        // it spans -5.2 to -2.8 across.
        Change{"ScaledThroughItsParent",
               [](SceneKeep& t) { t.holder->SetLocalScale(glm::vec3(2.0f)); },
               {-4, 0, 0},
               RED},
        Change{"Hidden", [](SceneKeep& t) { t.box->SetActive(false); }, START, SKY},
        Change{"HiddenThroughItsParent", [](SceneKeep& t) { t.holder->SetActive(false); }, START,
               SKY},
        Change{"RendererDisabled",
               [](SceneKeep& t) { t.box->GetComponent<MeshRenderer>()->SetEnabled(false); }, START,
               SKY},
        Change{"Destroyed", [](SceneKeep& t) { t.World().Destroy(t.box); }, START, SKY},
        Change{"DestroyedAndAnotherMadeInItsPlace",
               [](SceneKeep& t) {
                   t.World().Destroy(t.box);
                   t.Frames(1);
                   // Made like the first one, so it may well take over its handle slots and
                   // start from the same pose version; it stands elsewhere.
                   t.box = t.AddBox("Box", {2, 0, 0}, glm::vec3(1.2f), t.material, t.holder);
               },
               {2, 0, 0},
               RED},
        Change{"Recoloured", [](SceneKeep& t) { t.material->color = glm::vec4(GREEN, 1); }, START,
               GREEN},
        Change{"ShownAgainAfterManyStillFrames",
               [](SceneKeep& t) {
                   t.box->SetActive(false);
                   t.Frames(STILL_FRAMES);
                   t.box->SetActive(true);
               },
               START, RED},
        Change{"RendererEnabledAgainAfterManyStillFrames",
               [](SceneKeep& t) {
                   t.box->GetComponent<MeshRenderer>()->SetEnabled(false);
                   t.Frames(STILL_FRAMES);
                   t.box->GetComponent<MeshRenderer>()->SetEnabled(true);
               },
               START, RED},
        Change{"MaterialSwapped",
               [](SceneKeep& t) {
                   t.box->GetComponent<MeshRenderer>()->materials = {Flat(glm::vec4(GREEN, 1))};
               },
               START, GREEN},
        Change{"MeshTakenAway",
               [](SceneKeep& t) { t.box->GetComponent<MeshRenderer>()->mesh = nullptr; }, START,
               SKY},
        // The renderer leaves the box, and a bare node that has stood still for many frames
        // gets one.
        Change{"RendererAddedToAStillNode",
               [](SceneKeep& t) {
                   t.World().Destroy(t.box->GetComponent<MeshRenderer>());
                   SceneNode* bare = SceneNode::Create("Bare", t.holder);
                   bare->SetPosition({2, 0, 0});
                   bare->SetLocalScale(glm::vec3(1.2f));
                   t.Frames(STILL_FRAMES);
                   auto* r = bare->AddComponent<MeshRenderer>();
                   r->mesh = BoxMesh();
                   r->materials = {t.material};
               },
               {2, 0, 0},
               RED},
        // Taken from its holder to the roots, keeping its place, then hidden with the holder:
        // it no longer hangs there, so it stays.
        Change{"ReparentedThenTheOldParentHidden",
               [](SceneKeep& t) {
                   t.box->SetParent(nullptr);
                   t.Frames(STILL_FRAMES);
                   t.holder->SetActive(false);
               },
               START, RED}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// While nothing moves, no mesh is placed again and no instance data is sent to the GPU; when
// one box of the scene moves, exactly that box is placed again, at most its instance is sent
// in a frame, and once it stands still again nothing is.
TEST_F(SceneKeep, AStillSceneIsNeitherPlacedNorSentAgainAndAMoveSendsOnlyTheMover) {
    Build();
    EXPECT_EQ(Scene().Placed(), 0);
    EXPECT_EQ(Scene().UploadedBytes(), 0u);
    box->SetPosition({2, 0, 0});
    Frames(1);
    EXPECT_EQ(Scene().Placed(), 1);
    EXPECT_EQ(Scene().UploadedBytes(), sizeof(MeshInstance));
    for (int i = 0; i < STILL_FRAMES; ++i) {
        Frames(1);
        EXPECT_EQ(Scene().Placed(), 0) << "frame " << i;
        EXPECT_LE(Scene().UploadedBytes(), sizeof(MeshInstance)) << "frame " << i;
    }
    EXPECT_EQ(Scene().UploadedBytes(), 0u);
}

// Frames in which nothing but poses changed go through the drawing components found before
// instead of the tree; a change of what is in the tree makes the next frame walk it again.
TEST_F(SceneKeep, OnlyAFrameAfterAStructureChangeWalksTheTree) {
    Build();
    EXPECT_FALSE(Scene().Walked());
    box->SetPosition({2, 0, 0});
    material->color = glm::vec4(GREEN, 1);
    Frames(1);
    EXPECT_FALSE(Scene().Walked());
    box->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Scene().Walked());
    Frames(1);
    EXPECT_FALSE(Scene().Walked());
}

// A box that stood behind the camera through many frames shows as soon as the camera turns to
// it, and the row it turned away from is no longer drawn there.
TEST_F(SceneKeep, ACameraTurnRevealsScenerySeenNeverBefore) {
    Build();
    const glm::vec3 behind{0, 0, -32};
    AddBox("Behind", behind, glm::vec3(2.0f), Flat(glm::vec4(GREEN, 1)));
    Frames(STILL_FRAMES);
    camera->Node().SetEulerAngles({0, 180, 0});
    Frames(2);
    EXPECT_TRUE(Near(ColourAt(behind), Byte(GREEN)));
    EXPECT_GT(Scene().Culled(), STILL_BOXES);  // the row and the red box, now behind
}

// After a scene switch only the new scene is drawn, though the old one stood still for many
// frames and the new one holds a box where the old one had its own.
TEST_F(SceneKeep, ASceneSwitchDrawsOnlyTheNewScene) {
    Build();
    World().SetSceneLoader([this](Engine&, const std::string&) {
        camera = AddCamera({0, 0, -16}, {0, 0, 0}, glm::vec4(SKY, 1));
        AddBox("Box", START, glm::vec3(1.2f), Flat(glm::vec4(GREEN, 1)));
        return std::string();
    });
    World().LoadScene("Next");
    Frames(2);
    EXPECT_TRUE(Near(ColourAt(START), Byte(GREEN)));
    for (int i = 0; i < STILL_BOXES; ++i)
        EXPECT_TRUE(Near(ColourAt(StillAt(i)), Byte(SKY))) << "old still box " << i;
}

}  // namespace
}  // namespace mf::test
