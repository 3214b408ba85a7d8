/*
 * An EventList calls its callbacks in the order they were added, and each stays subscribed for as
 * long as its EventConnection lives. The tests cover changes made while a raise is running and
 * connections that outlive the list.
 */
#include "frame/event_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bistro {
namespace {

TEST(EventList, CallsInSubscriptionOrderUntilTheConnectionGoes) {
  EventList e;
  std::string calls;
  EventConnection a = e.Add([&] { calls += "a"; });
  // Held in an optional so that reset can destroy this connection in the middle of the test.
  std::optional<EventConnection> b = e.Add([&] { calls += "b"; });
  EventConnection c = e.Add([&] { calls += "c"; });
  e.Invoke();
  b.reset();
  e.Invoke();
  EXPECT_EQ(calls, "abcac");
  EXPECT_EQ(e.count(), 2u);
}

TEST(EventList, ChangesDuringARaiseApplyFromTheNextOne) {
  EventList e;
  std::string calls;
  EventConnection late, second;
  EventConnection first = e.Add([&] {
    calls += "1";
    if (!late.connected()) late = e.Add([&] { calls += "L"; });
    second.Disconnect();  // removed before its turn: not called
  });
  second = e.Add([&] { calls += "2"; });
  e.Invoke();
  e.Invoke();
  // The first raise gives only "1": the second callback is gone and the late one must wait. The
  // next raise gives "1L".
  EXPECT_EQ(calls, "11L");
}

TEST(EventList, ACallbackMayRemoveItselfOrRaiseAgain) {
  EventList e;
  int n = 0;
  EventConnection self;
  self = e.Add([&] {
    if (++n == 1) e.Invoke();  // nested raise runs it again
    self.Disconnect();
  });
  e.Invoke();
  e.Invoke();
  // The first call raises again, the nested call makes it 2 and disconnects, and the later Invoke
  // finds nothing to call.
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(e.empty());
}

TEST(EventList, ConnectionOutlivingTheEventIsHarmless) {
  EventConnection c;
  {
    EventList e;
    c = e.Add([] {});
    EXPECT_TRUE(c.connected());
  }
  EXPECT_FALSE(c.connected());
  c.Disconnect();
}

}  // namespace
}  // namespace bistro
