#pragma once
// "음성동기": the sound sync value, a fraction of a second in [0, 1).
// "음성을 늦게" adds 0.001, "빠르게" takes 0.001 away; a typed number is held
// to the range, a text that is no number keeps the value before it. The
// value is shown with 15 significant digits, so sums show no binary noise.
#include <QDialog>

class QLineEdit;

// The sync value's range and the arithmetic of the dialog, apart from it.
inline constexpr double kSoundSyncStep = 0.001;
inline constexpr double kSoundSyncMax = 1.0 - kSoundSyncStep;
double ClampSoundSync(double value);
// The value text stands for, held to the range; previous when it is no number.
double ParseSoundSync(const QString& text, double previous);
QString FormatSoundSync(double value);

class CSoundSyncDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "음성동기";

  // Edit "edit1075"; buttons "button1076" (later) and "button1077" (earlier).
  explicit CSoundSyncDlg(double value, QWidget* parent = nullptr);
  // The value of the edit as it stands.
  double Value() const;

 private:
  void Step(double delta);

  QLineEdit* m_edit;
  double m_value;
};

bool AskSoundSync(double& value, QWidget* parent);
