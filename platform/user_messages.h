#pragma once
// User messages between windows and workers, numbered from one fixed base
// (WM_USER + n) so every part of the suite agrees on them. They travel
// as queued Qt events (CUserMessageEvent) to a receiver on the UI thread.
#include <cstdint>

#include <QEvent>

class QObject;

inline constexpr int WM_USER = 0x0400;

enum UserMessage : int {
  kMsgTransitionClicked = WM_USER + 5,   // transition preview -> movie list, wParam 0..2
  kMsgHoverHelp = WM_USER + 7,           // skinned control hovered, wParam control id
  kMsgSliderPressed = WM_USER + 15,      // skinned slider, wParam id, lParam position
  kMsgSeekBar = WM_USER + 17,            // seek bar -> recording page, wParam ms
  kMsgMusicFinished = WM_USER + 18,      // movie composer -> recording page
  kMsgWriterFinished = WM_USER + 19,     // movie composer -> recording page
  kMsgPanelReleased = WM_USER + 20,      // skinned panel button -> whiteboard, wParam id
  kMsgLineWidthChosen = WM_USER + 21,    // line-width popup -> whiteboard
  kMsgAudioMakerFinishing = WM_USER + 40 // audio object maker -> DroviTong view
};

// The event that carries a user message. Receivers test event->type() against
// CUserMessageEvent::Type() in QObject::event or customEvent.
class CUserMessageEvent : public QEvent {
 public:
  CUserMessageEvent(int message, std::intptr_t wParam, std::intptr_t lParam);
  static QEvent::Type Type();

  int Message() const { return m_message; }
  std::intptr_t WParam() const { return m_wParam; }
  std::intptr_t LParam() const { return m_lParam; }

 private:
  int m_message;
  std::intptr_t m_wParam;
  std::intptr_t m_lParam;
};

// Queues a user message for a receiver living on the UI thread. Safe from any
// thread; messages to one receiver arrive in the order they were posted, and a
// receiver that is destroyed first simply never sees them.
void PostUserMessage(QObject* receiver, int message, std::intptr_t wParam = 0,
                     std::intptr_t lParam = 0);
