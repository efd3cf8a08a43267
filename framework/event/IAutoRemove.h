// Items of a ForeachContainer carry this flag: once set, the next walk removes the item.
#pragma once

class IAutoRemove {
public:
    virtual ~IAutoRemove() = default;
    bool autoRemove = false;
};
