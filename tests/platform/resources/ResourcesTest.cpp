/*
 * Loads materials, sprites, meshes and clips by path and checks what comes back. A test writes
 * small files into a temporary folder, asks Resources for a path, and then looks either at the
 * loaded object or at the null and the warning captured from stderr. The asset root belongs to
 * Resources as a whole, not to a test, so the fixture sets it before the test body and puts it
 * back afterwards. Descriptions are JSON, while PNG and glTF input is built byte by byte in
 * helpers. The path rule itself is tested last, without a folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/looks/Base64ForTests.h"
#include "platform/anim/AnimTestKit.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/looks/Material.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/MeshRenderer.h"
#include "platform/looks/Sprite.h"
#include "platform/looks/SpriteRenderer.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

namespace fs = std::filesystem;

// An asset folder of its own for each test, put back to the game's afterwards.
class ResourcesTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and the counter separates the
    // tests within one process, as in mf-resources-4711-0 and then mf-resources-4711-1.
    ResourcesTest() {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("mf-resources-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        Resources::SetRoot(dir_.string());
    }
    // The root moves back first, so Resources does not point at a folder that is being deleted.
    // The error_code overload matters here: an exception leaving a destructor would end the whole
    // test program.
    ~ResourcesTest() override {
        Resources::SetRoot(MF_ASSETS_DIR);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // An ofstream does not create folders, so the parents are made first. Binary mode keeps the
    // bytes as given, and the temporary stream is closed at the end of its statement, so the file
    // is complete before the test loads it.
    void Write(const std::string& rel, const std::string& text) {
        const fs::path p = dir_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A PNG header is all the loader reads: signature and the size in IHDR.
    void WritePngHeader(const std::string& rel, int w, int h) {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        // The length 4 must be spelled out, since a string built from the bare literal would stop
        // at its first zero byte. The bytes are the big-endian 13, the size of the IHDR data.
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        // Width and height go out with the highest byte first, as PNG wants them: 128 becomes 00
        // 00 00 80 and 256 becomes 00 00 01 00.
        for (int v : {w, h})
            for (int shift : {24, 16, 8, 0}) bytes += char((v >> shift) & 0xff);
        // Fills IHDR up to its 13 bytes: 4 for the width, 4 for the height and these 5. No
        // checksum or image data follows.
        bytes += std::string(5, '\0');
        Write(rel, bytes);
    }

    fs::path dir_;
};

// The path asked for has no extension and begins with a capital "Materials", while the file lies
// under "materials" and ends in .json. The name is the last part of the path, and a colour of
// three numbers gets alpha 1, which leaves the material opaque.
TEST_F(ResourcesTest, AnExistingMaterialLoadsOnceAndIsShared) {
    Write(
        "materials/Character/Face3.json",
        R"({"color": [0.9, 0.7, 0.6], "texture": "textures/face.png", "properties": {"_Arc1": 90, "_Glossiness": 0.2}})");
    auto a = Resources::Material("Materials/Character/Face3");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Face3");
    EXPECT_EQ(a->color, glm::vec4(0.9f, 0.7f, 0.6f, 1.0f));
    EXPECT_EQ(a->texture, "textures/face.png");
    EXPECT_EQ(a->GetInt("_Arc1"), 90);
    EXPECT_FLOAT_EQ(a->GetFloat("_Glossiness"), 0.2f);
    EXPECT_FALSE(a->transparent);
    // The file may change or go: the loaded material stays the one everybody shares.
    fs::remove(dir_ / "materials/Character/Face3.json");
    // The file is gone by now, so a second load could only give null; an equal result has to come
    // from what is already held in memory.
    EXPECT_EQ(Resources::Material("Materials/Character/Face3"), a);
    EXPECT_EQ(Resources::WhyMissing(ResourceKind::MATERIAL, "Materials/Character/Face3"), "");
}

struct MissingCase {
    const char* name;
    const char* file;  // written first when not null
    const char* content;
    const char* path;    // asked for
    const char* reason;  // part of the warning and of WhyMissing
};

// ResourcesTest is a gtest Test already, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class MissingMaterials : public ResourcesTest, public ::testing::WithParamInterface<MissingCase> {};

// Asks twice for the same bad path and counts line ends in the captured output: the failure must
// be remembered, or the second ask would print a second line.
TEST_P(MissingMaterials, GiveNullAndOneWarningLine) {
    const MissingCase& c = GetParam();
    if (c.file) Write(c.file, c.content);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Resources::Material(c.path));
    EXPECT_FALSE(Resources::Material(c.path)) << "asked again";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.path), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    // Where a file was written, the warning has to name it, followed by a colon and the reason.
    // Cases without a file have no such name to look for.
    if (c.file) EXPECT_NE(err.find(std::string(c.file) + ": "), std::string::npos) << err;
    EXPECT_EQ(err.find(dir_.string()), std::string::npos)
        << "named relative to the asset folder: " << err;
    // The reason can still be asked for after the warning has been printed, which is how a scene
    // error can repeat it.
    EXPECT_NE(Resources::WhyMissing(ResourceKind::MATERIAL, c.path).find(c.reason),
              std::string::npos);
}

TEST_F(ResourcesTest, APathAScenesFieldNamesLeavesItsWarningToTheScenesError) {
    Write("materials/Broken.json", "{");
    // The file is a single brace at column 1, so the data ends at column 2. The same text is
    // expected behind two different openings, the one from WhyMissing and the one of the warning.
    const std::string WHY = "materials/Broken.json: not valid JSON, line 1, column 2: expected a "
                            "key in double quotes, found the end of the data";
    testing::internal::CaptureStderr();
    {
        // The inner braces end the quiet scope before the later asks. A failure met while quiet is
        // stored with its reason but does not use up the one warning.
        const Resources::QuietScope quiet;
        EXPECT_FALSE(Resources::Material("Materials/Broken"));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Resources::WhyMissing(ResourceKind::MATERIAL, "Materials/Broken"),
              "no material \"Materials/Broken\": " + WHY);
    // Asked for by the game itself later, it is told once.
    testing::internal::CaptureStderr();
    // The failure is already known from the quiet ask, yet the first ask outside the scope must
    // still print it and the second must not.
    EXPECT_FALSE(Resources::Material("Materials/Broken"));
    EXPECT_FALSE(Resources::Material("Materials/Broken"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warning: material \"Materials/Broken\": " + WHY + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingMaterials,
    ::testing::Values(
        MissingCase{"no_file", nullptr, "", "Materials/Character/Face9", "no file"},
        MissingCase{"broken_json", "materials/Broken.json", R"({"color": [1, 0,)",
                    "Materials/Broken", "not valid JSON, line 1, column 17"},
        MissingCase{"key_given_twice", "materials/Twice.json",
                    "{\"color\": [1, 0, 0],\n \"color\": [0, 1, 0]}", "Materials/Twice",
                    "line 2, column 2: the key \"color\" is given twice"},
        MissingCase{"empty_file", "materials/Empty.json", "", "Materials/Empty", "empty file"},
        MissingCase{"not_a_material", "materials/List.json", "[1, 2, 3]", "Materials/List",
                    "object"},
        MissingCase{"mistyped_key", "materials/Typo.json", R"({"colour": [1, 0, 0]})",
                    "Materials/Typo", "colour"},
        MissingCase{"bad_colour", "materials/Hex.json", R"({"color": "#12345"})", "Materials/Hex",
                    "#12345"},
        MissingCase{"leaving_the_folder", nullptr, "", "Materials/../../etc/passwd",
                    "asset folder"},
        MissingCase{"absolute_path", nullptr, "", "/etc/passwd", "asset folder"},
        MissingCase{"texture_outside", "materials/Sneaky.json", R"({"texture": "../x.png"})",
                    "Materials/Sneaky", "leaves the asset folder"},
        MissingCase{"empty_path", nullptr, "", "", "asset folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// An alpha below 1 makes a material transparent by default, here with alpha 0. An explicit
// "transparent" in the file wins over that, so the cutout with alpha 0.5 stays opaque.
TEST_F(ResourcesTest, SeeThroughColoursBlendUnlessToldOtherwise) {
    Write("materials/Transparent.json", R"({"color": [1, 1, 1, 0]})");
    Write("materials/Cutout.json", R"({"color": [1, 1, 1, 0.5], "transparent": false})");
    EXPECT_TRUE(Resources::Material("Materials/Transparent")->transparent);
    EXPECT_FALSE(Resources::Material("Materials/Cutout")->transparent);
}

TEST_F(ResourcesTest, SpritesComeFromPngFilesOrDescriptions) {
    WritePngHeader("sprites/UI/part2.png", 128, 64);
    auto png = Resources::Sprite("UI/part2");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->texture, "sprites/UI/part2.png");
    EXPECT_EQ(png->textureSize, glm::ivec2(128, 64));
    // Without a description the sprite covers the whole picture at 100 pixels to the unit: 128 x
    // 64 pixels give 1.28 x 0.64.
    EXPECT_EQ(png->WorldSize(), glm::vec2(1.28f, 0.64f));

    WritePngHeader("sprites/UI/atlas.png", 256, 256);
    // The rect is x, y, width, height in pixels, while UvRect gives two corners as fractions of
    // the texture. Here x runs from 0 to 64/256 = 0.25 and y from 128/256 = 0.5 to 192/256 = 0.75,
    // with no vertical flip. At 64 pixels to the unit the 64 x 64 cut is one unit wide and high.
    Write(
        "sprites/UI/lock.json",
        R"({"texture": "sprites/UI/atlas.png", "rect": [0, 128, 64, 64], "pixelsPerUnit": 64, "pivot": [0.5, 0]})");
    auto lock = Resources::Sprite("UI/lock");
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->WorldSize(), glm::vec2(1.0f));
    EXPECT_EQ(lock->UvRect(), glm::vec4(0.0f, 0.5f, 0.25f, 0.75f));

    // A description with only a colour is a valid sprite: its texture stays empty and its UvRect
    // covers the full 0 to 1 range.
    Write("sprites/UI/white.json", R"({"color": [1, 1, 1, 1]})");
    auto plain = Resources::Sprite("UI/white");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->texture.empty());
    EXPECT_EQ(plain->UvRect(), glm::vec4(0, 0, 1, 1));
}

// Three separate faults, each of which must give null and a single warning line, hence the count
// of 3: a texture that does not exist, a file without the PNG signature, and a rect that runs to 8
// + 16 = 24 in a picture 16 pixels wide.
TEST_F(ResourcesTest, BrokenSpritesGiveNull) {
    testing::internal::CaptureStderr();
    Write("sprites/NoTexture.json", R"({"texture": "sprites/none.png"})");
    EXPECT_FALSE(Resources::Sprite("NoTexture"));
    Write("sprites/NotPng.png", "GIF89a and more");
    EXPECT_FALSE(Resources::Sprite("NotPng"));
    WritePngHeader("sprites/small.png", 16, 16);
    Write("sprites/Outside.json", R"({"texture": "sprites/small.png", "rect": [8, 8, 16, 16]})");
    EXPECT_FALSE(Resources::Sprite("Outside"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
}

TEST_F(ResourcesTest, MeshesComeFromDescriptionsAndAreShared) {
    Write("meshes/Props/Brick.json",
          R"({"primitive": "box", "size": [0.4, 0.2, 0.2], "flat": true})");
    auto brick = Resources::Mesh("Props/Brick");
    ASSERT_TRUE(brick);
    // The box is centred on its origin, so the upper bound is half the size: 0.4, 0.2, 0.2 gives
    // 0.2, 0.1, 0.1.
    EXPECT_EQ(brick->boundsMax, glm::vec3(0.2f, 0.1f, 0.1f));
    EXPECT_EQ(Resources::Mesh("Meshes/Props/Brick"), Resources::Mesh("Meshes/Props/Brick"));
    testing::internal::CaptureStderr();
    Write("meshes/Bad.json", R"({"primitive": "donut"})");
    EXPECT_FALSE(Resources::Mesh("Bad"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("donut"), std::string::npos);
}

using test::Base64;

// One triangle, counter-clockwise as glTF has it, facing +z; indices as unsigned shorts.
std::string OneTriangleGltf(int indexCount = 3) {
    // Buffer layout, which the views in the JSON repeat: 9 floats of 4 bytes fill 0 to 35, 3
    // indices of 2 bytes fill 36 to 41, and 2 padding bytes bring it to 44. Changing the vertices
    // or indices means changing byteLength, byteOffset and count as well. The values are copied in
    // the host's byte order, which has to be little-endian for glTF.
    std::string bin;
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        bin.append(reinterpret_cast<const char*>(&f), 4);
    for (unsigned short i : {0, 1, 2}) bin.append(reinterpret_cast<const char*>(&i), 2);
    bin.append(2, '\0');
    // indexCount goes only into the accessor and leaves the buffer as it is, so a caller can make
    // the two disagree. The node's translation and the material number 1 are there for the
    // handedness test to find again.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "translation": [0, 5, 0]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 1}]}],
        "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,)" +
           Base64(bin) + R"("}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": )" +
           std::to_string(indexCount) + R"(, "type": "SCALAR"}]})";
}

TEST_F(ResourcesTest, GltfModelsLoadInThisWorldsHandedness) {
    Write("meshes/Tri.gltf", OneTriangleGltf());
    auto tri = Resources::Mesh("Tri");
    ASSERT_TRUE(tri);
    const MeshData& m = tri->data;
    ASSERT_EQ(m.TriangleCount(), 1u);
    // glTF material 1 is slot 1; slot 0 stays empty.
    ASSERT_EQ(tri->SubMeshCount(), 2u);
    EXPECT_EQ(tri->data.subMeshes[1].indexCount, 3u);
    // The file has this corner at (1, 0, 0); the node lifts it by 5 and the change of handedness
    // negates x.
    EXPECT_EQ(m.positions[1], glm::vec3(-1, 5, 0)) << "x mirrored, node transform applied";
    // Mirroring x alone would turn the triangle round: with the indices left at 0, 1, 2 the edges
    // are (-1, 0, 0) and (0, 1, 0), whose cross product points to -z. A positive z therefore shows
    // that the loader reversed the winding too.
    const glm::vec3 face = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                                      m.positions[m.indices[2]] - m.positions[m.indices[0]]);
    EXPECT_GT(face.z, 0.0f) << "still faces +z, front side out";
    EXPECT_GT(glm::dot(m.normals[0], face), 0.0f) << "made-up normals agree with the winding";
}

// Garbage begins with the letters of a binary glTF but has no proper header after them. Overrun is
// well-formed JSON whose 300 indices of 2 bytes would need 600 bytes from a view of 6, so the
// loader has to compare counts with view sizes before reading.
TEST_F(ResourcesTest, BrokenGltfFilesGiveNull) {
    testing::internal::CaptureStderr();
    Write("meshes/Garbage.glb", "glTF but not really");
    EXPECT_FALSE(Resources::Mesh("Garbage"));
    // Claims more indices than its buffer view holds.
    Write("meshes/Overrun.gltf", OneTriangleGltf(300));
    EXPECT_FALSE(Resources::Mesh("Overrun"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Garbage"), std::string::npos);
    EXPECT_NE(err.find("Overrun"), std::string::npos);
}

// A clip needs no curves to load; a length and the loop flag are enough. Its name is the last part
// of the path.
TEST_F(ResourcesTest, ClipsLoadByPath) {
    Write("animations/Racer/Run.json", R"({"length": 0.6, "loop": true})");
    auto run = Resources::Clip("Animations/Racer/Run");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->name, "Run");
    EXPECT_TRUE(run->Loops());
}

TEST_F(ResourcesTest, SceneFieldsReadResourcesByPathAndReportMissingOnes) {
    Write("materials/Good.json", R"({"color": [0, 1, 0]})");
    WritePngHeader("sprites/UI/part0.png", 64, 64);
    Engine engine;
    SceneNode* node = SceneNode::Create("Thing");
    auto* mesh = node->AddComponent<MeshRenderer>();
    auto* sprite = node->AddComponent<SpriteRenderer>();
    test::ReaderStub reader;
    testing::internal::CaptureStderr();
    // One bad entry makes the whole read report false, but the list is still filled: it keeps both
    // places, with null for the missing material, so the positions of the others do not shift.
    EXPECT_FALSE(test::ReadField(*mesh, "materials",
                                 nlohmann::json::parse(R"(["Materials/Good", "Materials/Gone"])"),
                                 reader));
    EXPECT_TRUE(test::ReadField(*sprite, "sprite", "UI/part0", reader));
    EXPECT_FALSE(test::ReadField(*mesh, "mesh", "Nothing/Here", reader));
    // A number where a path belongs is the third failure. Failures are kept in the order of the
    // reads, which the indexes below rely on.
    EXPECT_FALSE(test::ReadField(*sprite, "sprite", 12, reader));
    // Ends the capture and drops the text; here the failures collected by the reader count, not
    // the output.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(mesh->materials.size(), 2u);
    EXPECT_TRUE(mesh->materials[0]);
    EXPECT_FALSE(mesh->materials[1]);
    ASSERT_TRUE(sprite->sprite);
    ASSERT_EQ(reader.failures.size(), 3u);
    EXPECT_NE(reader.failures[0].find("Materials/Gone"), std::string::npos) << reader.failures[0];
    EXPECT_NE(reader.failures[1].find("Nothing/Here"), std::string::npos) << reader.failures[1];
}

// Needs no fixture because the answer depends on the text alone and no file has to exist. Besides
// parent steps and absolute paths, it refuses empty parts ("a//b", "a/"), single dots, backslashes
// and drive letters.
TEST(SafePaths, StayInsideTheAssetFolder) {
    const struct {
        const char* path;
        bool safe;
    } cases[] = {{"materials/Character/Face3.json", true},
                 {"a", true},
                 {"../a", false},
                 {"a/../../b", false},
                 {"/abs", false},
                 {"a//b", false},
                 {"a/./b", false},
                 {"a\\b", false},
                 {"C:/x", false},
                 {"", false},
                 {"a/", false}};
    for (const auto& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
}

}  // namespace
}  // namespace mf
