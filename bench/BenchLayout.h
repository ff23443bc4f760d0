#pragma once

// The engine benchmark scene (bench/scene-layout.json, described in bench/scene-layout.md):
// reading it, and building it in code.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"

namespace bench {

inline const char* LAYOUT_PATH = MF_BENCH_DIR "/scene-layout.json";

// The layout, read once. A benchmark without its input measures nothing: it stops the
// program with a failure instead of reporting empty rows.
inline const nlohmann::json& Layout() {
    static const nlohmann::json layout = [] {
        std::ifstream in(LAYOUT_PATH);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!in.good() && !in.eof()) j = nlohmann::json::value_t::discarded;
        if (j.is_discarded() || !j.is_object() || !j.contains("nodes") || !j.contains("groups")) {
            std::fprintf(stderr, "error: cannot read the bench scene layout %s\n", LAYOUT_PATH);
            std::exit(1);
        }
        return j;
    }();
    return layout;
}

inline glm::vec3 Vec(const nlohmann::json& a) {
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

struct Tally {
    long enters = 0;
    long exits = 0;
};

// Drives one mover like the established engine's benchmark script: a constant speed along z,
// gravity into a vertical speed that the ground cancels, and a wrap at the end of the track.
class BenchMover : public mf::Component {
    MF_COMPONENT(BenchFrameMover)
public:
    float speed = 6.0f;
    float gravity = 9.8f;
    float wrapFrom = 600.0f;  // world z
    bool stopped = false;
    Tally* tally = nullptr;

    void Start() override { mover = Node().GetComponent<mf::CharacterMover>(); }
    void Update() override {
        if (stopped || !mover) return;
        const float dt = mf::Time::deltaTime;
        fall -= gravity * dt;
        mover->Move(glm::vec3(0.0f, fall * dt, speed * dt));
        if (mover->isGrounded) fall = 0.0f;
        const glm::vec3 p = Node().Position();
        if (p.z > wrapFrom) Node().SetPosition(p - glm::vec3(0, 0, 600));
    }
    void OnContactEnter(mf::Collider&) override {
        if (tally) ++tally->enters;
    }
    void OnContactExit(mf::Collider&) override {
        if (tally) ++tally->exits;
    }

private:
    mf::Ref<mf::CharacterMover> mover;
    float fall = 0.0f;
};

// One copy of the scene as a detached tree whose root stands at `offset`.
inline std::unique_ptr<mf::SceneNode> BuildCopy(const nlohmann::json& layout,
                                                const glm::vec3& offset, bool stopped, Tally* tally,
                                                std::vector<BenchMover*>& movers) {
    auto root = std::make_unique<mf::SceneNode>("Bench");
    root->SetLocalPosition(offset);
    std::vector<mf::SceneNode*> groups;
    for (const auto& g : layout["groups"]) {
        auto group = std::make_unique<mf::SceneNode>(g["name"].get<std::string>());
        group->SetLocalPosition(Vec(g["origin"]));
        groups.push_back(root->AddChild(std::move(group)));
    }
    const glm::vec3 areaSize = Vec(layout["area"]["box_half_extents"]) * 2.0f;
    const glm::vec3 floorSize = Vec(layout["floor"]["box_half_extents"]) * 2.0f;
    const float radius = layout["mover"]["capsule_radius"].get<float>();
    const float height = layout["mover"]["capsule_total_height"].get<float>();
    const float speed = layout["mover"]["speed_z"].get<float>();
    const float gravity = layout["mover"]["gravity"].get<float>();
    for (const auto& n : layout["nodes"]) {
        auto node = std::make_unique<mf::SceneNode>(n["name"].get<std::string>());
        node->SetLocalPosition(Vec(n["local_origin"]));
        glm::mat3 basis;  // rows in the file; glm keeps columns
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                basis[col][row] = n["basis_rows"][row][col].get<float>();
        node->SetLocalRotation(glm::quat_cast(basis));
        const std::string type = n["type"].get<std::string>();
        if (type == "Area") {
            auto* box = node->AddComponent<mf::BoxCollider>();
            box->SetSize(areaSize);
            box->SetTrigger(true);
        } else if (type == "StaticBody") {
            node->AddComponent<mf::BoxCollider>()->SetSize(floorSize);
        } else if (type == "KinematicBody") {
            auto* mover = node->AddComponent<mf::CharacterMover>();
            mover->radius = radius;
            mover->height = height;
            auto* drive = node->AddComponent<BenchMover>();
            drive->speed = speed;
            drive->gravity = gravity;
            drive->wrapFrom = offset.z + 600.0f;
            drive->stopped = stopped;
            drive->tally = tally;
            movers.push_back(drive);
        }
        groups.at(n["group"].get<std::size_t>())->AddChild(std::move(node));
    }
    return root;
}

}  // namespace bench
