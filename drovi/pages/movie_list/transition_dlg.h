#pragma once
// "전환효과": the movie list's choice among the sixteen geometric transitions
// (ids 3 to 18, listed by name in id order). The first entry is chosen when
// the dialog opens; choosing another plays that transition once in the
// preview at (5, 5), from B to A at the preview pictures' size, every
// position of its sweep shown 5 ms apart by a UI-thread timer. A new choice
// restarts the sweep with its id; OK ("설정") and Cancel ("취소") stop a
// running sweep first. The dialog owns its pictures and the sweep, and lets
// them go on every way out: OK, Cancel, closing the window, or its parent
// going away.
#include <QDialog>
#include <QImage>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

#include "drovi/editing/transition_preview_pictures.h"

class CTransitionStepper;
class QListWidget;

inline constexpr const char* kTransitionDlgTitle = "전환효과";

class CTransitionDlg : public QDialog {
 public:
  enum : int { kTemplateId = 456, kIdList = 1131 };
  static constexpr int kEntries = 16;
  static constexpr QPoint kPreviewAt{5, 5};
  static constexpr int kSweepIntervalMs = 5;

  // Object names: list "1131", buttons "ok" and "cancel".
  explicit CTransitionDlg(CTransitionPreviewPictures pictures, QWidget* parent = nullptr);
  ~CTransitionDlg() override;

  // The chosen entry (0 to 15; its transition id is index + 3) and its name.
  int ChosenIndex() const { return m_chosenIndex; }
  const std::string& ChosenText() const { return m_chosenText; }
  QListWidget* List() const { return m_list; }

  // The sweep of the last choice: its id, the positions shown so far and
  // its length K.
  bool IsSweeping() const { return m_timer.isActive(); }
  uint32_t SweepId() const;
  int StepsShown() const { return m_stepsShown; }
  int SweepPositions() const;
  // The picture the preview shows now; null before any position was shown,
  // without pictures, and after the dialog closed.
  const QImage& ShownPicture() const { return m_shown; }
  // False once the dialog has let its pictures and sweep go.
  bool HoldsPictures() const { return !m_pictures.IsBlank() || m_stepper != nullptr; }

  // What the sweep's timer does: shows the next position, and stops after the
  // last. The timer is reachable so a test can hold a sweep and step it.
  void SweepTick();
  QTimer& SweepTimer() { return m_timer; }

  void done(int result) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnCurrentRowChanged(int row);
  void StartSweep(uint32_t id);
  void Release();

  CTransitionPreviewPictures m_pictures;
  // Reads m_pictures; made after and let go before them.
  std::unique_ptr<CTransitionStepper> m_stepper;
  QImage m_shown;
  QTimer m_timer;
  int m_stepsShown = 0;
  int m_chosenIndex = 0;
  std::string m_chosenText;
  QListWidget* m_list = nullptr;
};
