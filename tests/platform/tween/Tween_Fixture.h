// One world with the tween engine and one object to animate: the ground of every tween test.
#pragma once

#include <gtest/gtest.h>

#include "platform/object/Object.h"
#include "platform/tween/Tween.h"
#include "tests/support/Harness.h"

namespace testing_support {

struct TweenWorld : ::testing::Test {
    Harness h;
    pf::Tweens& tw = h.world.service<pf::Tweens>();
    pf::Object& obj = h.world.createObject("obj");
};

}  // namespace testing_support
