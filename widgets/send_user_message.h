#pragma once
// Sends a user message to its receiver at once, on the UI thread (the
// skinned controls notify their page this way, so the page acts before the
// control goes on).
#include <cstdint>

class QObject;

// Does nothing when the receiver is null.
void SendUserMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam = 0);
