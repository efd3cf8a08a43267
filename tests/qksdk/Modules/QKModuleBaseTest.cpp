// Module base: configuration order, queued actions, the registry and the storage offer.
#include "tests/qksdk/Base/QKSdkTestEnv.h"

#include "qksdk/Modules/QKModuleRegistry.h"

using namespace QKSDK::Base;

namespace {

// Points at the running test's log and is null between tests. LateModule is made by a factory
// without arguments, so it has no other way to reach the log.
std::vector<std::string>* trace = nullptr;

struct LateModule : QKSdkModule {
    // Replaces the base step without reporting success, so the module stays unconfigured until the
    // test calls configSuccess(true).
    void InitSDKModule() override { trace->push_back("InitSDKModule"); } // configured later
    void OnInitModule() override { trace->push_back("OnInitModule"); }
};

// A back end that keeps nothing; only its identity matters here.
struct StorageModule : QKSdkModule, QKSDK::Tools::QKStorageInterface {
    using Bytes = QKSDK::Tools::Bytes;
    void OnInitModule() override {}
    std::optional<std::string> hook_getStorage(const std::string&) override { return std::nullopt; }
    void hook_setStorage(const std::string&, const std::string&) override {}
    void hook_readFile(const std::string&, const TextAction&) override {}
    void hook_readFile(const std::string&, const BytesAction&) override {}
    void hook_writeFile(const std::string&, const std::string&) override {}
    void hook_writeFile(const std::string&, const Bytes&) override {}
    void hook_deleteFile(const std::string&) override {}
    std::optional<std::string> hook_readFileSync(const std::string&) override { return std::nullopt; }
    std::optional<Bytes> hook_readFileByteSync(const std::string&) override { return std::nullopt; }
    // Like the other hooks, it answers without doing anything; reads give nullopt, meaning no
    // value.
    bool hook_clearData() override { return true; }
};

// The registry is static, so it is reset before and after each test, and modules registered here
// do not reach the next one.
struct ModuleBaseTest : sdktest::SdkTest {
    std::vector<std::string> log;
    void SetUp() override {
        SdkTest::SetUp();
        trace = &log;
        QKModuleRegistry::reset();
    }
    void TearDown() override {
        QKModuleRegistry::reset();
        // Cleared before the log it points to is destroyed with the fixture.
        trace = nullptr;
        SdkTest::TearDown();
    }
};

TEST_F(ModuleBaseTest, QueuedActionsRunOnceInOrderAfterOnInitModule) {
    QKModuleRegistry::registerModule("LateModule", [] { return std::make_shared<LateModule>(); });
    auto m = QKModuleRegistry::create("LateModule");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->className(), "LateModule");
    // InitSDKModule has already run inside create(), as the first entry of the final log shows,
    // but that alone does not count as configured.
    EXPECT_FALSE(m->configSuccess());
    m->OnInitWithAction([&] { log.push_back("a1"); });
    m->OnInitWithAction([&] {
        // Logged before the nested call, so a3-now has to follow a2 directly: it runs inside a2,
        // not at the end of the queue.
        log.push_back("a2");
        m->OnInitWithAction([&] { log.push_back("a3-now"); }); // already configured: runs at once
    });
    // Runs OnInitModule first and then the queued actions, so an action can rely on the module
    // being initialised.
    m->configSuccess(true);
    m->configSuccess(true); // no second run
    m->OnInitWithAction([&] { log.push_back("later"); });
    EXPECT_EQ(log, (std::vector<std::string>{"InitSDKModule", "OnInitModule", "a1", "a2", "a3-now", "later"}));
}

TEST_F(ModuleBaseTest, RegistryKnowsCoreModulesAndRejectsUnknownNames) {
    // Holds right after reset(), so the reset leaves the core modules registered.
    EXPECT_TRUE(QKModuleRegistry::has("QKModuleDefault"));
    EXPECT_TRUE(QKModuleRegistry::has("QKModuleCDK"));
    auto m = QKModuleRegistry::create("QKModuleDefault");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->configSuccess()); // configured before create returns
    // Creating the module is enough to register its handler with the dispatcher.
    EXPECT_TRUE(QKSDK::Event::QKSDKEventDispatcher::getInstance().hasEvent("/c/checkTimeChange"));
    // An unknown name gives a null pointer, not an exception.
    EXPECT_FALSE(QKModuleRegistry::create("NoSuchModule"));
}

TEST_F(ModuleBaseTest, OnlyTheFirstStorageModuleBecomesTheBackEnd) {
    QKModuleRegistry::registerModule("StorageModule", [] { return std::make_shared<StorageModule>(); });
    auto first = QKModuleRegistry::create("StorageModule");
    // Both modules are held in locals, so the first is still alive when the second one is offered.
    auto second = QKModuleRegistry::create("StorageModule");
    auto current = QKSDK::Tools::QKStorageManager::currentDelegate();
    // The module and storage interfaces are separate bases of the same object, so the pointer is
    // cast across before comparing. A cast that failed would give null and not match the current
    // back end.
    EXPECT_EQ(current, std::dynamic_pointer_cast<QKSDK::Tools::QKStorageInterface>(first));
    EXPECT_NE(current, std::dynamic_pointer_cast<QKSDK::Tools::QKStorageInterface>(second));
}

} // namespace
