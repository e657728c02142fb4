#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "earlyExit.h"

namespace {

// True from the start of each test to its end, unless the test allowed an
// exit. The tests run on one thread.
bool exitIsFailure = false;

class ExitGuard : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& /*test*/) override {
    exitIsFailure = true;
  }
  void OnTestEnd(const testing::TestInfo& /*test*/) override {
    exitIsFailure = false;
  }
};

// Runs when the process exits. During a test, that exit skipped the rest of
// the test and every later one, so it must not end with status 0.
void failAnExitDuringATest() {
  if (!exitIsFailure) return;
  const testing::TestInfo* test =
      testing::UnitTest::GetInstance()->current_test_info();
  std::fprintf(stderr, "FAILED: %s.%s ended the process before it finished\n",
               test != nullptr ? test->test_suite_name() : "?",
               test != nullptr ? test->name() : "?");
  std::_Exit(1);
}

}  // namespace

void allowExit() { exitIsFailure = false; }

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The listener list takes ownership of the guard.
  testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<ExitGuard>().release());
  std::atexit(failAnExitDuringATest);
  return RUN_ALL_TESTS();
}
