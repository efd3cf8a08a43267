// QKAdvTestObject: the scripted ad objects of the test channel (QKModuleAdvTest). Each
// placement argument has a script: whether the object is ready, what a load does, and
// what happens when an ad is played (the channel reports, in order). With an empty
// play script the object waits: the test (or a developer) reports by hand with the
// qk_ operations of the object, found with find().
//
//   QKAdvTestObject::script("v1").onPlay = {Step::show(), Step::close(1)};   // watched
//   QKAdvTestObject::script("v2").onPlay = {Step::showFail("no fill")};
//   QKAdvTestObject::find("v3")->qk_didClosed(1);
//
// Every channel call is written to calls() ("init:v1", "load:v1", "play:v1",
// "close:v1", "click:v1").
#pragma once
#include "qksdk/Base/Ad/QKAdvObjectBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QKSDK::Modules::QKModuleAdvTest {

struct Step {
    enum class Kind { startLoad, loadSuccess, loadFail, show, showFail, click, skip, close };
    Kind kind;
    int count = 1;
    std::string msg;

    static Step startLoad() { return {Kind::startLoad, 1, {}}; }
    static Step loadSuccess() { return {Kind::loadSuccess, 1, {}}; }
    static Step loadFail(std::string m) { return {Kind::loadFail, 1, std::move(m)}; }
    static Step show() { return {Kind::show, 1, {}}; }
    static Step showFail(std::string m) { return {Kind::showFail, 1, std::move(m)}; }
    static Step click() { return {Kind::click, 1, {}}; }
    static Step skip() { return {Kind::skip, 1, {}}; }
    static Step close(int count = 1) { return {Kind::close, count, {}}; }
};

struct Script {
    bool ready = true;            // isReady() of an "ordinary" object
    bool configOnInit = true;     // initAdv reports the object ready at once
    std::vector<Step> onLoad = {Step::startLoad(), Step::loadSuccess()};
    std::vector<Step> onPlay;     // empty: wait for reports by hand
    std::vector<Step> onClick;    // what a click the game asks for leads to
    std::vector<Step> onClose;    // what closing the ad leads to (before the framework's own close)
};

class QKAdvTestObject : public Base::Ad::QKAdvObjectBase {
public:
    static inline const std::string TAG = "QKModuleAdvTest/QKAdvTestObject";
    using Base::Ad::QKAdvObjectBase::QKAdvObjectBase;

    std::string advertiser() const override { return "qktest"; }
    int support_loadType() const override { return Base::Ad::QKAdvEnum::ordinary | Base::Ad::QKAdvEnum::preload; }
    void initAdv() override;
    void playAdv(const Json& data) override;
    void loadAdv() override;
    void closeAdv() override;
    bool isReady() override;
    void clickAdv() override;

    // Runs steps as the channel would report them.
    void run(const std::vector<Step>& steps);

    static Script& script(const std::string& arg);
    static std::shared_ptr<QKAdvTestObject> find(const std::string& arg);
    static std::vector<std::string>& calls();
    // Test support: forget scripts, objects and calls.
    static void reset();

protected:
    void remember();
};

// One class per ad kind, so templates can name each by its "moduleName".
template <Base::Ad::QKAdvEnum::AdvType T>
class QKAdvTestKind : public QKAdvTestObject {
public:
    using QKAdvTestObject::QKAdvTestObject;
    Base::Ad::QKAdvEnum::AdvType advType() const override { return T; }
};

using QKAdvTestVideo = QKAdvTestKind<Base::Ad::QKAdvEnum::AdvType::video>;
using QKAdvTestInter = QKAdvTestKind<Base::Ad::QKAdvEnum::AdvType::inter>;
using QKAdvTestBanner = QKAdvTestKind<Base::Ad::QKAdvEnum::AdvType::banner>;
using QKAdvTestNative = QKAdvTestKind<Base::Ad::QKAdvEnum::AdvType::embed>;
using QKAdvTestCustom = QKAdvTestKind<Base::Ad::QKAdvEnum::AdvType::custom>;

} // namespace QKSDK::Modules::QKModuleAdvTest
