/*
 * Holds the one process-wide Pool, built on first use; reset swaps in an empty one.
 */
#include "framework/pool/Pool.h"

namespace {
std::unique_ptr<Pool>& slot() {
    static std::unique_ptr<Pool> p;
    return p;
}
} // namespace

Pool& Pool::Inst() {
    auto& p = slot();
    if (!p) p = std::make_unique<Pool>();
    return *p;
}

void Pool::reset() { slot() = std::make_unique<Pool>(); }
