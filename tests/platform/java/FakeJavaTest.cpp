/*
 * Runs the Java bridge against a fake runtime: a test installs one with setRuntime, opens a class
 * by name, calls static methods through the handle and reads back what the runtime and its channel
 * recorded. The installed runtime is shared static state, so the fixture clears it after each
 * test.
 */
#include "platform/java/FakeJava.h"

#include <gtest/gtest.h>

using namespace javabridge;

namespace {

class FakeJavaTest : public ::testing::Test {
protected:
    void TearDown() override { Java::setRuntime(nullptr); }
};

TEST_F(FakeJavaTest, WithoutARuntimeNoClassOpens) {
    Java::setRuntime(nullptr);
    EXPECT_EQ(Java::openClass(FakeChannelSdkClass::CLASS_NAME), nullptr);
    ClassHandle none;
    // A failed openClass yields a null handle, so releasing one has to be harmless.
    EXPECT_NO_THROW(Java::release(none));
}

TEST_F(FakeJavaTest, OpensOnlyTheChannelClassAndRecordsCalls) {
    auto rt = std::make_shared<FakeJavaRuntime>();
    Java::setRuntime(rt);
    EXPECT_EQ(Java::openClass("com.other.Thing"), nullptr);
    auto cls = Java::openClass("com.tamberlo.common.QKKestleBridge");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(rt->openCount(), 1);

    EXPECT_FALSE(rt->channel()->reply("{}")); // no receiver yet
    std::vector<std::string> answered;
    rt->channel()->setAnswerer([&](const std::string& cmd) {
        answered.push_back(cmd);
        return std::vector<std::string>{};
    });
    cls->callStatic("setReceiver", {"QKAndroidBridge", "android2kestle"});
    cls->callStatic("receiveFromKestle", {R"({"cmd":"/c/a"})"});
    cls->callStatic("receiveFromKestle", {R"({"cmd":"/c/b"})"});
    EXPECT_EQ(rt->channel()->receiverObject(), "QKAndroidBridge");
    EXPECT_EQ(rt->channel()->receiverMethod(), "android2kestle");
    EXPECT_EQ(rt->channel()->commands(), (std::vector<std::string>{R"({"cmd":"/c/a"})", R"({"cmd":"/c/b"})"}));
    EXPECT_EQ(answered.size(), 2u);
    // Three calls but two commands: setReceiver counts as a call only.
    EXPECT_EQ(rt->channel()->calls().size(), 3u);

    Java::release(cls);
    // release also nulls the caller's handle.
    EXPECT_EQ(cls, nullptr);
    EXPECT_EQ(rt->releaseCount(), 1);

    // Built with false, the runtime refuses even the channel class.
    auto missing = std::make_shared<FakeJavaRuntime>(false);
    Java::setRuntime(missing);
    EXPECT_EQ(Java::openClass(FakeChannelSdkClass::CLASS_NAME), nullptr);
}

} // namespace
