// Web requests, picture downloads and bundle downloads against a local server.
#include "ResFixture.h"

#include "framework/res/QKWebRequest.h"
#include "tests/platform/kestle/net/LocalHttpServer.h"

using namespace restest;

// Runs QKWebRequest and the bundle download path against an HTTP server inside the test process.
// SetUp builds the engine through the base fixture, registers the routes, starts the server and
// then creates the request object; tests issue requests and pump the engine until their callbacks
// have set local variables. Each route gives one kind of answer, good or bad, and pictureHits
// tells a shared or cached picture from a new download. TearDown goes the other way: clients
// first, then the server, then the engine.
class QKWebRequestThreaded : public ResFixture {
protected:
    testnet::LocalHttpServer srv;
    // httplib runs the handlers on its own threads while the test reads the count, so it is
    // atomic.
    std::atomic<int> pictureHits{0};

    void SetUp() override {
        ResFixture::SetUp();
        QKWebRequest::reset();
        srv.server.Get("/text", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        srv.server.Get("/gone", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("not here", "text/plain");
        });
        // Sends back the content type and the body joined by '|', so a test sees both how a body
        // was encoded and how it was labelled.
        srv.server.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        srv.server.Get("/pic.png", [this](const httplib::Request&, httplib::Response& r) {
            ++pictureHits;
            r.set_content(png(32, 16), "image/png");
        });
        srv.server.Get("/pic404.png", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content(png(8, 8), "image/png"); // a picture body on an error answer
        });
        // Only a 29-byte head is sent, so the refusal must come from the size it states, not from
        // the amount of data.
        srv.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(100000, 100000), "image/png"); });
        // The head is an acceptable 8 x 8 one; its 29 bytes on top of maxPictureBytes push the
        // body over the cap.
        srv.server.Get("/heavy.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(png(8, 8) + std::string(QKWebRequest::maxPictureBytes, 'x'), "image/png");
        });
        srv.server.Get("/notpic.png", [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>", "text/html"); });
        srv.start();
        QKWebRequest::Init();
    }
    void TearDown() override {
        // Close the clients' kept-alive connections before the server stops.
        QKWebRequest::reset();
        // The base TearDown resets the manager as well, but only after srv.stop(); one test takes
        // bundles from this server, so the manager is reset here first.
        AssetBundleManager::reset();
        srv.stop();
        ResFixture::TearDown();
    }
    // Drives the engine until done() holds or the limit of 5.0 is reached. Callers assert the
    // result, so a lost answer ends the test instead of hanging it.
    bool pump(const std::function<bool()>& done) {
        return testnet::pumpUntil(*engine, done, 5.0, [] {
            if (QKWebRequest::Inst) QKWebRequest::Inst->client().wait(5);
        });
    }
};

TEST_F(QKWebRequestThreaded, TextRequestsReportSuccessOrTheError) {
    kestle::LogCapture log;
    // SetUp already called Init, before this capture existed; the second call is made so that its
    // message can be seen.
    QKWebRequest::Init();
    EXPECT_TRUE(log.contains("QKWebRequest 已初始化"));

    struct Answer { bool ok = false; std::string text; bool done = false; };
    Answer get, gone, post1, post2;
    // Builds a callback that overwrites the whole Answer through a reference, so the answers must
    // outlive the requests.
    auto into = [](Answer& a) { return [&a](bool ok, const std::string& t) { a = {ok, t, true}; }; };
    QKWebRequest::Inst->GetRequest(srv.url("/text"), into(get));
    QKWebRequest::Inst->GetRequest(srv.url("/gone"), into(gone));
    QKWebRequest::Inst->PostRequest(srv.url("/echo"), std::string("a=1&b=2"), into(post1));
    // Form values are percent-encoded: the space becomes %20, and the value '&' becomes %26 so
    // that it cannot be taken for a separator.
    QKWebRequest::Inst->PostRequest(srv.url("/echo"), QKWebRequest::Form{{"name", "x y"}, {"v", "&"}}, into(post2));
    QKWebRequest::Inst->GetRequest(srv.url("/text"), nullptr); // a missing callback is skipped
    ASSERT_TRUE(pump([&] { return get.done && gone.done && post1.done && post2.done; }));

    EXPECT_TRUE(get.ok);
    EXPECT_EQ(get.text, "hello");
    EXPECT_FALSE(gone.ok);
    EXPECT_FALSE(gone.text.empty());
    EXPECT_TRUE(log.contains("_GetRequest Error:", kestle::LogLevel::Error));
    EXPECT_TRUE(post1.ok);
    EXPECT_EQ(post1.text, "application/x-www-form-urlencoded;charset=utf-8|a=1&b=2");
    EXPECT_EQ(post2.text, "application/x-www-form-urlencoded;charset=utf-8|name=x%20y&v=%26");
}

TEST_F(QKWebRequestThreaded, PictureRequestsShareADownloadAndTheCacheAnswersAtOnce) {
    auto url = srv.url("/pic.png");
    std::vector<std::pair<int, std::shared_ptr<res::Texture2D>>> got;
    // All three are asked for before the engine runs, so they wait on one download; the second
    // throws, and the first and third must still be answered in order.
    QKWebRequest::Inst->GetImageRequest(url, [&](auto t) { got.push_back({1, t}); }, true);
    QKWebRequest::Inst->GetImageRequest(url, [&](auto) { throw std::runtime_error("bad waiter"); }, true);
    QKWebRequest::Inst->GetImageRequest(url, [&](auto t) { got.push_back({3, t}); }, true);
    ASSERT_TRUE(pump([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0].first, 1);
    EXPECT_EQ(got[1].first, 3);
    ASSERT_TRUE(got[0].second);
    EXPECT_EQ(got[0].second, got[1].second);
    EXPECT_EQ(got[0].second->width(), 32);
    EXPECT_EQ(pictureHits.load(), 1);

    std::shared_ptr<res::Texture2D> again;
    QKWebRequest::Inst->GetImageRequest(url, [&](auto t) { again = t; }, true);
    EXPECT_EQ(again, got[0].second); // from the cache, before the call returns

    // Without isCache the picture is fetched every time.
    QKWebRequest::ClearCache(url);
    EXPECT_FALSE(kestle::Handle<res::Texture2D>(got[0].second)); // destroyed with its cache entry
    int answers = 0;
    for (int i = 0; i < 2; ++i) {
        // Each round waits for its answer before the next starts, so the two cannot share a
        // download: 1 hit from before plus 2 gives 3.
        QKWebRequest::Inst->GetImageRequest(url, [&](auto t) { answers += t != nullptr; }, false);
        ASSERT_TRUE(pump([&] { return answers == i + 1; }));
    }
    EXPECT_EQ(pictureHits.load(), 3);
    EXPECT_FALSE(QKWebRequest::GetFromCache(url));
}

TEST_F(QKWebRequestThreaded, PictureFailuresAnswerEveryWaiterWithNoneAndCacheNothing) {
    struct Case { std::string url, logged; };
    // The 404 answer carries a well-formed picture head, so its status has to be what refuses it;
    // the last address has no scheme or host.
    std::vector<Case> cases = {
        {srv.url("/pic404.png"), "_GetRequest Error:"},
        {srv.url("/huge.png"), "per side"},
        {srv.url("/heavy.png"), "over the cap of"},
        {srv.url("/notpic.png"), "is not a PNG or JPEG"},
        {"http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/x.png", "_GetRequest Error:"},
        {"pic.png", "not an absolute address"},
    };
    for (auto& c : cases) {
        // A new capture for each case keeps an earlier error from satisfying a later check.
        kestle::LogCapture log;
        int answers = 0, pictures = 0;
        for (int i = 0; i < 2; ++i)
            QKWebRequest::Inst->GetImageRequest(c.url, [&](auto t) { ++answers; pictures += t != nullptr; }, true);
        ASSERT_TRUE(pump([&] { return answers == 2; })) << c.url;
        EXPECT_EQ(pictures, 0) << c.url;
        EXPECT_FALSE(QKWebRequest::GetFromCache(c.url)) << c.url;
        EXPECT_TRUE(log.contains(c.logged, kestle::LogLevel::Error)) << c.url;
    }
}

TEST_F(QKWebRequestThreaded, BundlesOverHttpAreTakenOnlyFromGoodAnswersWithTheListedHash) {
    put("Game/res/a.txt", "A");
    put("Game/res/b.txt", "B");
    put("Game/res/c.txt", "C");
    start();
    res::setFetcher(nullptr); // the real fetchers: http through the engine's client
    auto fa = fileOf("Assets/Game/res/a.txt"), fb = fileOf("Assets/Game/res/b.txt"), fc = fileOf("Assets/Game/res/c.txt");
    auto bytesOf = [&](const std::string& f) {
        std::ifstream in(out / f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string a = bytesOf(fa), b = bytesOf(fb);
    srv.server.Get("/b/" + fa, [a](const httplib::Request&, httplib::Response& r) { r.set_content(a, "application/octet-stream"); });
    srv.server.Get("/b/" + fb, [b](const httplib::Request&, httplib::Response& r) {
        r.status = 500; // the right bytes, but on an error answer
        r.set_content(b, "application/octet-stream");
    });
    srv.server.Get("/b/" + fc, [a](const httplib::Request&, httplib::Response& r) { r.set_content(a, "application/octet-stream"); });
    // Set after start(), which read the manifest from the packed folder; from here on bundle file
    // names are appended to the server's address.
    AssetBundleManager::m_BaseResPath = srv.url("/b/");

    kestle::LogCapture log;
    std::map<std::string, std::string> got;
    int answers = 0;
    for (auto* n : {"a", "b", "c"})
        ResLoader::loadRes<res::TextAsset>(std::string("Assets/Game/res/") + n + ".txt", [&, n](auto t) {
            ++answers;
            got[n] = t ? t->text() : "none";
        });
    ASSERT_TRUE(testnet::pumpUntil(*engine, [&] { return answers == 3; }));
    EXPECT_EQ(got["a"], "A");
    // b's bytes match its listed hash, so it is the 500 status that refuses them.
    EXPECT_EQ(got["b"], "none");
    EXPECT_EQ(got["c"], "none"); // a's bytes under c's name fail c's hash
    EXPECT_TRUE(log.contains("failed its content check", kestle::LogLevel::Error));
    EXPECT_FALSE(AssetBundleManager::IsAssetBundleDownloaded(fb));
    EXPECT_FALSE(AssetBundleManager::IsAssetBundleDownloaded(fc));
}
