// GameStatisticsHttp against a statistics service on 127.0.0.1: batches, the 1 s retry
// timer on the fixed frame clock, failed batches kept stored, one upload at a time, the cap.
#include "tests/services/adv/AdvFixture.h"

#include "services/statistics/GameStatisticsHttp.h"

#include "framework/record/FileRecord.h"
#include "framework/res/QKWebRequest.h"
#include "tests/platform/kestle/net/LocalHttpServer.h"

#include <atomic>
#include <mutex>

using namespace advtest;
using GSH = GameStatisticsHttp;

namespace {
constexpr const char* kUid = "uid-7f3a9c";
}

class GameStatisticsHttpThreaded : public AdvFixture {
protected:
    void SetUp() override {
        AdvFixture::SetUp();
        QKWebRequest::reset();
        // Read with a content reader: the server's own form parsing stops at 8 KiB.
        srv.server.Post("/batchdataupload", [this](const httplib::Request&, httplib::Response& r,
                                                   const httplib::ContentReader& read) {
            std::string body;
            read([&](const char* data, size_t n) {
                body.append(data, n);
                return true;
            });
            if (hold) srv.waitRelease(3000);
            httplib::Params form;
            httplib::detail::parse_query_text(body, form);
            auto field = form.find("updata");
            auto batch = field == form.end() ? Json() : Json::parse(field->second);
            {
                std::lock_guard lk(mu);
                batches.push_back(batch);
            }
            if (fail) {
                r.status = 500;
                r.set_content("busy", "text/plain");
            } else {
                r.set_content("ok", "text/plain");
            }
            ++answered;
        });
        srv.start();
        GSH::MULT_UPLOAD_SERVER_URL = srv.url("/batchdataupload");
        QKWebRequest::Init();
    }
    void TearDown() override {
        srv.release();
        QKWebRequest::reset();
        srv.stop();
        GSH::reset();
        GSH::MAX_CACHED = 5000;
        AdvFixture::TearDown();
    }
    bool pump(const std::function<bool()>& done, double seconds = 5.0) {
        return testnet::pumpUntil(engine(), done, seconds, [] {
            if (QKWebRequest::Inst) QKWebRequest::Inst->client().wait(5);
        });
    }
    // Frames on the fixed clock until the upload in flight has been answered.
    bool settle() {
        return pump([] { return !GSH::uploading(); });
    }
    std::vector<Json> received() {
        std::lock_guard lk(mu);
        return batches;
    }
    static std::string eventOf(const Json& item) { return item["updata"][3].get<std::string>(); }
    Json saved() { return Json::parse(FileRecord::getData(GSH::KEY_ARR_DATA).value_or("[]")); }
    void enable() { GSH::setUploadParams("stat", "7", kUid, "md5x"); }

    testnet::LocalHttpServer srv;
    std::mutex mu;
    std::vector<Json> batches;
    std::atomic<bool> fail{false}, hold{false};
    std::atomic<int> answered{0};
};

TEST_F(GameStatisticsHttpThreaded, DisabledUntilTheThreeParametersAreSet) {
    GSH::onCommonEvent(90000, "1", "0", false);
    EXPECT_TRUE(log().contains("统计不可用"));
    GSH::setUploadParams("stat", "7", "", "md5");
    EXPECT_FALSE(GSH::enable);
    GSH::flushCache();
    EXPECT_TRUE(log().contains("未设置上传参数.", kestle::LogLevel::Warning));
    EXPECT_TRUE(GSH::_postCachedList.empty());
    EXPECT_FALSE(FileRecord::getData(GSH::KEY_ARR_DATA).has_value());

    enable();
    GSH::onVideoPointEvent("video_tag", "2", true);
    ASSERT_EQ(GSH::_postCachedList.size(), 1u);
    const auto& item = GSH::_postCachedList.front();
    EXPECT_EQ(item.typeId, "stat-12");
    ASSERT_EQ(item.updata.size(), 9u);
    EXPECT_EQ(item.updata[0].size(), 19u); // yyyy-MM-dd HH:mm:ss
    EXPECT_EQ(std::vector<std::string>(item.updata.begin() + 1, item.updata.end()),
              (std::vector<std::string>{kUid, "md5x", "video_tag", "2", "1.0.0", "sdk.ver", "7", "1"}));
    EXPECT_EQ(saved().size(), 1u);
}

TEST_F(GameStatisticsHttpThreaded, TheEleventhRecordUploadsAtOnceTheTenthWaitsForTheTimer) {
    enable();
    for (int i = 0; i < 10; ++i) GSH::onCommonEvent(i, "p", "q", false);
    EXPECT_FALSE(GSH::uploading());
    GSH::onCommonEvent(10, "p", "q", false);
    EXPECT_TRUE(GSH::uploading());
    ASSERT_TRUE(settle());
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].size(), 11u);
    EXPECT_EQ(saved(), Json::array());

    // The timer the first record started may still be running (the wait for the answer
    // above took frames of its own): let it run out on the empty queue first.
    runFrames(61);
    EXPECT_EQ(received().size(), 1u);
    GSH::onCommonEvent(11, "p", "q", false); // a lone record goes with the 1 s timer
    runFrames(50);
    EXPECT_EQ(received().size(), 1u);
    ASSERT_TRUE(pump([&] { return answered == 2; }));
    EXPECT_EQ(eventOf(received()[1][0]), "11");
}

TEST_F(GameStatisticsHttpThreaded, AStoredQueueOf150GoesOutAs100ThenAfterASecond50) {
    Json q = Json::array();
    for (int i = 0; i < 150; ++i) q.push_back({{"typeid", "stat-7"}, {"updata", {"t", "u", "m", std::to_string(i)}}});
    FileRecord::setData(GSH::KEY_ARR_DATA, q.dump());
    enable(); // loads the stored queue and uploads at once
    ASSERT_TRUE(settle());
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].size(), 100u);
    EXPECT_EQ(saved().size(), 50u);
    runFrames(30);
    EXPECT_EQ(received().size(), 1u); // not before the second has passed
    ASSERT_TRUE(pump([&] { return answered == 2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(received()[1].size(), 50u);
    EXPECT_EQ(eventOf(received()[1][0]), "100");
    EXPECT_EQ(saved(), Json::array());
}

TEST_F(GameStatisticsHttpThreaded, AFailedBatchStaysStoredAndGoesBehindNewRecords) {
    enable();
    fail = true;
    hold = true;
    for (int i = 0; i < 11; ++i) GSH::onCommonEvent(i, "p", "q", false);
    ASSERT_TRUE(GSH::uploading());
    GSH::onCommonEvent(11, "p", "q", false); // queued while the batch is in flight
    GSH::flushCache();                       // no second upload while one is in flight
    // Every record is still stored while its batch is on the way.
    EXPECT_EQ(saved().size(), 12u);
    EXPECT_EQ(GSH::inFlightCount(), 11u);

    srv.release();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(log().contains("tallisor fail.", kestle::LogLevel::Warning));
    ASSERT_EQ(received().size(), 1u);
    auto stored = saved();
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(eventOf(stored[0]), "11"); // the new record first, then the failed batch
    EXPECT_EQ(eventOf(stored[1]), "0");

    fail = false;
    ASSERT_TRUE(pump([&] { return answered == 2; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[1].size(), 12u);
    EXPECT_EQ(saved(), Json::array());
}

TEST_F(GameStatisticsHttpThreaded, TheQueueHasACapAndTheUserIdIsNotLogged) {
    GSH::MAX_CACHED = 5;
    enable();
    fail = true;
    for (int i = 0; i < 7; ++i) GSH::onCommonEvent(i, "p", "q", false);
    EXPECT_EQ(GSH::_postCachedList.size(), 5u);
    EXPECT_EQ(log().count("queue full"), 2u);
    runFrames(70); // the timer uploads; the service refuses
    ASSERT_TRUE(settle());
    EXPECT_EQ(saved().size(), 5u); // nothing queued was pushed out
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(kUid), std::string::npos) << line.text;
}
