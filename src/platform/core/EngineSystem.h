#pragma once

namespace mf {

class Engine;

// A part of the engine that works on the whole world at fixed points of the frame
// (physics, animation, drawing). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void AnimationStep(float /*dt*/) {}
    virtual void Draw() {}
    // Called once a scene load has replaced the level scene.
    virtual void SceneLoaded() {}
    // Brackets the teardown of a whole scene (a scene switch, or the engine going away), in
    // which nodes vanish together and no contact should be reported as ending.
    virtual void SceneUnloading(bool /*begins*/) {}
    // Brackets the destroys at the end of a frame (when there are any): what goes away in
    // them is still whole until its OnDisable.
    virtual void Destroying(bool /*begins*/) {}
};

}  // namespace mf
