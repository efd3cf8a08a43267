// A sequence: tweens, intervals and callbacks laid out on one time line and played as
// a single tween (with its own delay, loops and callbacks).
//
//   auto s = tween::sequence();
//   s->append(a)->join(b)->appendInterval(2)->append(c)->appendCallback([] { ... });
//
// Tweens put into a sequence leave the manager: the sequence drives them. A callback
// fires once each time the play head passes its time; a restart loop puts every child
// back to its start (last to first) before the next pass.
#pragma once
#include "platform/tween/Tween.h"

namespace tween {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence : public Tween {
public:
    // After everything so far.
    SequencePtr append(const TweenPtr& t);
    // At the start of the last appended (or joined, or inserted) tween.
    SequencePtr join(const TweenPtr& t);
    SequencePtr insert(float time, const TweenPtr& t);
    SequencePtr appendInterval(float seconds);
    // Moves everything later by `seconds`.
    SequencePtr prependInterval(float seconds);
    SequencePtr appendCallback(Callback cb);
    SequencePtr insertCallback(float time, Callback cb);

    float duration() const override { return duration_; }

protected:
    void apply(float local, bool forward, bool fireCallbacks) override;
    void rewind() override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween; // null for a callback
        Callback callback;
        bool fired = false;
    };
    SequencePtr self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    void addTween(float start, const TweenPtr& t);
    static float span(const Tween& t);

    std::vector<Item> items_; // kept ordered by start (stable)
    float duration_ = 0;
    float lastStart_ = 0;
    float cursor_ = 0;
};

// A new empty sequence, registered with the manager.
SequencePtr sequence();

} // namespace tween
