#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"

#include <nlohmann/json.hpp>

namespace mf::test {

// Reads fields the way the scene loader does, keeping the problems.
class ReaderStub : public FieldReader {
public:
    std::vector<std::string> failures;
    void Fail(const std::string& reason) override { failures.push_back(reason); }
    void ResolveNode(const std::string&, std::function<std::string(SceneNode*)>) override {
        failures.push_back("no node references here");
    }
};

// Reads `json` into field `field` of `c` through its type's description.
inline bool ReadField(Component& c, const char* field, const nlohmann::json& json,
                      ReaderStub& reader) {
    const FieldInfo* f = c.Type()->fields.FindField(field);
    if (!f) {
        reader.failures.push_back(std::string("no field ") + field);
        return false;
    }
    return f->read(json, c, reader);
}

inline std::shared_ptr<AnimationClip> ClipFrom(const std::string& text) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), "", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A gauge with the fields an interface image has, for colour and fill tracks.
class FillGauge : public Component {
    MF_COMPONENT(FillGauge)
public:
    float fillAmount = 1.0f;
    glm::vec4 color{1.0f};
    int notches = 0;
    static void Describe(FieldList& f) {
        f.Field("fillAmount", &FillGauge::fillAmount)
            .Field("color", &FillGauge::color)
            .Field("notches", &FillGauge::notches);
    }
};

// Receives animation events; what it does on a hit is up to the test.
class HitListener : public Component {
    MF_COMPONENT(HitListener)
public:
    std::vector<std::string> calls;
    std::function<void(HitListener&)> onRight;
    static void Describe(FieldList& f) {
        f.Method("HitEffectRight", &HitListener::HitEffectRight)
            .Method("HitEffectLeft", &HitListener::HitEffectLeft);
    }
    void HitEffectRight() {
        calls.push_back("R");
        if (onRight) onRight(*this);
    }
    void HitEffectLeft() { calls.push_back("L"); }
    int Count(const char* which) const {
        return int(std::count(calls.begin(), calls.end(), std::string(which)));
    }
};

}  // namespace mf::test
