// QKNormalShareQueryType: which share-result query a channel makes. Only the cool-down
// tells them apart here: `One` queries wait out "n_sdk_normal_share_query_cd", `Two`
// queries always go out (and restart the cool-down); what else they mean is the
// channel's business.
#pragma once

namespace QKSDK::Base::Share {

enum class QKNormalShareQueryType { One = 1, Two = 2 };

} // namespace QKSDK::Base::Share
