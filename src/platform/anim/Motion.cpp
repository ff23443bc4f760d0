#include "platform/anim/Motion.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldList.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/Material.h"
#include "platform/looks/Renderer.h"

namespace mf::Motion {
namespace {

enum class Kind : std::uint8_t { POSITION, ROTATION, SCALE, COLOUR, HIDE, DESTROY };

// What a motion moves and how: one running motion per key.
struct Key {
    std::uint32_t index;
    std::uint32_t generation;
    Kind kind;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return std::hash<std::uint64_t>()((std::uint64_t(k.index) << 32) ^ k.generation) ^
               (std::size_t(k.kind) << 1);
    }
};

// Writes the value at fraction t (exactly the target at 1); false once what it moves is gone.
using Step = std::function<bool(float)>;

struct Holder {
    std::uint64_t serial;
    double endTime;
    Step* step;  // lives in the holder's coroutine frame, which erases this entry when it goes
};

std::unordered_map<Key, Holder, KeyHash>& Running() {
    static std::unordered_map<Key, Holder, KeyHash> running;
    return running;
}

std::uint64_t g_nextSerial = 1;

// A motion's hold on its key, given up when the motion ends or its frame is destroyed.
class Claim {
public:
    Claim(const Key& key, double endTime, Step* step) : key_(key), serial_(g_nextSerial++) {
        Running()[key_] = Holder{serial_, endTime, step};
    }
    ~Claim() { Release(); }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    bool Held() const {
        auto it = Running().find(key_);
        return it != Running().end() && it->second.serial == serial_;
    }
    void Release() {
        if (Held()) Running().erase(key_);
    }

private:
    Key key_;
    std::uint64_t serial_;
};

// Displaces the motion that runs for `key`; one whose end is already due lands first.
void Displace(const Key& key, double now) {
    auto it = Running().find(key);
    if (it == Running().end()) return;
    const Holder holder = it->second;
    Running().erase(it);
    if (now + TASK_TIME_EPSILON >= holder.endTime) (*holder.step)(1.0f);
}

// The one loop of every motion. `begin` reads the start value (after any older motion of the
// same kind has given way) and returns the step, or an empty step when there is nothing to do.
FrameTask Drive(Ref<Object> subject, Kind kind, float duration, std::function<Step()> begin) {
    Object* object = subject.get();
    if (!object) co_return;
    const Key key{object->HandleIndex(), object->HandleGeneration(), kind};
    const bool timed = std::isfinite(duration) && duration > 0.0f;
    const double start = Engine::Current().GameTime();
    const double end = start + (timed ? double(duration) : 0.0);
    Displace(key, start);
    Step step = begin();
    if (!step) co_return;
    if (!timed) {
        step(1.0f);
        co_return;
    }
    Claim claim(key, end, &step);
    for (;;) {
        co_await NextFrame();
        if (!claim.Held()) co_return;  // replaced by a newer motion of the same kind
        const double now = Engine::Current().GameTime();
        if (now + TASK_TIME_EPSILON >= end) {
            // Given up first: whatever the last write sets off cannot reach this step again.
            claim.Release();
            step(1.0f);
            co_return;
        }
        if (!step(float((now - start) / double(duration)))) co_return;
    }
}

// The colour a fade writes, looked up afresh at each write: a list of materials may be
// replaced between two frames.
glm::vec4* ColourOf(Component& c) {
    if (auto* renderer = dynamic_cast<Renderer*>(&c)) {
        std::shared_ptr<Material> own = renderer->OwnMaterial(0);
        return own ? &own->color : nullptr;  // the renderer holds the copy
    }
    return c.Type() ? c.Type()->fields.Address<glm::vec4>(c, "color") : nullptr;
}

FrameTask Fade(Ref<Component> target, bool alphaOnly, glm::vec4 colour, float duration) {
    return Drive(target, Kind::COLOUR, duration, [target, alphaOnly, colour]() -> Step {
        const glm::vec4* now = target ? ColourOf(*target.get()) : nullptr;
        if (!now) return {};
        const glm::vec4 from = *now;
        const glm::vec4 to = alphaOnly ? glm::vec4(glm::vec3(from), colour.a) : colour;
        return [target, from, to](float t) {
            Component* c = target.get();
            glm::vec4* out = c ? ColourOf(*c) : nullptr;
            if (!out) return false;
            *out = t >= 1.0f ? to : Lerp(from, to, t);
            return true;
        };
    });
}

}  // namespace

FrameTask MoveTo(Ref<SceneNode> node, glm::vec3 target, float duration, Space space) {
    return Drive(node, Kind::POSITION, duration, [node, target, space]() -> Step {
        const bool world = space == Space::WORLD;
        const glm::vec3 from = world ? node->Position() : node->LocalPosition();
        return [node, from, target, world](float t) {
            SceneNode* n = node.get();
            if (!n) return false;
            const glm::vec3 p = t >= 1.0f ? target : Lerp(from, target, t);
            if (world)
                n->SetPosition(p);
            else
                n->SetLocalPosition(p);
            return true;
        };
    });
}

FrameTask ScaleTo(Ref<SceneNode> node, glm::vec3 target, float duration) {
    return Drive(node, Kind::SCALE, duration, [node, target]() -> Step {
        const glm::vec3 from = node->LocalScale();
        return [node, from, target](float t) {
            SceneNode* n = node.get();
            if (!n) return false;
            n->SetLocalScale(t >= 1.0f ? target : Lerp(from, target, t));
            return true;
        };
    });
}

FrameTask TurnTo(Ref<SceneNode> node, glm::quat target, float duration, Space space) {
    return Drive(node, Kind::ROTATION, duration, [node, target, space]() -> Step {
        const bool world = space == Space::WORLD;
        const glm::quat from = world ? node->Rotation() : node->LocalRotation();
        return [node, from, target, world](float t) {
            SceneNode* n = node.get();
            if (!n) return false;
            const glm::quat q = t >= 1.0f ? target : LerpRotation(from, target, t);
            if (world)
                n->SetRotation(q);
            else
                n->SetLocalRotation(q);
            return true;
        };
    });
}

FrameTask FadeTo(Ref<Component> target, glm::vec4 colour, float duration) {
    return Fade(target, false, colour, duration);
}

FrameTask FadeAlphaTo(Ref<Component> target, float alpha, float duration) {
    return Fade(target, true, glm::vec4(0.0f, 0.0f, 0.0f, alpha), duration);
}

FrameTask HideAfter(Ref<SceneNode> node, float seconds) {
    return Drive(node, Kind::HIDE, seconds, [node]() -> Step {
        return [node](float t) {
            SceneNode* n = node.get();
            if (!n) return false;
            if (t >= 1.0f) n->SetActive(false);
            return true;
        };
    });
}

FrameTask DestroyAfter(Ref<SceneNode> node, float seconds) {
    return Drive(node, Kind::DESTROY, seconds, [node]() -> Step {
        return [node](float t) {
            SceneNode* n = node.get();
            if (!n) return false;
            if (t >= 1.0f) Engine::Current().Destroy(n);
            return true;
        };
    });
}

std::size_t RunningCount() {
    return Running().size();
}

}  // namespace mf::Motion
