// The configuration document loader (see CfgLoader.h).
#include "framework/config/CfgLoader.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "framework/event/BASE_MSG.h"
#include "framework/event/QKEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "platform/kestle/Log.h"

namespace {

// Loads the configuration text once and shares the result among callers that arrive while it runs.
// init queues callbacks in waiting(), and the call that finds the queue empty starts the resource
// load. Its completion decodes the text, publishes the tables in db::_allDbs, sends the finish
// event and then answers the queue. reset goes back to the unloaded state.
std::string seconds(std::chrono::steady_clock::duration d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::chrono::duration<double>(d).count());
    return buf;
}

std::vector<CfgLoader::SuccessCallback>& waiting() {
    static std::vector<CfgLoader::SuccessCallback> callbacks;
    return callbacks;
}

} // namespace

void CfgLoader::init(SuccessCallback callback) {
    if (loaded) {
        if (callback) callback(true);
        return;
    }
    if (!merged_cfg) {
        kestle::Log::error("暂时未接入非合并配置表的读取方式!!!");
        return;
    }
    if (compress_cfg) {
        kestle::Log::error("cfg: the compressed document form is not supported");
        return;
    }
    // A call while the document is still loading waits for the same load.
    waiting().push_back(std::move(callback));
    // Empty callbacks are queued too, so the size tells the callers apart: 1 starts the load, 2 or
    // more join it.
    if (waiting().size() > 1) return;
    ResLoader::loadRes<res::TextAsset>(CFG_PATH, [](std::shared_ptr<res::TextAsset> asset) {
        bool ok = false;
        if (!asset) {
            kestle::Log::error(std::string("cfg document missing: ") + CFG_PATH + "; every table reads as empty");
        } else {
            auto t0 = std::chrono::steady_clock::now();
            DecodeResult r = decode(asset->text());
            kestle::Log::info("decode cfg cost time:" + seconds(std::chrono::steady_clock::now() - t0));
            db::_allDbs = r.tables;
            kestle::Log::info("init cfg cost time:" + seconds(std::chrono::steady_clock::now() - t0));
            ok = r.tables != nullptr;
        }
        // Set before the event and the callbacks run, so an init call made from either is answered
        // at once.
        loaded = true;
        QKEventDispatcher::DispatchEventImm(BASE_MSG::CFG_LOAD_FINISH);
        // Taken into a local first, so a callback that calls init or reset cannot change the
        // vector being walked.
        auto callbacks = std::move(waiting());
        waiting().clear();
        for (auto& cb : callbacks)
            if (cb) cb(ok);
    });
}

void CfgLoader::reset() {
    loaded = false;
    waiting().clear();
    db::reset();
}
