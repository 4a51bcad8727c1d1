// Linked into every test program from tui/ up, so that texts and dialogs are simply there.

#include <gtest/gtest.h>

#include "tests/support/tui/built_resources.h"

namespace {

class ResourceListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { test::UseBuiltResources(); }
};

const bool kListening = (testing::UnitTest::GetInstance()->listeners().Append(new ResourceListener), true);

}  // namespace
