// A fresh engine, a 1080 x 1920 screen scaled to the 576 x 1024 design size, and the
// hand-written test packages under tests/platform/wexa/data.
#pragma once
#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/wexa/Package.h"
#include "platform/wexa/Root.h"

#include <gtest/gtest.h>

struct WexaFixture : ::testing::Test {
    kestle::Engine engine;
    std::string savedAssets = kestle::Application::assetsPath();

    void SetUp() override {
        kestle::Application::setAssetsPath(std::string(HOLE_SOURCE_DIR) + "/tests/platform/wexa/data");
        kestle::Screen::setSize(1080, 1920);
        wexa::Root::reset();
        wexa::Root::inst().setContentScaleFactor(576, 1024);
    }
    void TearDown() override {
        wexa::Package::removeAllPackages();
        kestle::Application::setAssetsPath(savedAssets);
    }
    wexa::Package* loadDemo() { return wexa::Package::addPackage("Assets/Game/wexa/demo/demo"); }
    void frames(int n, float dt = 0.05f) { engine.runFrames(n, dt); }
};
