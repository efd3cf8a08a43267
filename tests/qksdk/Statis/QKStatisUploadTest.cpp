// Batched upload against a statistics service on 127.0.0.1: batch sizes, both body
// forms, failures retried in order with nothing lost, one upload at a time, a queue that
// survives a crash mid-upload, and the statistics switch.
#include "tests/platform/kestle/net/LocalHttpServer.h"
#include "tests/qksdk/Statis/StatisTestEnv.h"

#include <mutex>

using namespace statistest;
using QKSDK::Base::QKChannelInfo;
using QKSDK::Tools::QKHttp;

namespace {

// The service's handler runs on the server's own thread while the test pumps frames on its thread,
// so whatever both touch goes through mu. One Batch is one accepted request: its headers as
// received and its records after decoding.
struct QKStatisUploadThreaded : StatisTest {
    struct Batch {
        std::vector<Json> records;
        std::string gameId, platform, isEncrypt, contentType;
    };
    testnet::LocalHttpServer srv;
    std::mutex mu;
    std::vector<Batch> batches; // accepted ones, guarded by mu
    int status = 200;           // guarded by mu
    std::string answer = R"({"code":0})";
    // Also guarded by mu. The handler clears it as it reads it, so a single request is held and
    // later ones pass.
    bool holdNext = false;      // the next request waits for srv.release()

    // The base SetUp comes first because it resets the manager and fixes the clock. The route is
    // registered before the server starts taking requests.
    void SetUp() override {
        StatisTest::SetUp();
        srv.server.Post(QKStatisManager::UPLOAD_PATH, [this](const httplib::Request& q, httplib::Response& r) {
            // The flag is copied out and the lock dropped before the wait. Waiting with mu held
            // would block serve() and accepted() on the test thread for up to 3 seconds.
            bool hold;
            {
                std::lock_guard lk(mu);
                hold = holdNext;
                holdNext = false;
            }
            if (hold) srv.waitRelease(3000);
            ++srv.hits;
            Batch b;
            b.gameId = q.get_header_value("gameId");
            b.platform = q.get_header_value("platform");
            b.isEncrypt = q.get_header_value("isEncrypt");
            b.contentType = q.get_header_value("Content-Type");
            std::string text;
            // The isEncrypt header alone decides how the body is read: "1" means raw scrambled
            // bytes, anything else a form whose updata field holds the text.
            if (b.isEncrypt == "1") {
                // The scrambling: every byte XOR (length mod modulus, the modulus for 0).
                int k = static_cast<int>(q.body.size() % QKHttp::TALLISOR_MODULUS);
                // XOR with 0 would leave the body as it was, so a length that is a multiple of the
                // modulus uses the modulus itself.
                if (k == 0) k = QKHttp::TALLISOR_MODULUS;
                // XOR undoes itself, and the receiver finds the same key because scrambling does
                // not change the length.
                for (char c : q.body) text += static_cast<char>(c ^ k);
            } else {
                text = q.get_param_value("updata");
            }
            std::lock_guard lk(mu);
            // Status and answer are read under one lock, as serve() writes them, so a request
            // cannot get the status of one setting with the body of another.
            r.status = status;
            r.set_content(answer, "application/json");
            // A batch counts as accepted only with status 200 and an answer that parses as JSON. A
            // 200 with "<html>busy</html>" records nothing, although the request did arrive and
            // raised srv.hits.
            if (status == 200 && nlohmann::json::accept(answer)) {
                for (auto& rec : Json::parse(text)) b.records.push_back(rec);
                batches.push_back(std::move(b));
            }
        });
        srv.start();
        QKHttp::Init();
    }
    void serve(int code, const std::string& body) {
        std::lock_guard lk(mu);
        status = code;
        answer = body;
    }
    // Returns a copy made under the lock, so a test can walk through it while the server thread
    // goes on.
    std::vector<Batch> accepted() {
        std::lock_guard lk(mu);
        return batches;
    }
    // Starts the manager and waits until its start-up upload (the startGame record) ended.
    void startAndSettle() {
        QKStatisManager::startWork();
        ASSERT_TRUE(pumpUntil([] { return !mgr().isUploading(); }));
    }
    // Half-open range: post(0, 3) queues e0, e1 and e2. The id is read back from updata[3] of the
    // stored record.
    void post(int from, int to) {
        for (int i = from; i < to; ++i)
            ASSERT_TRUE(mgr().postStatisTypeNameData({"commonEvent", "e" + std::to_string(i), "", ""}));
    }
    // True means that the upload ended, not that it was accepted: a refused connection also gives
    // true. Tests look at the queue or at accepted() for the outcome.
    bool uploadOnce() {
        mgr().tryUploadToServer();
        return pumpUntil([] { return !mgr().isUploading(); });
    }
    // The event ids of the records still queued.
    static std::vector<std::string> queuedIds() {
        std::vector<std::string> out;
        for (auto& r : queued()) out.push_back(r["updata"][3].get<std::string>());
        return out;
    }
    static std::vector<std::string> ids(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back("e" + std::to_string(i));
        return out;
    }
};

TEST_F(QKStatisUploadThreaded, TwoHundredFiftyRecordsGoOutAs100_100_50InOrder) {
    configure(srv.url(QKStatisManager::UPLOAD_PATH));
    startAndSettle();
    // The start record has already gone out in a batch of its own, so the 250 events start at the
    // head of an empty queue.
    ASSERT_EQ(accepted().size(), 1u);
    EXPECT_EQ(accepted()[0].records[0]["typeid"], "1");
    post(0, 250);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(uploadOnce());
    auto b = accepted();
    ASSERT_EQ(b.size(), 4u);
    std::vector<std::string> sent;
    const size_t sizes[] = {100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the start-up batch, hence i + 1. With 100 records at most per upload, 250
        // leave as 100, 100 and 50.
        EXPECT_EQ(b[i + 1].records.size(), sizes[i]);
        for (auto& r : b[i + 1].records) sent.push_back(r["updata"][3].get<std::string>());
    }
    EXPECT_EQ(sent, ids(0, 250));
    EXPECT_EQ(QKStatisStorage::cacheNum(), 0);
    // The game id is the s_prj_id value that configure() writes.
    EXPECT_EQ(b[1].gameId, "777");
    EXPECT_EQ(b[1].platform, "1");
    EXPECT_EQ(b[1].isEncrypt, "1");
    EXPECT_EQ(b[1].contentType, "application/octet-stream");
}

TEST_F(QKStatisUploadThreaded, FormUploadWhenTheChannelDoesNotScramble) {
    configure(srv.url(QKStatisManager::UPLOAD_PATH)); // before the channel record reads the configuration
    QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel)->isSupportTallisorEncrypt = false;
    kestle::LogCapture log;
    startAndSettle();
    post(0, 3);
    ASSERT_TRUE(uploadOnce());
    auto b = accepted();
    ASSERT_EQ(b.size(), 2u);
    // httplib gives an empty string for an absent header, so this holds when the form upload
    // carries no isEncrypt mark.
    EXPECT_EQ(b[1].isEncrypt, "");
    // rfind with position 0 is a prefix test, which lets a charset follow the type.
    EXPECT_EQ(b[1].contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_EQ(b[1].records.size(), 3u);
    EXPECT_TRUE(log.contains("普通上报成功"));
}

// Each round fails one upload and then posts ten newer records, so n goes 150, 160, 170, 180. The
// queue must read e0 to e(n-1) without a gap or repeat after each round.
TEST_F(QKStatisUploadThreaded, FailedUploadsKeepTheBatchAheadOfNewerRecords) {
    configure(srv.url(QKStatisManager::UPLOAD_PATH));
    startAndSettle();
    post(0, 150);
    const std::string good = mgr().accountAddr;
    const std::string refused = "http://127.0.0.1:" + std::to_string(testnet::closedPort()) + QKStatisManager::UPLOAD_PATH;
    struct Case { const char* what; int status; std::string body; bool refuse; };
    const Case cases[] = {
        {"HTTP 500", 500, R"({"code":1})", false},
        {"answer not JSON", 200, "<html>busy</html>", false},
        {"connection refused", 200, R"({"code":0})", true},
    };
    int n = 150;
    for (const auto& c : cases) {
        serve(c.status, c.body);
        // Set in each round, since the refused case fails by address and the others by the
        // service's answer.
        mgr().accountAddr = c.refuse ? refused : good;
        kestle::LogCapture log;
        ASSERT_TRUE(uploadOnce()) << c.what;
        EXPECT_TRUE(log.contains("加密上报失败")) << c.what;
        post(n, n + 10); // newer records queue behind the failed batch
        n += 10;
        EXPECT_EQ(queuedIds(), ids(0, n)) << c.what;
    }
    EXPECT_EQ(accepted().size(), 1u); // only the start-up batch so far

    // With the service well again, the 180 records drain from the front, 100 and then 80, and must
    // arrive in posting order.
    serve(200, R"({"code":0})");
    mgr().accountAddr = good;
    while (QKStatisStorage::cacheNum() > 0) ASSERT_TRUE(uploadOnce());
    std::vector<std::string> sent;
    auto b = accepted();
    for (size_t i = 1; i < b.size(); ++i)
        for (auto& r : b[i].records) sent.push_back(r["updata"][3].get<std::string>());
    EXPECT_EQ(sent, ids(0, n));
}

TEST_F(QKStatisUploadThreaded, OneUploadAtATimeAndACrashMidUploadLosesNothing) {
    configure(srv.url(QKStatisManager::UPLOAD_PATH));
    startAndSettle();
    post(0, 5);
    {
        std::lock_guard lk(mu);
        holdNext = true;
    }
    mgr().tryUploadToServer();
    ASSERT_TRUE(mgr().isUploading());
    frames(30);
    mgr().tryUploadToServer(); // refused while the first is out
    frames(30);
    // One pending request after two calls shows that the second started nothing.
    EXPECT_EQ(QKHttp::pendingRequests(), 1u);
    EXPECT_EQ(queuedIds(), ids(0, 5)); // still stored while in flight
    // Queue writes are coalesced; within their interval the records reach storage.
    ASSERT_TRUE(pumpUntil([] { return !QKStatisStorage::hasPendingWrite(); }));

    // The process ends before the answer: the next run still has the records.
    QKStatisManager::resetForTests();
    EXPECT_EQ(queuedIds(), ids(0, 5));
    // The held request is let go and finished before the count below, so a batch it adds is not
    // taken for one of the new run.
    srv.release();
    ASSERT_TRUE(pumpUntil([] { return QKHttp::pendingRequests() == 0; }));
    const size_t before = accepted().size();

    QKStatisManager::startWork(); // the new run's start-up upload carries them
    ASSERT_TRUE(pumpUntil([] { return !mgr().isUploading(); }));
    auto b = accepted();
    ASSERT_EQ(b.size(), before + 1);
    std::vector<std::string> sent;
    // Type "7" picks out the posted events and leaves aside the start record, which has type "1".
    for (auto& r : b.back().records)
        if (r["typeid"] == "7") sent.push_back(r["updata"][3].get<std::string>());
    EXPECT_EQ(sent, ids(0, 5));
    EXPECT_EQ(b.back().records.back()["typeid"], "1"); // its own start record last
    EXPECT_EQ(QKStatisStorage::cacheNum(), 0);
}

TEST_F(QKStatisUploadThreaded, SwitchOffQueuesNothingButOldRecordsStillUpload) {
    configure(srv.url(QKStatisManager::UPLOAD_PATH), {{"i_sdk_tallisor_mode", 0}});
    // Left by an earlier run.
    Json old = Json::array();
    // Each record is dumped to a string before it goes into the array, because the stored queue is
    // an array of JSON strings that queued() parses one by one.
    for (int i = 0; i < 3; ++i)
        old.push_back(Json{{"typeid", "7"}, {"updata", {"t", "u", "", "old" + std::to_string(i)}}}.dump());
    QKSDK::Tools::QKStorageManager::setStorage("QKStatis_Storage_Key", old.dump());

    startAndSettle();
    // With the switch off a post still reports true, but nothing is queued.
    EXPECT_TRUE(mgr().postStatisTypeNameData({"commonEvent", "e0", "", ""}));
    EXPECT_EQ(QKStatisStorage::cacheNum(), 0);
    auto b = accepted();
    ASSERT_EQ(b.size(), 1u);
    // Exactly the three old records: the start-up adds no start record of its own while the switch
    // is off.
    ASSERT_EQ(b[0].records.size(), 3u);
    EXPECT_EQ(b[0].records[2]["updata"][3], "old2");
}

TEST_F(QKStatisUploadThreaded, UploadLogMasksUserAndDeviceIds) {
    configure(srv.url(QKStatisManager::UPLOAD_PATH));
    QKChannelInfo::getTypeInfo(QKChannelInfo::Type::channel)->channelUserId = "channel-user-4711";
    kestle::LogCapture log;
    QKStatisManager::startWork();
    ASSERT_TRUE(mgr().postStatisTypeNameData({"commonEvent", "S_522", "1", "channel-user-4711", "0"}));
    ASSERT_TRUE(pumpUntil([] { return !mgr().isUploading(); }));
    ASSERT_TRUE(uploadOnce());
    ASSERT_TRUE(log.contains("postString:"));
    // Counted so that the checks in the loop cannot pass by never running. Two lines are expected,
    // one for the start-up upload and one for the event.
    size_t posts = 0;
    for (const auto& line : log.lines()) {
        if (line.text.find("postString:") == std::string::npos) continue;
        ++posts;
        EXPECT_EQ(line.text.find(U()), std::string::npos);
        EXPECT_EQ(line.text.find(QKSDK::Tools::QKTools::DeviceUniqueIdentifier()), std::string::npos);
        EXPECT_EQ(line.text.find("channel-user-4711"), std::string::npos);
        // The masked id has to be there, so leaving the id out of the log would not pass.
        EXPECT_NE(line.text.find(QKStatisManager::maskId(U())), std::string::npos);
    }
    EXPECT_EQ(posts, 2u);
    // The service itself gets the real values.
    auto b = accepted();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].records[0]["updata"][1], U());
}

} // namespace
