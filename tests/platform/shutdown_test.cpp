/*
 * Checks the order and lifetime of shutdown hooks by having each hook append a character to one
 * shared string, which then spells the calls in order. The fixture empties that string and resets
 * the headless platform before each test, because both outlive a single test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/headless/headless.h"
#include "platform/pc.h"

namespace {

std::string ran;
void hook_a() { ran += 'a'; }
void hook_b() { ran += 'b'; }
void hook_c() { ran += 'c'; }
void hook_throws() {
  ran += '!';
  throw std::runtime_error("disk full");
}
void hook_registers_another() {
  ran += 'r';
  platform::on_shutdown(hook_a);
}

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
  // Had the second registration moved hook_a, this would read "cab"; had it added another entry,
  // "caba".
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
  // hook_throws runs first, being registered later than hook_a. Its exception must neither reach
  // this test nor keep hook_a from running.
  EXPECT_EQ(ran, "!a");
}

TEST_F(Shutdown, HookRegisteredDuringShutdownWaitsForTheNextOne) {
  platform::on_shutdown(hook_registers_another);
  platform::run_shutdown_hooks();
  EXPECT_EQ(ran, "r");
  platform::run_shutdown_hooks();
  EXPECT_EQ(ran, "ra");
}

TEST_F(Shutdown, MachineResetForgetsHooks) {
  platform::on_shutdown(hook_a);
  platform::reset_machine();
  platform::run_shutdown_hooks();
  EXPECT_EQ(ran, "");
}

}  // namespace
