// Why an item amount changed; also the row index into item_add_sub_statis_db.
#pragma once

struct ITEM_CHANGE_REASON {
    static constexpr int SHOP_BUY = 0;
    static constexpr int TRY = 1;
    static constexpr int LEVEL = 2;
    static constexpr int ADV_GET = 3;
    static constexpr int DEBUG = 4;
    static constexpr int AUTO_INCREASE = 5;
    static constexpr int CDKEY = 6;
    static constexpr int PRIZE = 7;
};
