/*
 * Builds small glTF models as JSON, varies or spoils them, writes each into a temporary directory
 * and checks what Mesh::FromGltf makes of it. Every group uses the MeshGltf fixture: skins that
 * must load, skins that must be refused with a reason, and one triangle whose buffer is stored in
 * several ways. Put packs numbers into a byte string and Base64 turns that into a data URI. The
 * order and sizes of the Put calls must agree with the byte offsets in the JSON, so a change to
 * one needs a change to the other.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/type_ptr.hpp>

#include "platform/looks/Base64ForTests.h"
#include "platform/looks/Mesh.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

using test::Base64;

// Callers name T because it sets the bytes per value, and the offsets in the JSON depend on that.
// The bytes go in as the machine holds them, while glTF buffers are little-endian, so the two
// orders must match.
template <class T>
void Put(std::string& bin, std::initializer_list<T> values) {
    for (T v : values) bin.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The second joint's inverse bind matrix as the file holds it (column by column): a quarter
// turn about z (x to y), then a move by (-1, 2, 3).
constexpr float FILE_INVERSE_BIND[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, -1, 2, 3, 1};

// A skinned triangle on node 0 (moved by (0, 5, 0), which a skinned mesh ignores), a
// two-joint skin on nodes 1 and 2, and a rigid copy of the triangle on node 3 (also moved by
// (0, 5, 0), which it keeps). Joints of vertex 1 are (`joint`, 0, 0, 0).
nlohmann::json SkinnedGltf(int joint = 1) {
    // The note after each Put gives the part's byte offset and its length, which the bufferViews
    // below repeat. The whole is 36 + 12 + 48 + 128 = 224 bytes.
    std::string bin;
    Put<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});                                    // 0: 36
    // Four joint numbers for each vertex. The cast is needed because a variable int in braces
    // would be a narrowing error.
    Put<std::uint8_t>(bin, {0, 1, 0, 0, std::uint8_t(joint), 0, 0, 0, 0, 1, 0, 0});  // 36: 12
    Put<float>(bin, {2, 2, 0, 0, 1, 0, 0, 0, 0.25f, 0.75f, 0, 0});                   // 48: 48
    // The first joint's matrix, an identity of 64 bytes; the loop below adds the second joint's
    // 64.
    Put<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});               // 96: 128
    for (float f : FILE_INVERSE_BIND) Put<float>(bin, {f});
    // Joint numbers in JOINTS_0 count places in the skin's list, not nodes: joint 0 is node 1 and
    // joint 1 is node 2. Node 2 is in the scene only as a child of node 1. Both meshes share
    // accessor 0 for their positions.
    nlohmann::json j = nlohmann::json::parse(R"({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1, 3]}],
        "nodes": [{"mesh": 0, "skin": 0, "translation": [0, 5, 0]},
                  {"name": "Root", "children": [2]},
                  {"name": "Tip", "translation": [1, 0, 0]},
                  {"mesh": 1, "translation": [0, 5, 0]}],
        "skins": [{"joints": [1, 2], "inverseBindMatrices": 3}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}}]},
                   {"primitives": [{"attributes": {"POSITION": 0}}]}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                        {"buffer": 0, "byteOffset": 36, "byteLength": 12},
                        {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                        {"buffer": 0, "byteOffset": 96, "byteLength": 128}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4"},
                      {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"},
                      {"bufferView": 3, "componentType": 5126, "count": 2, "type": "MAT4"}]})");
    // The outer braces make the list of buffers and the next pair the one object in it.
    j["buffers"] = {{{"byteLength", bin.size()},
                     {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
    return j;
}

class MeshGltf : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates tests within one process and the process id separates processes,
        // so runs side by side don't write into each other's directory.
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("mf-gltf-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, remove_all reports a failed clean-up there and does not throw out of
        // the tear-down.
        std::filesystem::remove_all(dir_, ec);
    }
    std::shared_ptr<Mesh> Load(const nlohmann::json& gltf, std::string& error) {
        const std::string file = (dir_ / "Model.gltf").string();
        // The unnamed stream closes at the end of this statement, so the whole model is on disk
        // before it is loaded.
        std::ofstream(file) << gltf.dump();
        return Mesh::FromGltf(file, "Model", error);
    }
    std::filesystem::path dir_;
};

void ExpectMatrix(const glm::mat4& got, const glm::mat4& want) {
    // glm matrices are indexed by column first, then row, and a failure prints the two in that
    // order.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-6f) << c << "," << r;
}

TEST_F(MeshGltf, ASkinKeepsJointsNormalisedWeightsAndMirroredInverseBindMatrices) {
    std::string error;
    auto mesh = Load(SkinnedGltf(), error);
    ASSERT_TRUE(mesh) << error;
    const MeshData& m = mesh->data;
    // Three vertices of the skinned triangle come first, then three of the rigid copy, so vertex 4
    // is the copy of vertex 1.
    ASSERT_EQ(m.VertexCount(), 6u);
    ASSERT_TRUE(m.Skinned());
    ASSERT_EQ(m.JointCount(), 2u);
    // Skinned: mirrored in x, the node's move left out; rigid: mirrored and moved.
    EXPECT_EQ(m.positions[1], glm::vec3(-1, 0, 0));
    EXPECT_EQ(m.positions[2], glm::vec3(0, 1, 0));
    EXPECT_EQ(m.positions[4], glm::vec3(-1, 5, 0));
    EXPECT_EQ(m.joints[0], glm::u16vec4(0, 1, 0, 0));
    EXPECT_EQ(m.joints[1], glm::u16vec4(1, 0, 0, 0));
    EXPECT_EQ(m.weights[0], glm::vec4(0.5f, 0.5f, 0, 0)) << "2 and 2 scaled to sum 1";
    EXPECT_EQ(m.weights[2], glm::vec4(0.25f, 0.75f, 0, 0));
    // The rigid triangle has no joints in the file, yet it shares the mesh with a skinned one, so
    // its vertices carry weights of zero.
    for (std::size_t v = 3; v < 6; ++v)
        EXPECT_EQ(m.weights[v], glm::vec4(0.0f)) << "the rigid copy stays at the node";
    ExpectMatrix(m.inverseBindMatrices[0], glm::mat4(1.0f));
    // S M S with S = diag(-1, 1, 1): x (mirrored to -x) goes to y, mirrored stays y, so x goes
    // to -y; y goes to -x, mirrored x; the move (-1, 2, 3) becomes (1, 2, 3).
    const glm::mat4 want(glm::vec4(0, -1, 0, 0), glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0),
                         glm::vec4(1, 2, 3, 1));
    ExpectMatrix(m.inverseBindMatrices[1], want);
}

TEST_F(MeshGltf, JointsAsUnsignedShortsAndWeightsAsNormalisedBytesLoadToo) {
    std::string bin;
    Put<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    Put<std::uint16_t>(bin, {1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});  // 24 bytes
    // As normalised bytes 255 stands for 1, 51 for 51/255 = 0.2 and 204 for 0.8.
    Put<std::uint8_t>(bin, {255, 0, 0, 0, 255, 0, 0, 0, 51, 204, 0, 0});
    nlohmann::json j = SkinnedGltf();
    // The new buffer holds no matrices. The skin's reference has to go together with accessor 3,
    // which would otherwise point at a bufferView that the shorter list no longer has.
    j["skins"][0].erase("inverseBindMatrices");
    j["bufferViews"] = nlohmann::json::parse(R"([{"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 24},
        {"buffer": 0, "byteOffset": 60, "byteLength": 12}])");
    j["accessors"][1]["componentType"] = 5123;
    j["accessors"][2]["componentType"] = 5121;
    // Byte weights are accepted only with this flag; the case weights_as_plain_bytes below checks
    // the refusal without it.
    j["accessors"][2]["normalized"] = true;
    j["accessors"].erase(3);
    j["buffers"][0]["byteLength"] = bin.size();
    j["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(bin);
    std::string error;
    auto mesh = Load(j, error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->data.joints[0], glm::u16vec4(1, 0, 0, 0));
    EXPECT_EQ(mesh->data.weights[0], glm::vec4(1, 0, 0, 0));
    EXPECT_NEAR(mesh->data.weights[2].x, 0.2f, 1e-6f);
    EXPECT_NEAR(mesh->data.weights[2].y, 0.8f, 1e-6f);
    SCOPED_TRACE("no inverse bind matrices given: identities");
    ExpectMatrix(mesh->data.inverseBindMatrices[1], glm::mat4(1.0f));
}

struct BadSkinCase {
    const char* name;
    // Damages a model that loads as it stands, so the refusal can only come from this one change.
    std::function<void(nlohmann::json&)> spoil;
    const char* error;
};
// GoogleTest finds this by the argument's type and prints the case's name; otherwise it would dump
// the struct's raw bytes. It must stay in the same namespace as the struct.
void PrintTo(const BadSkinCase& c, std::ostream* os) {
    *os << c.name;
}

// MeshGltf is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadSkins : public MeshGltf, public ::testing::WithParamInterface<BadSkinCase> {};

TEST_P(BadSkins, AreRefusedWithAReason) {
    nlohmann::json j = SkinnedGltf();
    GetParam().spoil(j);
    std::string error;
    EXPECT_FALSE(Load(j, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Several cases sit just past a limit: joint 2 where the skin has joints 0 and 1, 33 joints where
// 32 are allowed, and one inverse bind matrix for two joints.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSkins,
    ::testing::Values(
        BadSkinCase{"joint_beyond_the_skin", [](nlohmann::json& j) { j = SkinnedGltf(2); },
                    "names joint 2 of a skin of 2"},
        BadSkinCase{"joints_as_floats",
                    [](nlohmann::json& j) { j["accessors"][1]["componentType"] = 5126; },
                    "JOINTS_0"},
        BadSkinCase{"no_weights",
                    [](nlohmann::json& j) {
                        j["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0");
                    },
                    "WEIGHTS_0"},
        BadSkinCase{"weights_as_plain_bytes",
                    [](nlohmann::json& j) { j["accessors"][2]["componentType"] = 5121; },
                    "WEIGHTS_0"},
        BadSkinCase{"joints_without_a_skin", [](nlohmann::json& j) { j["nodes"][0].erase("skin"); },
                    "no skin"},
        BadSkinCase{"missing_skin", [](nlohmann::json& j) { j["nodes"][0]["skin"] = 4; },
                    "skin that does not exist"},
        BadSkinCase{"too_many_joints",
                    [](nlohmann::json& j) { j["skins"][0]["joints"] = std::vector<int>(33, 1); },
                    "33 joints; at most 32"},
        BadSkinCase{"fewer_inverse_binds_than_joints",
                    [](nlohmann::json& j) { j["accessors"][3]["count"] = 1; },
                    "inverseBindMatrices"},
        BadSkinCase{"two_skins",
                    [](nlohmann::json& j) {
                        // The second skin is a copy of the first, and node 3 then draws the
                        // skinned mesh with it. Two nodes using different skin numbers is enough
                        // for the refusal, although the skins are equal.
                        j["skins"].push_back(j["skins"][0]);
                        j["nodes"][3] = {{"mesh", 0}, {"skin", 1}};
                    },
                    "more than one skin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf

namespace mf {
namespace {

// A triangle's positions, and the ways a file can hold them: the loader decodes embedded
// buffers itself and must read each as the glTF library reads a file beside the model.
struct BufferCase {
    const char* name;
    // Fills in "buffers", which the test's JSON leaves out. It runs before the model is written
    // and gets the model's directory, so it can put a file beside it.
    std::function<void(nlohmann::json&, const std::string& bin, const std::filesystem::path& dir)>
        store;
};

class MeshGltfBuffers : public MeshGltf, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(MeshGltfBuffers, EveryWayOfHoldingTheBufferGivesTheSameTriangle) {
    std::string bin;
    // Ten floats are 40 bytes, one more than a multiple of 3, so the base64 text ends in two
    // padding signs. The view reads only the first 36.
    Put<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0, 9});  // a float past the view: 40 bytes
    nlohmann::json j = nlohmann::json::parse(R"({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}]})");
    GetParam().store(j, bin, dir_);
    std::string error;
    auto mesh = Load(j, error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->data.VertexCount(), 3u);
    EXPECT_EQ(mesh->data.positions[1], glm::vec3(-1, 0, 0)) << "mirrored in x";
    EXPECT_EQ(mesh->data.positions[2], glm::vec3(0, 1, 0));
}

void Embedded(nlohmann::json& j, const std::string& bin, const std::string& mime) {
    // Replaces the whole list with one buffer, so a case that wants more must save the earlier one
    // first.
    j["buffers"] = {
        {{"byteLength", bin.size()}, {"uri", "data:" + mime + ";base64," + Base64(bin)}}};
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MeshGltfBuffers,
    ::testing::Values(
        BufferCase{"octet_stream",
                   [](nlohmann::json& j, const std::string& bin, const std::filesystem::path&) {
                       Embedded(j, bin, "application/octet-stream");
                   }},
        BufferCase{"gltf_buffer",
                   [](nlohmann::json& j, const std::string& bin, const std::filesystem::path&) {
                       Embedded(j, bin, "application/gltf-buffer");
                   }},
        BufferCase{"unpadded",
                   [](nlohmann::json& j, const std::string& bin, const std::filesystem::path&) {
                       // 38 bytes are 12 groups of 3 and 2 left over, which gives one padding sign
                       // to strip. The 36 bytes of the view are still all there.
                       Embedded(j, bin.substr(0, 38), "application/octet-stream");
                       std::string uri = j["buffers"][0]["uri"];
                       while (uri.back() == '=') uri.pop_back();
                       j["buffers"][0]["uri"] = uri;
                   }},
        BufferCase{"file_beside",
                   [](nlohmann::json& j, const std::string& bin, const std::filesystem::path& dir) {
                       // Binary mode keeps the bytes as they are on systems that translate line
                       // ends in text files.
                       std::ofstream(dir / "Model.bin", std::ios::binary) << bin;
                       j["buffers"] = {{{"byteLength", bin.size()}, {"uri", "Model.bin"}}};
                   }},
        BufferCase{"uri_quoted_inside_a_name",
                   [](nlohmann::json& j, const std::string& bin, const std::filesystem::path&) {
                       Embedded(j, bin, "application/octet-stream");
                       // A name that contains what looks like a data URI in quotes, which the JSON
                       // writer escapes. The loader must leave it alone and decode only the real
                       // buffer.
                       j["nodes"][0]["name"] =
                           "a \"data:application/octet-stream;base64,AAAA\" in quotes";
                   }},
        BufferCase{"second_of_two",
                   [](nlohmann::json& j, const std::string& bin, const std::filesystem::path&) {
                       Embedded(j, std::string(8, 'x'), "application/octet-stream");
                       // A copy, because the next call to Embedded overwrites the list it comes
                       // from.
                       nlohmann::json first = j["buffers"][0];
                       Embedded(j, bin, "application/gltf-buffer");
                       // The 8 filler bytes become buffer 0 and the triangle buffer 1, so the view
                       // has to be pointed at 1. Reading the first buffer by mistake would find
                       // too few bytes for the 36 of the view.
                       j["buffers"].insert(j["buffers"].begin(), first);
                       j["bufferViews"][0]["buffer"] = 1;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf
