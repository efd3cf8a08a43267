/*
 * Plays back scripted ad behaviour, with scripts, live objects and the call log kept in static
 * tables shared by all instances. An ad call first writes its log entry, then hands the script's
 * steps for its argument to run, which turns each into a channel report. Scripts are looked up at
 * call time, so a test can change one until the call that uses it.
 */
#include "qksdk/Modules/QKModuleAdvTest/QKAdvTestObject.h"

#include "qksdk/Tools/QKLog.h"

namespace QKSDK::Modules::QKModuleAdvTest {

using Tools::QKError;

namespace {
std::map<std::string, Script>& scripts() {
    static std::map<std::string, Script> s;
    return s;
}
// Weak pointers, so the table never keeps an ad object alive; find returns null for an expired
// object as for an unknown argument.
std::map<std::string, std::weak_ptr<QKAdvTestObject>>& objects() {
    static std::map<std::string, std::weak_ptr<QKAdvTestObject>> o;
    return o;
}
} // namespace

// An unknown argument gets a default script on first access. The reference stays valid while other
// scripts are added, until reset clears the map.
Script& QKAdvTestObject::script(const std::string& arg) { return scripts()[arg]; }

std::shared_ptr<QKAdvTestObject> QKAdvTestObject::find(const std::string& arg) {
    auto it = objects().find(arg);
    return it == objects().end() ? nullptr : it->second.lock();
}

std::vector<std::string>& QKAdvTestObject::calls() {
    static std::vector<std::string> c;
    return c;
}

void QKAdvTestObject::reset() {
    scripts().clear();
    objects().clear();
    calls().clear();
}

void QKAdvTestObject::remember() {
    // A newer object with the same argument replaces the older one here.
    objects()[arg] = std::static_pointer_cast<QKAdvTestObject>(shared_from_this());
}

void QKAdvTestObject::initAdv() {
    // Comes before the success report, so code reacting to that report can already find the
    // object.
    remember();
    calls().push_back("init:" + arg);
    if (script(arg).configOnInit) setConfigSuccess();
}

void QKAdvTestObject::playAdv(const Json&) {
    calls().push_back("play:" + arg);
    run(script(arg).onPlay);
}

void QKAdvTestObject::loadAdv() {
    calls().push_back("load:" + arg);
    run(script(arg).onLoad);
}

void QKAdvTestObject::closeAdv() {
    calls().push_back("close:" + arg);
    run(script(arg).onClose);
}

bool QKAdvTestObject::isReady() { return script(arg).ready; }

void QKAdvTestObject::clickAdv() {
    calls().push_back("click:" + arg);
    run(script(arg).onClick);
}

void QKAdvTestObject::run(const std::vector<Step>& steps) {
    // The steps are copied: a report may lead the test to change the script.
    const std::vector<Step> todo = steps;
    // A report may release the last outside owner; this reference keeps the object, and arg, valid
    // until the loop ends.
    auto keep = shared_from_this();
    for (const Step& s : todo) {
        switch (s.kind) {
        case Step::Kind::startLoad: qk_startLoad(); break;
        case Step::Kind::loadSuccess: qk_loadSuccess(); break;
        case Step::Kind::loadFail: qk_loadFailed(QKError(0, s.msg, "QKAdvTest_" + arg)); break;
        case Step::Kind::show: qk_showSuccess(); break;
        case Step::Kind::showFail: qk_showFailed(QKError(0, s.msg, "QKAdvTest_" + arg)); break;
        case Step::Kind::click: qk_didClicked(); break;
        case Step::Kind::skip: qk_didSkip(); break;
        case Step::Kind::close: qk_didClosed(s.count); break;
        }
    }
}

} // namespace QKSDK::Modules::QKModuleAdvTest
