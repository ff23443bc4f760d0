#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"

namespace mf::test {

// Writes each contact call as "label:phase:other node" into a shared log.
class ContactLog : public Component {
    MF_COMPONENT(PhysicsTestContactLog)
public:
    std::vector<std::string>* sink = nullptr;
    std::string label;

    void OnContactEnter(Collider& other) override { Note("enter", other); }
    void OnContactStay(Collider& other) override { Note("stay", other); }
    void OnContactExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* phase, Collider& other) {
        if (sink) sink->push_back(label + ":" + phase + ":" + other.Node().Name());
    }
};

inline SceneNode* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                          bool trigger, SceneNode* parent = nullptr) {
    SceneNode* node = SceneNode::Create(name, parent);
    node->SetPosition(position);
    BoxCollider* box = node->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return node;
}

inline SceneNode* MakeMover(const std::string& name, const glm::vec3& position) {
    SceneNode* node = SceneNode::Create(name);
    node->SetPosition(position);
    node->AddComponent<CharacterMover>();
    return node;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Each frame is exactly one fixed step.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() { Time::fixedDeltaTime = STEP; }
    void Step() { engine.Step(STEP); }
    // The log lines written since the last call, sorted (the order between the two sides
    // of one contact is the physics world's business).
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return Sorted(out);
    }
    ContactLog* Listen(SceneNode* node, const std::string& label) {
        ContactLog* c = node->AddComponent<ContactLog>();
        c->sink = &log;
        c->label = label;
        return c;
    }
    PhysicsWorld& World() { return *engine.GetSystem<PhysicsWorld>(); }

    static constexpr float STEP = 0.02f;
    // Before the engine: its teardown still delivers exits into the log.
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace mf::test
