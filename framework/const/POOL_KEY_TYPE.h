// Text keys of the object pool (Pool::getByKey / putByKey).
#pragma once

struct POOL_KEY_TYPE {
    static constexpr const char* UNKNOWN = "pool_key_unknown";
    static constexpr const char* Money = "Money";
    static constexpr const char* moneyAddText = "moneyAddText";
    static constexpr const char* killedEnemyAddText = "killedEnemyAddText";
    static constexpr const char* moneyNumberText = "moneyNumberText";
};
