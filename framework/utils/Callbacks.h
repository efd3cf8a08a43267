// Callback types shared by views, panels, task lists, package loads and the save record:
// completion with a success flag, and a plain continuation.
#pragma once
#include <functional>

using SuccessCallback = std::function<void(bool)>;
using EmptyCallback = std::function<void()>;
