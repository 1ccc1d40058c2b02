#pragma once
// CServerFileDlg: "서버용 파일 만들기", which turns a movie made by the suite
// into a web movie. The source (field 1061, button 1062) and the output
// (field 1063, button 1064) are chosen with file dialogs that start in the
// AVI folder; OK converts on a worker thread while a timer grows the blue
// progress bar under the fields. Cancel during a conversion stops and joins
// it (no output is left). Success closes the dialog; a failure shows its
// Korean reason and the dialog stays.
#include <QDialog>
#include <QTimer>
#include <atomic>
#include <string>
#include <thread>

#include "drovitong/export/qmv_converter.h"

class QLineEdit;
class QPushButton;

class CServerFileDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "서버용 파일 만들기";
  static constexpr const char* kSourceFilter = "AVI 파일 (*.avi)|*.avi|모든파일 (*.*)|*.*|";
  static constexpr const char* kOutputFilter = "QMV 파일 (*.qmv)|*.qmv|모든파일 (*.*)|*.*|";
  // The progress bar: (14, 293) to (14 + 396 × done, 303).
  static constexpr int kBarLeft = 14;
  static constexpr int kBarTop = 293;
  static constexpr int kBarWidth = 396;
  static constexpr int kBarBottom = 303;

  explicit CServerFileDlg(std::string aviFolder, QWidget* parent = nullptr);
  ~CServerFileDlg() override;

  QLineEdit* SourceField() const { return m_source; }
  QLineEdit* OutputField() const { return m_output; }
  bool IsConverting() const { return m_thread.joinable(); }
  // The bar's right edge now.
  int BarRight() const;

  // The bar's length for i of count sound chunks written.
  static int BarLength(std::uint32_t done, std::uint32_t count);

  void accept() override;
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChooseSource();
  void ChooseOutput();
  void Poll();
  void StopConversion();

  std::string m_aviFolder;
  QLineEdit* m_source = nullptr;
  QLineEdit* m_output = nullptr;
  QPushButton* m_ok = nullptr;
  QTimer m_timer;
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_finished{false};
  EQmvConversion m_result = EQmvConversion::kDone;  // written by the worker before m_finished
  QmvConversionProgress m_progress;
};
