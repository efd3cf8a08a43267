// The widget tests' fixture: the progress fixture with a clean UI library, and widgets
// built from their package items (as the game builds them), kept on the root and
// disposed at teardown.
#pragma once
#include "tests/progress/ProgressFixture.h"

#include "framework/view/ExportViewTool.h"
#include "platform/wexa/Factory.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace widgets_test {

class WidgetFixture : public progress_test::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        resetUi();
    }
    void TearDown() override {
        for (auto& b : bars) b->dispose();
        bars.clear();
        resetUi();
        ProgressFixture::TearDown();
    }
    static void resetUi() {
        ExportViewTool::reset();
        wexa::Factory::reset();
        wexa::Package::removeAllPackages();
        wexa::Root::reset();
    }
    // The widget of T's item, built as its class (throws otherwise).
    template <class T>
    T& make() {
        auto bar = std::dynamic_pointer_cast<T>(wexa::Package::createObjectFromURL(T::URL));
        if (!bar) throw std::runtime_error(std::string(T::URL) + " is not built as its class");
        wexa::Root::inst().addChild(bar);
        bars.push_back(bar);
        return *bar;
    }
    std::vector<wexa::NodePtr> bars;
};

} // namespace widgets_test
