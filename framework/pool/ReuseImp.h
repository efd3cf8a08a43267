// Base of objects managed by PoolManager: init once when created, reuse each time it is
// handed out again, unuse when given back, dispose when dropped.
#pragma once
#include <string>

class ReuseImp {
public:
    virtual ~ReuseImp() = default;
    virtual void init() = 0;
    virtual void reuse() = 0;
    virtual void unuse() = 0;
    virtual void dispose() { isDisposed = true; }

    std::string poolId;
    std::string poolKey;
    bool flagInPool = false;
    bool isDisposed = false;
};
