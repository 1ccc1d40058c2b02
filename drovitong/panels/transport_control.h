#pragma once
// The rules of the transport panel, apart from its widget: which buttons act
// when, and where they move the preview. The panel holds an item while the
// view has one to preview; Play shows the preview and runs it, Pause halts a
// running preview, Stop hides it and goes back to the start, Next and
// Previous step through a held item whether it runs or not.
#include <cstdint>
#include <functional>

#include "drovitong/panels/transport_math.h"

// What the transport drives: the preview window or a stand-in.
class IPreviewTarget {
 public:
  virtual ~IPreviewTarget() = default;
  virtual EPreviewKind Kind() const = 0;
  virtual std::int64_t Position() const = 0;
  virtual std::int64_t Length() const = 0;
  virtual bool IsRunning() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void Seek(std::int64_t position) = 0;
};

class CTransportControl {
 public:
  // viewBusy tells whether the view is exporting or otherwise busy;
  // showPreview(true) puts the preview over the stage, (false) the stage back.
  CTransportControl(std::function<bool()> viewBusy, std::function<void(bool)> showPreview);

  // The item to preview, or nullptr when the view holds none.
  void SetTarget(IPreviewTarget* target);
  // Where the item comes from when it follows the view's selection: asked
  // before each button or track click acts while the preview is not shown
  // (a shown preview keeps its item until Stop).
  void SetTargetSource(std::function<IPreviewTarget*()> source) { m_targetSource = std::move(source); }
  bool Shown() const { return m_shown; }
  // The panel's busy state for the view's enable function.
  bool Busy() const { return m_shown; }

  // Each returns whether it acted.
  bool Play();
  bool Pause();
  bool Stop();
  bool Next();
  bool Previous();
  bool ClickTrack(int x, int trackWidth);

  int MarkerX(int trackWidth) const;

 private:
  bool SeekTo(std::int64_t position);
  void FollowSource();

  std::function<bool()> m_viewBusy;
  std::function<void(bool)> m_showPreview;
  std::function<IPreviewTarget*()> m_targetSource;
  IPreviewTarget* m_target = nullptr;
  bool m_shown = false;
};
