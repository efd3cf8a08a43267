#include "platform/tween/Sequence.h"

#include "platform/tween/Tweens.h"

#include <algorithm>

namespace tween {

float Sequence::span(const Tween& t) {
    int loops = t.loops_ < 0 ? 1 : t.loops_; // an endless child plays once inside a sequence
    return t.delay_ + loops * t.duration();
}

void Sequence::addTween(float start, const TweenPtr& t) {
    if (!t || t.get() == this) return;
    t->inSequence_ = true; // the manager drops it; this sequence drives it from now on
    Item it;
    it.start = start;
    it.tween = t;
    auto pos = std::upper_bound(items_.begin(), items_.end(), start, [](float s, const Item& i) { return s < i.start; });
    items_.insert(pos, std::move(it));
    lastStart_ = start;
    duration_ = std::max(duration_, start + span(*t));
}

SequencePtr Sequence::append(const TweenPtr& t) {
    addTween(duration_, t);
    return self();
}

SequencePtr Sequence::join(const TweenPtr& t) {
    addTween(lastStart_, t);
    return self();
}

SequencePtr Sequence::insert(float time, const TweenPtr& t) {
    addTween(std::max(0.0f, time), t);
    return self();
}

SequencePtr Sequence::appendInterval(float s) {
    if (s > 0) duration_ += s;
    return self();
}

SequencePtr Sequence::prependInterval(float s) {
    if (s <= 0) return self();
    for (auto& i : items_) i.start += s;
    lastStart_ += s;
    duration_ += s;
    return self();
}

SequencePtr Sequence::appendCallback(Callback cb) { return insertCallback(duration_, std::move(cb)); }

SequencePtr Sequence::insertCallback(float time, Callback cb) {
    Item it;
    const float start = std::max(0.0f, time);
    it.start = start;
    it.callback = std::move(cb);
    auto pos = std::upper_bound(items_.begin(), items_.end(), start, [](float s, const Item& i) { return s < i.start; });
    items_.insert(pos, std::move(it));
    duration_ = std::max(duration_, start);
    return self();
}

void Sequence::apply(float local, bool forward, bool fireCallbacks) {
    // At the sequence's end every child is at its end, whatever float sums say.
    const bool atEnd = local >= duration_;
    if (forward && local >= cursor_) {
        // Items in time order; a callback fires once the play head reaches it, so it
        // runs after the tweens that end at or before its time.
        for (std::size_t i = 0; i < items_.size() && !isKilled(); ++i) {
            Item& it = items_[i];
            if (!it.tween) {
                if (!it.fired && (it.start <= local || atEnd)) {
                    it.fired = true;
                    if (fireCallbacks) fire(it.callback);
                }
                continue;
            }
            Tween& t = *it.tween;
            if (t.killed_ || t.completed_) continue;
            float childLocal = local - it.start - t.delay_;
            if (childLocal < 0 && !atEnd) continue;
            const float childEnd = span(t) - t.delay_;
            t.goTo(atEnd ? childEnd : std::min(childLocal, childEnd), fireCallbacks);
        }
    } else {
        for (std::size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (!it.tween) {
                if (it.start > local) it.fired = false;
                continue;
            }
            Tween& t = *it.tween;
            if (t.killed_ || !t.started_) continue;
            float childLocal = std::clamp(local - it.start - t.delay_, 0.0f, span(t) - t.delay_);
            t.goTo(childLocal, false);
        }
    }
    cursor_ = local;
}

void Sequence::rewind() {
    // Last to first, so that the earliest tween of a property leaves its start value.
    for (std::size_t i = items_.size(); i-- > 0;) {
        Item& it = items_[i];
        it.fired = false;
        if (!it.tween) continue;
        Tween& t = *it.tween;
        if (t.killed_ || !t.started_) continue;
        t.goTo(0, false);
        t.rewind();
        t.elapsed_ = 0;
        t.loopIndex_ = 0;
        t.completed_ = false;
    }
    cursor_ = 0;
}

SequencePtr sequence() {
    auto s = std::make_shared<Sequence>();
    registerTween(s);
    return s;
}

} // namespace tween
