// Skin-shop tabs: the `type` of skin_template_db rows.
#pragma once

struct SKIN_SHOP_TAB_TYPE {
    static constexpr int Normal = 1;
    static constexpr int Rare = 2;
    static constexpr int Epic = 3;
};
