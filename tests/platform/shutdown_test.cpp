/*
 * Checks the order in which shutdown hooks run, how long they stay registered and how their
 * reports are joined. Most hooks add a mark to one shared string, so a test reads the calls and
 * their order from its text. The fixture empties that string before each test, as it outlives
 * them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/headless/headless.h"
#include "platform/pc.h"

namespace {

std::string ran;
platform::ShutdownReport hook_a() {
  ran += 'a';
  return {};
}
platform::ShutdownReport hook_b() {
  ran += 'b';
  return {};
}
platform::ShutdownReport hook_c() {
  ran += 'c';
  return {};
}
// The mark goes in before the throw, so the string shows that the hook was entered.
platform::ShutdownReport hook_throws() {
  ran += '!';
  throw std::runtime_error("disk full");
}
platform::ShutdownReport hook_registers_another() {
  ran += 'r';
  platform::on_shutdown(hook_a);
  return {};
}
platform::ShutdownReport hook_fails() { return {1, "not saved\n"}; }
platform::ShutdownReport hook_notes() { return {0, "merged\n"}; }

class Shutdown : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::reset();
    ran.clear();
  }
};

TEST_F(Shutdown, HooksRunOnceLastRegisteredFirst) {
  platform::on_shutdown(hook_a);
  platform::on_shutdown(hook_b);
  platform::on_shutdown(hook_a);  // again: still one entry, in its first place
  platform::on_shutdown(nullptr);
  platform::on_shutdown(hook_c);
  platform::run_shutdown_hooks();
  // The list is a, b, c, run backwards; had the repeat moved a behind b, this would be "cab".
  EXPECT_EQ(ran, "cba");
  platform::run_shutdown_hooks();  // a second shutdown finds nothing left to do
  EXPECT_EQ(ran, "cba");
}

TEST_F(Shutdown, RemovedHooksAndFailingHooks) {
  platform::on_shutdown(hook_a);
  platform::on_shutdown(hook_throws);
  platform::on_shutdown(hook_b);
  platform::remove_shutdown_hook(hook_b);
  platform::remove_shutdown_hook(hook_c);  // never registered: nothing happens
  platform::run_shutdown_hooks();
  // The exception neither leaves the run nor keeps the earlier hook_a from its turn.
  EXPECT_EQ(ran, "!a");
}

TEST_F(Shutdown, HookRegisteredDuringShutdownWaitsForTheNextOne) {
  platform::on_shutdown(hook_registers_another);
  platform::run_shutdown_hooks();
  EXPECT_EQ(ran, "r");
  platform::run_shutdown_hooks();
  // One "r" only: the registering hook was used up by the first run.
  EXPECT_EQ(ran, "ra");
}

TEST_F(Shutdown, MachineResetForgetsHooks) {
  platform::on_shutdown(hook_a);
  platform::reset_machine();
  platform::run_shutdown_hooks();
  EXPECT_EQ(ran, "");
}

// What the hooks tell comes back together: the worst status, every message.
TEST_F(Shutdown, TheHooksReportsComeBackTogether) {
  EXPECT_EQ(platform::run_shutdown_hooks().status, 0);
  platform::on_shutdown(hook_notes);
  platform::on_shutdown(hook_a);
  platform::on_shutdown(hook_fails);
  const platform::ShutdownReport report = platform::run_shutdown_hooks();
  EXPECT_EQ(report.status, 1);
  // Messages join in running order, last registered first; hook_a's empty report adds nothing.
  EXPECT_EQ(report.message, "not saved\nmerged\n");
}

}  // namespace
