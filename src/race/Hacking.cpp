/*
 * Hands out the three places of a hacking spot, so that racers asking one after another get
 * different lanes.
 */
#include "race/Hacking.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"

namespace mf {

void Hacking::Describe(FieldList& f) {
    f.Field("places", &Hacking::places)
        .Field("sideObject", &Hacking::sideObject)
        .Field("availablePlaces", &Hacking::availablePlaces);
}

int Hacking::GetAvailablePlace(int index) {
    auto freePlace = [this](int i) {
        return places[std::size_t(i)] && availablePlaces[std::size_t(i)];
    };
    // The range test must come first, since freePlace indexes both arrays with the number it gets.
    if (index >= 0 && index < 3 && freePlace(index)) {
        availablePlaces[std::size_t(index)] = false;
        return index;
    }
    for (int i = 0; i < 3; ++i) {
        if (i == index || !freePlace(i)) continue;
        availablePlaces[std::size_t(i)] = false;
        return i;
    }
    return -1;
}

}  // namespace mf
