/*
 * Drives a loading job through two phases. loadAll starts every resource load, onResLoaded counts
 * the reports down, and the last one hands over to _processCalls, which runs the steps by index
 * with a timer between them. Both phases feed one progress scale, where a resource weighs 1 and a
 * step its own weight. The destroyed flag is checked at the entry points because user callbacks
 * may dispose the job at nearly any moment, and late reports must then do nothing.
 */
#include "framework/task/TaskManager.h"

#include <cstdio>
#include <exception>

#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/wexa/Timers.h"

namespace {

std::string twoDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Rethrows the exception being handled to learn its type, so it may be called only from inside a
// catch block.
std::string exceptionMessage() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

TaskManager::TaskManager(const std::string& name, bool log)
    : taskName(name.empty() ? "" : "(" + name + ")"), bLog(log) {}

void TaskManager::setLoadingCallback(SuccessCallback complete, ProgressCallback progress) {
    completeCallback = std::move(complete);
    progressCallback = std::move(progress);
}

void TaskManager::addResLoad(const std::string& key, ResLoad load) {
    // The count must be final before loading starts, since the phase ends when it reaches 0.
    if (key.empty() || !load || isLoading || destroyed) return;
    urls.push_back(std::move(load));
    ++leftLoadItemCount;
    if (bLog) kestle::Log::info("TaskManager" + taskName + " add:" + key);
}

void TaskManager::addCall(Step step, int weight) {
    if (destroyed) return;
    calls.push_back(CallItem{std::move(step), weight});
}

void TaskManager::addScene(const std::string& url) {
    addCall([url](SuccessCallback done) { ResLoader::preLoadSceneAsync(url, [done] { done(true); }); }, 1);
}

void TaskManager::addPrefabCall(const std::string& url) {
    addCall([url](SuccessCallback done) { ResLoader::preLoadAssets<kestle::Object>(url, [done] { done(true); }); }, 1);
}

void TaskManager::addPreDownload(const std::string& url) {
    addCall([url](SuccessCallback done) { ResLoader::preDownload(url, [done] { done(true); }); }, 5);
}

int TaskManager::totalCallWeight() const {
    int sum = 0;
    for (const auto& c : calls) sum += c.weight;
    return sum;
}

// Sums the weights of the steps before index: with weights 1, 5 and 2, index 2 gives 6.
float TaskManager::weightBefore(int index) const {
    int sum = 0;
    for (int i = 0; i < index && i < static_cast<int>(calls.size()); ++i) sum += calls[static_cast<size_t>(i)].weight;
    return static_cast<float>(sum);
}

void TaskManager::loadAll() {
    // isLoading is not cleared at the end, so a job can be started only once.
    if (isLoading || destroyed) return;
    isLoading = true;
    resStartTime = kestle::Time::realtimeSinceStartup();
    if (urls.empty()) {
        onResPhaseEnd(true);
        return;
    }
    // Each load's callback holds this pointer, which keeps the job alive until the loads have
    // reported.
    auto self = shared_from_this();
    // Copy: a load that reports back at once may complete and dispose the job.
    std::vector<ResLoad> loads = urls;
    for (auto& load : loads) {
        auto reported = std::make_shared<bool>(false);
        load([self, reported] {
            if (*reported) return; // each load counts once
            *reported = true;
            self->onResLoaded();
        });
        // A callback run during the load may have disposed the job; the remaining loads are then
        // not started.
        if (destroyed) return;
    }
}

void TaskManager::onResLoaded() {
    if (destroyed) return;
    --leftLoadItemCount;
    // With 3 resources and steps weighing 1 and 5 the total is 9, so two finished loads report
    // 2/9.
    float total = static_cast<float>(totalCallWeight() + resCount());
    onProgress(static_cast<float>(resCount() - leftLoadItemCount) / total);
    if (leftLoadItemCount == 0) onResPhaseEnd(true);
}

void TaskManager::onResPhaseEnd(bool success) {
    if (destroyed) return;
    if (bLog) {
        float spent = kestle::Time::realtimeSinceStartup() - resStartTime;
        kestle::Log::info("TaskManager" + taskName + " 资源加载结束:" + (success ? "true" : "false") + "，耗时：" +
                          twoDecimals(spent));
        kestle::Log::info("TaskManager" + taskName + "开始执行call!");
    }
    if (success) {
        callStartTime = kestle::Time::realtimeSinceStartup();
        _processCalls(0);
    } else {
        onComplete(false);
    }
}

void TaskManager::_processCalls(int index) {
    if (destroyed) return;
    curCallIndex = index;
    // Past the last step, or with no steps at all, progress is closed at 1 and the job succeeds.
    if (index >= static_cast<int>(calls.size())) {
        onProgress(1.0f);
        onComplete(true);
        return;
    }
    float total = static_cast<float>(totalCallWeight() + resCount());
    onProgress((weightBefore(index) + static_cast<float>(resCount())) / total);

    auto self = shared_from_this();
    auto resolved = std::make_shared<bool>(false);
    SuccessCallback done = [self, index, resolved](bool) {
        // Also ignores a step that resolves after its job has ended, for example one that threw
        // after keeping the callback.
        if (*resolved || self->destroyed) return; // a step resolves once
        *resolved = true;
        // Going through the timer also means that steps resolving at once do not nest ever deeper
        // on the stack.
        wexa::Timers::inst().add(CALL_INTERVAL, 1, [self, index] { self->_processCalls(index + 1); });
    };
    Step step = calls[static_cast<size_t>(index)].fuc; // the step may dispose the job
    try {
        // addCall accepts an empty step; it is turned into an error here, so the job ends with
        // false instead of waiting forever.
        if (!step) throw std::runtime_error("empty step");
        step(done);
    } catch (...) {
        kestle::Log::error("TaskManager" + taskName + "._processCalls index:" + std::to_string(index) +
                           " err:" + exceptionMessage());
        onComplete(false);
    }
}

void TaskManager::setCallProgress(float percent) {
    if (destroyed) return;
    // No step has begun while the index is still -1, so a sub-job's progress is dropped then.
    if (curCallIndex < 0 || curCallIndex >= static_cast<int>(calls.size())) return;
    float total = static_cast<float>(totalCallWeight() + resCount());
    float w = static_cast<float>(calls[static_cast<size_t>(curCallIndex)].weight);
    // With 3 resources and steps weighing 1 and 5, half of the second step gives (1 + 2.5 + 3) /
    // 9, about 0.72.
    onProgress((weightBefore(curCallIndex) + w * percent + static_cast<float>(resCount())) / total);
}

void TaskManager::onProgress(float percent) {
    if (progressCallback) progressCallback(percent);
    // The parent maps this onto the weight of its current step and passes it on to its own parent,
    // so nested jobs add up.
    if (auto p = parent.lock()) p->setCallProgress(percent);
    if (bLog) kestle::Log::info("TaskManager" + taskName + " 加载进度: [" + twoDecimals(percent) + "]");
}

void TaskManager::onComplete(bool finish) {
    if (destroyed) return;
    isLoaded = true;
    // Keeps the job valid up to dispose() even if the callback drops the last outside pointer.
    auto keepAlive = shared_from_this();
    // Copied because the callback may call dispose(), which clears the member.
    SuccessCallback cb = completeCallback;
    try {
        if (cb) cb(finish);
    } catch (...) {
        kestle::Log::error("TaskManager" + taskName + ".onComplete[" + (finish ? "true" : "false") +
                           "], err:" + exceptionMessage());
    }
    dispose();
}

void TaskManager::setParent(const std::shared_ptr<TaskManager>& loader) {
    if (!parent.expired()) kestle::Log::warning("TaskManager" + taskName + ".setParent: parent already exists.");
    // Held weakly, so a sub-job does not prolong its parent's life.
    parent = loader;
}

void TaskManager::dispose() {
    destroyed = true;
    urls.clear();
    calls.clear();
    progressCallback = nullptr;
    completeCallback = nullptr;
}
