/*
 * Provides a component for tests that writes its lifecycle calls into one log, so a test can check
 * which calls came and in what order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"

namespace mf::test {

// Records every lifecycle call, with the node name, into one shared log.
inline std::vector<std::string>& Log() {
    // A local static of an inline function is one object for the whole program, so entries stay
    // from test to test until someone clears them.
    static std::vector<std::string> log;
    return log;
}

class Recorder : public Component {
    MF_COMPONENT(Recorder)
public:
    std::string tag;
    Ref<SceneNode> target;
    Ref<Recorder> other;
    std::vector<Ref<SceneNode>> nodes;
    int value = 0;

    // Registers the fields and Poke under string names.
    static void Describe(FieldList& f) {
        f.Field("tag", &Recorder::tag)
            .Field("target", &Recorder::target)
            .Field("other", &Recorder::other)
            .Field("nodes", &Recorder::nodes)
            .Field("value", &Recorder::value)
            .Method("Poke", &Recorder::Poke);
    }

    // Entries read like "N.OnDisable", using the node's name at the time of the call.
    void Say(const char* what) { Log().push_back(Node().Name() + "." + what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void Poke() { Say("Poke"); }
};

}  // namespace mf::test
