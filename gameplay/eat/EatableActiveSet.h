// The swallowable objects that are falling or being checked, and the one driver that
// runs their per-frame work: O(active) per frame, however many props rest in a view.
// A prop joins with add (twice is once) and leaves by itself once it rests, is
// swallowed or is destroyed.
#pragma once
#include <cstddef>

class EatableObjectScript;

class EatableActiveSet {
public:
    static void add(EatableObjectScript& e);
    // Makes sure the driver exists in the current engine (props call it at start).
    static void ensureDriver();
    // One pass: the per-frame work of every active prop; leavers are dropped.
    static void tick();
    static size_t size();
    // Tests: empties the set and forgets the driver.
    static void reset();
};
