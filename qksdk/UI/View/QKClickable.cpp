/*
 * Passes listeners to the button's click event while its handle is alive.
 */
#include "qksdk/UI/View/QKClickable.h"

namespace QKSDK::UI::View {

QKClickable::ListenerId QKClickable::setClickListener(Listener l) {
    // Copied before the move below, and kept even without a button, when the id is 0.
    last_ = l;
    auto* b = button_.get();
    return b ? b->onClick.addListener(std::move(l)) : 0;
}

bool QKClickable::removeListener(ListenerId id) {
    auto* b = button_.get();
    return b && b->onClick.removeListener(id);
}

void QKClickable::removeAllLisenter() {
    if (auto* b = button_.get()) b->onClick.removeAllListeners();
}

} // namespace QKSDK::UI::View
