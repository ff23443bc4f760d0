#include "base/PlayerBase.h"

#include <gtest/gtest.h>

#include "base/BaseTestKit.h"
#include "game/GameTestSupport.h"

namespace mf::test {
namespace {

}  // namespace
}  // namespace mf::test
