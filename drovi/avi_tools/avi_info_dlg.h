#pragma once
// The dialog "AVI 파일": a report on one AVI file, the correction of its
// frame duration when picture and sound drift apart, and the repair of a
// damaged recording into a new file. The inspection runs on a worker when the
// dialog shows, the repair on a worker behind a progress dialog with a
// cancel; closing the dialog waits for the one and cancels the other.
#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class CAviInspector;
class CAviRepairJob;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QSpinBox;
class QTimer;

inline constexpr const char* kAviInfoTitle = "AVI 파일";
inline constexpr const char* kAviFileFilter = "AVI Files (*.avi)|*.avi|";
inline constexpr const char* kRepairedText = "복구하였습니다.";

class CAviInfoDlg : public QDialog {
 public:
  // Object names: "report1161", "duration1166", "modify1168", "help1170",
  // "seconds1171", "compute1172", "repair1176", "ok"; the progress dialog
  // "repairProgress".
  explicit CAviInfoDlg(std::string path, QWidget* parent = nullptr);
  ~CAviInfoDlg() override;

  // The inspector, for tests that give it another byte source; used by one
  // thread at a time (the inspection, the UI or the repair).
  CAviInspector& Inspector() { return *m_inspector; }
  bool IsInspected() const { return m_inspected; }
  bool IsRepairing() const;
  // The running repair (nothing when none runs).
  const CAviRepairJob* RepairJob() const { return m_repair.get(); }
  QString ReportText() const;
  QString HelpText() const;

  void OnCompute();
  void OnModify();
  void OnRepair();

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StartInspection();
  void ShowInspection(int result);
  void HideFrameDurationControls();
  void PollRepair();
  void EndRepair();

  std::string m_path;
  std::unique_ptr<CAviInspector> m_inspector;
  bool m_inspectionStarted = false;
  bool m_inspected = false;
  int m_videoCount = 0;
  std::uint32_t m_fileDuration = 0;
  std::jthread m_inspection;

  std::unique_ptr<CAviRepairJob> m_repair;
  QProgressDialog* m_progress = nullptr;
  QTimer* m_repairTimer = nullptr;

  QPlainTextEdit* m_report;
  QLabel* m_durationLabel;
  QSpinBox* m_duration;
  QPushButton* m_modify;
  QGroupBox* m_helpBox;
  QPlainTextEdit* m_help;
  QLabel* m_driftLabel;
  QDoubleSpinBox* m_seconds;
  QLabel* m_secondsLabel;
  QPushButton* m_compute;
  QPushButton* m_repairButton;
  QPushButton* m_ok;
};
