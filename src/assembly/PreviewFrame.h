#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace mf {

class Animation;
class Collider;
class PartProperties;
class SpriteRenderer;

// The fixed frame over the middle of the strip's row. A part whose volume is alone inside
// the frame's volume becomes the previewed part: the strip glides to centre it and the HUD's
// preview bars show the powers the character would have with it.
class PreviewFrame : public Component {
    MF_COMPONENT(PreviewFrame)
public:
    Ref<PartProperties> previewProperty;  // none when nothing is previewed
private:
    std::vector<Ref<PartProperties>> propertiesOver;
    Ref<SpriteRenderer> renderer;
    Ref<Animation> animation;

public:
    // The part to preview first when each strip is shown; remembered across switches.
    Ref<PartProperties> commonStartProperty;
    Ref<PartProperties> epicStartProperty;

private:
    bool canCollide = true;  // the frame is shown and previews update
public:
    bool canCollideP = true;  // the strip rests on a part
private:
    std::string currentMode;

public:
    static inline Ref<PreviewFrame> Instance;

    static void Describe(FieldList& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnContactEnter(Collider& other) override;
    void OnContactStay(Collider& other) override;
    void OnContactExit(Collider& other) override;

    void ReInit();
    // Sends the previewed part's power sums to the HUD's preview bars.
    void SetProperties();
    void ShowFrame();
    void HideFrame();
    // Previews `prop` and centres the shown strip on it.
    void SetCurrentProperty(PartProperties* prop);
    // After a strip switch ("epic", or anything else for common): previews the part
    // remembered for that strip and remembers the one previewed on the other.
    void SetCurrentProperty(const std::string& mode);
    // Keeps the remembered part of the shown strip in step with an exchange.
    void TryChangePartProperty(PartProperties* oldProp, PartProperties* newProp);

    bool CanCollide() const { return canCollide; }
    const std::vector<Ref<PartProperties>>& PropertiesOver() const { return propertiesOver; }

private:
    // Moves the shown strip so that `prop` is centred and makes that the glide target.
    static void CentreStripOn(const PartProperties& prop);
};

}  // namespace mf
