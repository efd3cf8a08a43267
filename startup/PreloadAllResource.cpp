/*
 * Has two jobs that share one persistent object: preloading the bundles named in a res_log list,
 * and driving the resource recorder from the keyboard. For preloading, preLoadRes() queues tasks
 * that read the list and then handle it slice by slice, each slice fetching only what is not
 * stored yet. For recording, a key sequence either arms the marker for a later start or exports
 * what was gathered in this one.
 */
#include "startup/PreloadAllResource.h"

#include "startup/LimitCountDownloader.h"

#include "framework/timer/Timer.h"
#include "framework/utils/Tools.h"
#include "platform/kestle/Application.h"
#include "platform/kestle/Input.h"
#include "platform/kestle/Log.h"
#include "qksdk/Reflecter/QKSdkMiddleware.h"
#include "services/channel/mgrSdk.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>

void PreloadAllResource::init() {
    // The recorder doubles as the "already initialised" mark, so a second call creates no second
    // object.
    if (recorder) return;
    auto* obj = kestle::GameObject::create("PreloadAllResource");
    kestle::dontDestroyOnLoad(obj);
    go = kestle::Handle<kestle::GameObject>(obj);
    kestle::Log::setEnabled(true);
    recorder = std::make_unique<KESTLE2019ResRecorder>();
    // The marker is read once, at start-up. openRecorder() only writes it, so recording begins
    // when init() next runs in a new process.
    if (recorder->isOpen()) {
        recorder->start();
        kestle::Log::info("已启动资源记录!");
    }
#if HOLE_DEBUG_TOOLS
    registerKey();
#endif
}

// Only an empty text, "0" and "false" in any letter case are false. Everything else is true,
// including "no" and "00".
bool PreloadAllResource::safeParseBool(const std::string& text) {
    if (text.empty() || text == "0") return false;
    std::string low = text;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return low != "false";
}

bool PreloadAllResource::isPreloadCopEnable() {
    const auto& cop = mgrSdk::COP_INFO;
    if (!cop.is_object() || !cop.contains("i_preload_res")) return false;
    const auto& v = cop["i_preload_res"];
    std::string text;
    // A string is taken without its JSON quotes, and other values are turned into text: the number
    // 0 becomes "0" and reads as off, true becomes "true" and reads as on. A null leaves the text
    // empty, which is also off.
    if (v.is_string()) text = v.get<std::string>();
    else if (!v.is_null()) text = v.dump();
    return safeParseBool(text);
}

void PreloadAllResource::sliceOf(int i, int n, int& start, int& count) {
    start = 0;
    count = 0;
    if (n <= 0) return;
    // Rounding up makes the early slices full and lets the last ones run short or empty. With 10
    // slices and 25 entries, for example, a is 3: slices 0 to 7 take 3 each, slice 8 starts at 24
    // and takes 1, and slice 9 would start at 27 and takes none. In that case start lies past the
    // end, so callers must go by count.
    const int a = static_cast<int>(std::ceil(n / static_cast<double>(SLICE_COUNT)));
    start = i * a;
    if (start >= n) return;
    count = std::min(a, n - start);
}

void PreloadAllResource::readList() {
    preloadList.clear();
    if (!isPreloadCopEnable()) {
        kestle::Log::info("---> 跳过资源预加载.");
        return;
    }
    std::string text;
    for (const char* ext : {".json", ".txt", ""}) {
        std::ifstream in(kestle::Application::assetsPath() + "/Resources/res_log" + ext, std::ios::binary);
        if (!in) continue;
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
        // The first name that opens ends the search, even if the file turns out to be empty; an
        // empty text is then treated like a missing file.
        break;
    }
    if (text.empty()) {
        kestle::Log::info("---> res_log文件不存在.");
        return;
    }
    KESTLE2019ResRecorder kinds;
    for (const auto& e : KESTLE2019ResRecorder::parseList(text)) preloadList.push_back({e.url, kinds.getResType(e.type)});
    kestle::Log::info("--->预加载" + std::to_string(preloadList.size()) + "个文件.");
}

// Calls done exactly once on each path, with true even if downloads failed, so preloading never
// stops the task chain with a failure.
void PreloadAllResource::runSlice(int i, SuccessCallback done) {
    int start = 0, count = 0;
    sliceOf(i, static_cast<int>(preloadList.size()), start, count);
    std::vector<std::string> queue;
    for (int k = start; k < start + count; ++k) {
        const std::string& url = preloadList[static_cast<size_t>(k)].url;
        try {
            auto bytes = QKSDK::Reflecter::QKSdkMiddleware::readFileByteSync(url);
            // A file already stored with content needs no request; an empty one is fetched again.
            if (bytes && !bytes->empty()) continue;
        } catch (const std::exception&) {
            // a bridge without byte files: nothing can be checked or stored
            done(true);
            return;
        }
        queue.push_back(url);
    }
    if (queue.empty() || !go) {
        done(true);
        return;
    }
    auto* d = go.get()->addComponent<LimitCountDownloader>();
    d->StartDownlod(std::move(queue), [done] { done(true); });
}

void PreloadAllResource::preLoadRes(TaskManager& task) {
    if (bPreloaded) return;
    // Set when the tasks are queued, not when they finish, so a second call adds nothing even
    // while the first is still running.
    bPreloaded = true;
    task.addCall([](SuccessCallback done) {
        readList();
        done(true);
    });
    task.addCall([](SuccessCallback done) { done(true); });
    // The slices work out their ranges from preloadList when they run, so the task that reads the
    // list has to come before them.
    for (int i = 0; i < SLICE_COUNT; ++i) task.addCall([i](SuccessCallback done) { runSlice(i, std::move(done)); });
    task.addCall([](SuccessCallback done) { done(true); });
}

void PreloadAllResource::registerKey() {
    if (bOpenInput) return;
    bOpenInput = true;
    Timer::callLoopFrame([] { Update(); });
}

void PreloadAllResource::Update() {
#if HOLE_DEBUG_TOOLS
    // The two keys are pressed one after the other, not held together: Ctrl is remembered until P
    // or W follows, and other keys in between do not cancel it.
    if (kestle::Input::getKeyDown(kestle::Key::LeftControl)) {
        bCtrl = true;
        return;
    }
    if (!bCtrl) return;
    if (kestle::Input::getKeyDown(kestle::Key::P) || kestle::Input::getKeyDown(kestle::Key::W)) {
        bCtrl = false;
        if (recorder && recorder->isOpen()) saveRecord();
        else openRecorder();
    }
#endif
}

void PreloadAllResource::openRecorder() {
    if (!recorder) return;
    recorder->open();
    kestle::Log::info("刷新浏览器后开始记录资源!");
}

void PreloadAllResource::saveRecord() {
    if (!recorder) return;
    // The marker is emptied before the list is looked at, so the next start does not record even
    // when there was nothing to export.
    recorder->close();
    recorder->stop();
    if (recorder->resList.empty()) {
        kestle::Log::info("没有记录任何资源.");
        return;
    }
    ResLog log;
    log.res_log = recorder->resList;
    log.export_date = Tools::formatFullTime(); // "yyyy-MM-dd HH:mm:ss" -> "yyyy/MM/dd HH:mm:ss"
    // Only the first ten characters, the date part, are changed; the min() keeps the range inside
    // a shorter string.
    std::replace(log.export_date.begin(), log.export_date.begin() + std::min<size_t>(10, log.export_date.size()), '-', '/');
    const std::string text = KESTLE2019ResRecorder::toJson(log).dump();
    kestle::Log::info("---> webgl_download_string");
    WebGLDownloader::StartDownload(text);
}

void PreloadAllResource::reset() {
    recorder.reset();
    go = {};
    bPreloaded = false;
    bOpenInput = false;
    bCtrl = false;
    preloadList.clear();
}
