// PreloadAllResource: the resource preload steps of the splash task list, and the
// resource recorder with its keyboard shortcuts.
//
//   PreloadAllResource::init();            // when the game starts
//   PreloadAllResource::preLoadRes(task);  // 53 steps, only the first list in a process
//
// The preload runs only when the channel's remote configuration holds "i_preload_res"
// with a true text; then the built-in list "res_log" (assets/Resources/res_log.json) is
// split into 50 slices, and each slice downloads the files it does not already find
// stored. No step ever fails the list: a missing list, an unreadable list, a missing file
// or a failed download only logs.
//
// The recorder's shortcuts (Left Ctrl, then P or W: arm the recorder, or export what it
// recorded) are compiled only into builds with developer tools (HOLE_DEBUG_TOOLS).
#pragma once
#include "startup/KESTLE2019ResRecorder.h"

#include "framework/task/TaskManager.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <memory>
#include <string>
#include <vector>

class PreloadAllResource {
public:
    static constexpr int SLICE_COUNT = 50;
    // 1 read step, 1 empty step, the slices, 1 empty step.
    static constexpr int STEP_COUNT = SLICE_COUNT + 3;

    static inline std::unique_ptr<KESTLE2019ResRecorder> recorder;
    static inline kestle::Handle<kestle::GameObject> go;
    static inline bool bPreloaded = false;
    static inline bool bOpenInput = false;
    static inline bool bCtrl = false;
    // The list read by the first step.
    static inline std::vector<ResItem> preloadList;

    static void init();
    static void preLoadRes(TaskManager& task);
    static bool isPreloadCopEnable();
    static bool safeParseBool(const std::string& text);
    static void registerKey();
    static void openRecorder();
    static void saveRecord();
    // The key watch (every frame once registerKey ran).
    static void Update();

    // Entries [start, start + count) of slice i of n entries (count 0 when empty).
    static void sliceOf(int i, int n, int& start, int& count);

    // Tests: back to before init.
    static void reset();

private:
    static void readList();
    static void runSlice(int i, SuccessCallback done);
};
