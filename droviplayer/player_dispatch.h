#pragma once
// The control's script interface: the ten methods by name and DISPID, with
// the argument checks a script call goes through before it reaches the
// control.
#include <string_view>
#include <vector>

#include "droviplayer/player_interfaces.h"

// What the control does for each dispatch method.
class IDroviPlayerMethods {
 public:
  virtual ~IDroviPlayerMethods() = default;
  virtual long GetTakeTotal() = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void SetPos(long pos) = 0;
  virtual long GetTotalTime() = 0;
  virtual long GetCurrentPos() = 0;
  virtual void FullScreen() = 0;
  virtual void ShowSubNail() = 0;
  virtual void SoundOff() = 0;
  virtual void SoundOn() = 0;
};

// Maps names to DISPIDs 1-10 and calls on the methods. A long argument
// accepts a long, or a string that is a whole decimal number within 32 bits
// (blanks around it allowed), as a script engine's conversion would; any
// other string, and an empty argument, is a type mismatch.
class CPlayerDispatch final : public IDispatchTarget {
 public:
  explicit CPlayerDispatch(IDroviPlayerMethods& methods) : m_methods(methods) {}

  HResult GetIDsOfNames(std::string_view name, long* dispid) const override;
  HResult Invoke(long dispid, const std::vector<DispVariant>& args,
                 DispVariant* result) override;

 private:
  IDroviPlayerMethods& m_methods;
};

// The conversion of a long argument described above; false on a mismatch.
bool DispArgumentToLong(const DispVariant& arg, long* value);
