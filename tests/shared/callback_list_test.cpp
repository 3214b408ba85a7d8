/*
 * Subscribes small callbacks that append a letter or bump a counter, then raises the list and
 * reads the trace. The connection returned by Add controls the subscription's life, so the tests
 * drop, cut or outlive it at awkward moments.
 */
#include "shared/callback_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bistro {
namespace {

TEST(CallbackList, CallsInSubscriptionOrderUntilTheConnectionGoes) {
  CallbackList e;
  std::string calls;
  CallbackConnection a = e.Add([&] { calls += "a"; });
  // Held in an optional so that reset can destroy the connection mid-test, which is what ends the
  // subscription.
  std::optional<CallbackConnection> b = e.Add([&] { calls += "b"; });
  CallbackConnection c = e.Add([&] { calls += "c"; });
  e.Invoke();
  b.reset();
  e.Invoke();
  EXPECT_EQ(calls, "abcac");
  EXPECT_EQ(e.count(), 2u);
}

TEST(CallbackList, ChangesDuringARaiseApplyFromTheNextOne) {
  CallbackList e;
  std::string calls;
  CallbackConnection late, second;
  CallbackConnection first = e.Add([&] {
    calls += "1";
    if (!late.connected()) late = e.Add([&] { calls += "L"; });
    second.Disconnect();  // removed before its turn: not called
  });
  second = e.Add([&] { calls += "2"; });
  e.Invoke();
  e.Invoke();
  // The first raise adds "1", subscribes L and removes the second callback; the next raise gives
  // "1" and then "L". The connected check keeps L from being added twice.
  EXPECT_EQ(calls, "11L");
}

TEST(CallbackList, ACallbackMayRemoveItselfOrRaiseAgain) {
  CallbackList e;
  int n = 0;
  CallbackConnection self;
  self = e.Add([&] {
    // The outer call makes n 1, the nested one makes it 2 and disconnects, and the outer call then
    // disconnects again. The later raise finds nobody, so n stays 2.
    if (++n == 1) e.Invoke();  // nested raise runs it again
    self.Disconnect();
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(e.empty());
}

TEST(CallbackList, ConnectionOutlivingTheEventIsHarmless) {
  CallbackConnection c;
  {
    CallbackList e;
    c = e.Add([] {});
    EXPECT_TRUE(c.connected());
  }
  EXPECT_FALSE(c.connected());
  c.Disconnect();
}

}  // namespace
}  // namespace bistro
