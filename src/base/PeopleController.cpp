#include "base/PeopleController.h"

#include "platform/core/FieldList.h"

// Missing: the person's start-up, signs, timer, arrow and saved reward date.

namespace mf {

void PeopleController::Describe(FieldList& f) {
    f.Field("reward", &PeopleController::reward)
        .Field("rewardCount", &PeopleController::rewardCount)
        .Field("cooldownHours", &PeopleController::cooldownHours)
        .Field("cooldownMinutes", &PeopleController::cooldownMinutes);
}

void PeopleController::SetNewTime() {
    ++claims;
}

}  // namespace mf
