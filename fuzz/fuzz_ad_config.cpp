// Fuzz target: the SDK's ad configuration, the show list of the remote configuration
// (templates, schemes, slots and their show rules). The input becomes the show list;
// the ad manager rebuilds it, and every slot it names is asked for an ad on the test
// channel, whose ads show and close, fail or wait, then are closed by the player.
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/JsonRead.h"
#include "qksdk/Base/Ad/QKAdvManager.h"
#include "qksdk/Base/QKCop.h"
#include "qksdk/Modules/QKModuleAdvTest/QKAdvTestObject.h"
#include "qksdk/Modules/QKModuleAdvTest/QKModuleAdvTest.h"
#include "qksdk/Tools/QKTools.h"

#include <memory>
#include <string>
#include <vector>

namespace {
using QKSDK::Modules::QKModuleAdvTest::QKAdvTestObject;
using QKSDK::Modules::QKModuleAdvTest::Step;

// The SDK on the test channel, with the remote configuration service off: the show
// list comes only from the input.
void startSdk() {
    static bool started = false;
    if (started) return;
    started = true;
    QKSDK::Tools::QKTools::WriteAllText(kestle::Application::assetsPath() + "/Resources/cConfig.json",
                                        R"({"s_sdk_module_list": "QKModuleAdvTest", "s_common_close_cop": true, "s_prj_id": "fuzz"})");
    QKSDK::Modules::QKModuleAdvTest::QKModuleAdvTest::registerClasses();
    hole::fuzz::startSdk();
}

// The placement arguments of every template, each given one of the channel's scripts.
void scriptArguments(const QKSDK::Base::QKCop::Json& list) {
    const auto templates = list.find("templates");
    if (templates == list.end() || !templates->is_object()) return;
    std::size_t n = 0;
    for (const auto& t : *templates) {
        if (!t.is_object() || !t.contains("args") || !t["args"].is_array()) continue;
        for (const auto& a : t["args"]) {
            if (!a.is_string()) continue;
            auto& s = QKAdvTestObject::script(a.get<std::string>());
            switch (n++ % 4) {
            case 0: s.onPlay = {Step::show(), Step::close(1)}; break;
            case 1: s.onPlay = {Step::showFail("no fill")}; break;
            case 2: s.onPlay = {Step::show(), Step::skip(), Step::close(1)}; break;
            default: s.ready = false; break; // never ready; the request waits
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    startSdk();
    using QKSDK::Base::QKCop;
    using QKSDK::Base::Ad::QKAdvManager;
    QKCop::Json list;
    if (!kestle::parseJson(hole::fuzz::text(data, size), list)) return 0;
    QKAdvTestObject::reset();
    if (list.is_object()) scriptArguments(list);
    QKCop::Json cop = QKCop::Json::object();
    cop[QKAdvManager::SHOW_LIST_KEY] = list;
    QKCop::Instance().serviceJsonData(cop);
    hole::fuzz::frames(2);
    std::vector<std::string> slots;
    if (list.is_object())
        if (auto it = list.find("advSlots"); it != list.end() && it->is_object())
            for (auto s = it->begin(); s != it->end() && slots.size() < 8; ++s) slots.push_back(s.key());
    for (const auto& id : slots) QKAdvManager::openAdv(id, QKCop::Json{{"advId", id}}, [](std::shared_ptr<QKSDK::Base::Ad::QKAdvItem>) {});
    hole::fuzz::frames(10);
    for (const auto& id : slots) {
        QKAdvManager::clickAdv(id);
        QKAdvManager::closeAdv(id, true);
    }
    hole::fuzz::frames(2);
    return 0;
}
