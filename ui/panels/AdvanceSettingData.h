// The context of the policy viewer PanelPrivacy: the document to fetch, the title to
// show (empty keeps the authored one) and the policy key whose built-in text shows
// until the fetched text arrives (may be empty).
#pragma once
#include <string>

struct AdvanceSettingData {
    std::string url;
    std::string title;
    std::string comeFrom;
};
