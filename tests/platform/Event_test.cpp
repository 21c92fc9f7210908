/*
 * Tests EventDispatcher: the order in which listeners run, how adding or removing listeners during
 * a dispatch takes effect, how removal matches a listener, and how stopping propagation and
 * preventDefault change the result of dispatchEvent. Each test builds its own dispatcher and
 * records what runs in local variables captured by reference.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

TEST(EventDispatcher, RunsListenersByPriorityThenRegistrationOrder) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // The label is captured by value, so each listener keeps its own text after note returns,
    // while all of them append to the same calls vector.
    auto note = [&](std::string s) { return [&calls, s](Event&) { calls.push_back(s); }; };
    d.addEventListener("ping", note("low-first"), false, -1);
    d.addEventListener("ping", note("zero-first"));
    d.addEventListener("ping", note("high"), false, 5);
    d.addEventListener("ping", note("zero-second"));
    d.addEventListener("pong", note("other type"));
    d.addEventListener("ping", note("low-second"), false, -1);

    Event e("ping");
    // True here because nothing cancelled the event.
    EXPECT_TRUE(d.dispatchEvent(e));
    EXPECT_EQ(calls, (std::vector<std::string>{"high", "zero-first", "zero-second", "low-first", "low-second"}));
    EXPECT_EQ(e.target, &d);
}

TEST(EventDispatcher, ListenerListIsSnapshottedAtDispatch) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // The first listener reads this by reference when it runs, so it sees the id assigned on the
    // next registration, not this zero.
    ListenerId second = 0;
    d.addEventListener("ping", [&](Event&) {
        calls.push_back("first");
        // Added now: waits for the next event. Removed now: skipped at once.
        d.addEventListener("ping", [&](Event&) { calls.push_back("late"); });
        d.removeEventListener("ping", second);
    });
    second = d.addEventListener("ping", [&](Event&) { calls.push_back("second"); });

    Event e("ping");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    calls.clear();
    Event again("ping");
    d.dispatchEvent(again);
    // The "late" listener added during the first dispatch now runs, "second" stays removed, and
    // the listener added during this dispatch waits for the one after.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, RemovalNeedsTheMatchingTypeAndIdStopsImmediately) {
    EventDispatcher d;
    int a = 0, b = 0;
    ListenerId id = d.addEventListener("ping", [&](Event& e) {
        ++a;
        e.stopImmediatePropagation();
    });
    d.addEventListener("ping", [&](Event&) { ++b; });

    d.removeEventListener("pong", id);  // wrong type: stays
    EXPECT_TRUE(d.hasEventListener("ping"));
    Event e("ping");
    d.dispatchEvent(e);
    EXPECT_EQ(a, 1);
    // stopImmediatePropagation in the first listener keeps the second listener from running.
    EXPECT_EQ(b, 0);

    d.removeEventListener("ping", id);
    Event e2("ping");
    d.dispatchEvent(e2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(d.hasEventListener("pong"));
}

TEST(EventDispatcher, PreventDefaultCancelsOnlyCancelableEvents) {
    EventDispatcher d;
    d.addEventListener("ping", [](Event& e) { e.preventDefault(); });
    Event plain("ping");
    EXPECT_TRUE(d.dispatchEvent(plain));
    Event cancelable("ping", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
    // A reused event starts its next dispatch afresh.
    d.removeEventListener("ping", 1);
    EXPECT_TRUE(d.dispatchEvent(cancelable));
}
