/*
 * Checks that RecordVideoTimeLimit without a limits argument takes its bounds from the SDK
 * configuration: "share" has no rule of its own, so "*" applies, refusing 61 seconds and accepting
 * 3.
 */
#include "qksdk/Base/QKConfig.h"
#include "qksdk/Tools/QKTools.h"

#include "tests/qksdk/Base/QKSdkTestEnv.h"

using namespace QKSDK;

namespace {

class QKToolsConfigTest : public sdktest::SdkTest {};

TEST_F(QKToolsConfigTest, RecordVideoTimeLimitReadsTheSdkConfiguration) {
    Base::QKConfig::SetLocalJsonData(nlohmann::ordered_json::parse(
        R"({"t_sdk_record_duration_limit_object": {"*": {"min": 3, "max": 60}}})"));
    EXPECT_EQ(Tools::QKTools::RecordVideoTimeLimit("share", 61)["msg"], "录屏时间大于60秒");
    EXPECT_EQ(Tools::QKTools::RecordVideoTimeLimit("share", 3)["isConform"], true);
}

} // namespace
