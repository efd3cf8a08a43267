// Test fixture for resource loading: a fresh engine on a fixed frame clock, a
// temporary content folder packed into bundles, and a bundle manager initialised
// with the packed manifest. Fetches go through a recording fetcher so tests can see
// which bundle files were read; `hold` keeps fetches open until `release`.
#pragma once
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundleFile.h"
#include "framework/res/BundleNames.h"
#include "framework/res/BundlePacker.h"
#include "framework/res/ResLoader.h"

#include "platform/kestle/Application.h"
#include "platform/kestle/Engine.h"
#include "platform/kestle/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace restest {

// The head of a PNG file of w x h pixels: enough for the picture readers' size check.
inline std::string png(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s + std::string("\x08\x06\0\0\0", 5);
}


namespace fs = std::filesystem;

// Reads file:// addresses like the default fetcher, records them, and can hold them.
class RecordingFetcher : public res::Fetcher {
public:
    std::vector<std::string> urls;
    bool hold = false;
    std::vector<std::shared_ptr<res::FetchRequest>> held;

    std::shared_ptr<res::FetchRequest> get(const std::string& url, const std::map<std::string, std::string>&, double) override {
        urls.push_back(url);
        auto r = std::make_shared<res::FetchRequest>();
        r->url = url;
        if (hold) {
            held.push_back(r);
            return r;
        }
        complete(*r);
        return r;
    }
    // Finishes the oldest held fetch.
    void releaseOne() {
        if (held.empty()) return;
        complete(*held.front());
        held.erase(held.begin());
    }
    size_t fetchesOf(const std::string& needle) const {
        size_t n = 0;
        for (auto& u : urls) n += u.find(needle) != std::string::npos;
        return n;
    }

private:
    static void complete(res::FetchRequest& r) {
        r.done = true;
        std::ifstream in(res::filePathOfUrl(r.url), std::ios::binary);
        if (!in) {
            r.networkError = true;
            r.error = "cannot open " + r.url;
            return;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        r.bytes = ss.str();
    }
};

class ResFixture : public ::testing::Test {
protected:
    fs::path dir, assets, out;
    std::unique_ptr<kestle::Engine> engine;
    std::shared_ptr<RecordingFetcher> fetch = std::make_shared<RecordingFetcher>();
    bool manifestReady = false;

    void SetUp() override {
        static std::atomic<int> seq{0};
        dir = fs::temp_directory_path() /
              ("res_test_" + std::to_string(::getpid()) + "_" + std::to_string(seq++) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        assets = dir / "assets";
        out = dir / "StreamingAssets";
        fs::create_directories(assets);
        kestle::Log::setConsole(false);
        engine = std::make_unique<kestle::Engine>();
        kestle::Application::setAssetsPath(assets.string());
        kestle::Application::setStreamingAssetsPath(out.string());
        ResLoader::reset();
        AssetBundleManager::reset();
        res::setFetcher(fetch);
    }
    void TearDown() override {
        ResLoader::reset();
        AssetBundleManager::reset();
        res::setFetcher(nullptr);
        res::resetDecoders();
        engine.reset();
        kestle::Log::reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void put(const std::string& rel, const std::string& content) {
        fs::path p = assets / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    bundle::PackResult pack() {
        auto r = bundle::packFolder({assets.string(), out.string(), true});
        EXPECT_TRUE(r.ok) << r.error;
        return r;
    }
    // Packs, creates the manager and waits for the manifest.
    void start() {
        pack();
        AssetBundleManager::Create(engine.get());
        AssetBundleManager::Inst->Initialize(AppConst::PublishAssetDirName, [this] { manifestReady = true; });
        frames(3);
        ASSERT_TRUE(manifestReady);
    }
    void frames(int n) { engine->runFrames(n, 1.0f / 60.0f); }
    // The packed file name of an address ("" when not packed).
    std::string fileOf(const std::string& address) {
        return AssetBundleManager::appendMd5ToBundle(bundle::toLower(bundle::bundleKey(address)));
    }
};

} // namespace restest
