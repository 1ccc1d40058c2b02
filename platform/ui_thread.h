#pragma once
// Running work on the UI thread. Workers never touch windows: they hand a
// function to the UI thread, which runs it from its event loop.
#include <functional>

// Queues fn to run on the thread of the Qt application object. Functions
// posted from one thread run in the order they were posted. Returns false when
// there is no application object (the function is then dropped).
bool PostToUiThread(std::function<void()> fn);

// Runs fn on the UI thread and waits for it; runs it at once when called on the
// UI thread. Returns false when there is no application object.
bool RunOnUiThreadAndWait(const std::function<void()>& fn);

// True on the thread of the Qt application object.
bool IsUiThread();
