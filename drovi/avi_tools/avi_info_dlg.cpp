/*
 * Shows a report on one AVI file and offers two actions on it: patching the frame duration written
 * in the file, or rebuilding a damaged file into a new one. The first show starts the inspection
 * on a std::jthread, which posts its status texts and its end back to the UI thread, where
 * ShowInspection fills the report and enables or hides the controls. A repair runs in a
 * CAviRepairJob that a 50 ms timer polls to drive a progress dialog until EndRepair removes both.
 * The handlers check m_inspected and IsRepairing before touching the shared inspector.
 */
#include "drovi/avi_tools/avi_info_dlg.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "drovi/avi_tools/avi_info_report.h"
#include "drovi/avi_tools/avi_repair_job.h"
#include "drovi/avi_tools/frame_duration_fix.h"
#include "media/avi_examiner.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/queued_hand_over.h"
#include "widgets/korean_ui_font.h"

namespace {

// The report ends each line in "\r\n"; the carriage returns are stripped so the text box shows
// plain line breaks.
QString FromReport(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.remove(QLatin1Char('\r'));
  return shown;
}

// Buttons are not auto-default, so Enter presses only the button made default (OK) and never a
// Modify, Compute or Repair button that has focus.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CAviInfoDlg::CAviInfoDlg(std::string path, QWidget* parent)
    : QDialog(parent), m_path(std::move(path)), m_inspector(std::make_unique<CAviInspector>()) {
  setWindowTitle(QString::fromUtf8(kAviInfoTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);

  m_report = new QPlainTextEdit(this);
  m_report->setObjectName(QStringLiteral("report1161"));
  m_report->setReadOnly(true);
  m_report->setMinimumSize(380, 170);
  layout->addWidget(m_report);

  auto* durationRow = new QHBoxLayout;
  m_durationLabel = new QLabel(QStringLiteral("dwMicroSecPerFrame"), this);
  m_duration = new QSpinBox(this);
  m_duration->setObjectName(QStringLiteral("duration1166"));
  // The field accepts only 1 to 100000000; ShowInspection clamps the file's value into this range.
  m_duration->setRange(static_cast<int>(kMinFrameDuration), static_cast<int>(kMaxFrameDuration));
  m_duration->setValue(static_cast<int>(kMinFrameDuration));
  m_modify = Button("수정", "modify1168", this);
  durationRow->addWidget(m_durationLabel);
  durationRow->addWidget(m_duration, 1);
  durationRow->addWidget(m_modify);
  layout->addLayout(durationRow);

  m_helpBox = new QGroupBox(QString::fromUtf8("꼭 읽어 보세요"), this);
  auto* helpLayout = new QVBoxLayout(m_helpBox);
  m_help = new QPlainTextEdit(QString::fromUtf8(kFrameDurationHelp), m_helpBox);
  m_help->setObjectName(QStringLiteral("help1170"));
  m_help->setReadOnly(true);
  m_help->setMinimumHeight(120);
  helpLayout->addWidget(m_help);
  layout->addWidget(m_helpBox);

  auto* driftRow = new QHBoxLayout;
  m_driftLabel = new QLabel(QString::fromUtf8("동기차"), this);
  m_seconds = new QDoubleSpinBox(this);
  m_seconds->setObjectName(QStringLiteral("seconds1171"));
  m_seconds->setRange(-100000.0, 100000.0);
  m_seconds->setDecimals(3);
  m_seconds->setSingleStep(0.1);
  m_secondsLabel = new QLabel(QString::fromUtf8("초"), this);
  m_compute = Button("계산", "compute1172", this);
  driftRow->addWidget(m_driftLabel);
  driftRow->addWidget(m_seconds, 1);
  driftRow->addWidget(m_secondsLabel);
  driftRow->addWidget(m_compute);
  layout->addLayout(driftRow);

  auto* buttonRow = new QHBoxLayout;
  m_repairButton = Button("복구", "repair1176", this);
  m_repairButton->hide();
  m_ok = Button("확인", "ok", this);
  m_ok->setDefault(true);
  buttonRow->addWidget(m_repairButton);
  buttonRow->addStretch();
  buttonRow->addWidget(m_ok);
  layout->addLayout(buttonRow);

  for (QWidget* control : {static_cast<QWidget*>(m_modify), static_cast<QWidget*>(m_compute),
                           static_cast<QWidget*>(m_repairButton), static_cast<QWidget*>(m_duration),
                           static_cast<QWidget*>(m_seconds)}) {
    control->setEnabled(false);  // until the inspection has reported
  }
  connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
  connect(m_compute, &QPushButton::clicked, this, [this] { OnCompute(); });
  connect(m_repairButton, &QPushButton::clicked, this, [this] { OnRepair(); });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  // Status texts come from the inspection's thread and stand in the report
  // until the report replaces them; a repair shows its progress in its own
  // dialog and leaves the report as it is.
  m_inspector->SetStatusCallback([this](const std::string& text) {
    QMetaObject::invokeMethod(
        this,
        [this, text, handOver = CQueuedHandOver()] {
          handOver.Arrived();
          if (!m_inspected) m_report->setPlainText(QString::fromStdString(text));
        },
        Qt::QueuedConnection);
  });
}

// The repair goes first because its worker uses the inspector; then the inspection thread is
// joined, so no worker outlives the inspector or the widgets.
CAviInfoDlg::~CAviInfoDlg() {
  m_repair.reset();  // cancels and joins
  if (m_inspection.joinable()) m_inspection.join();
}

bool CAviInfoDlg::IsRepairing() const { return m_repair != nullptr; }

QString CAviInfoDlg::ReportText() const { return m_report->toPlainText(); }

QString CAviInfoDlg::HelpText() const { return m_help->toPlainText(); }

void CAviInfoDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The flag keeps a second show from starting another inspection.
  if (!m_inspectionStarted) {
    m_inspectionStarted = true;
    // The zero-delay timer starts the worker from the event loop after showEvent has returned, so
    // the dialog is on screen before the inspection begins.
    QTimer::singleShot(0, this, [this] { StartInspection(); });
  }
}

void CAviInfoDlg::StartInspection() {
  // The worker calls only the inspector, then posts the result back as a queued call that runs on
  // the UI thread with this as its context.
  m_inspection = std::jthread([this] {
    const int result = m_inspector->Inspect(m_path);
    QMetaObject::invokeMethod(
        this,
        [this, result, handOver = CQueuedHandOver()] {
          handOver.Arrived();
          ShowInspection(result);
        },
        Qt::QueuedConnection);
  });
}

void CAviInfoDlg::ShowInspection(int) {
  // The worker has already posted its last call, so this join only waits for it to leave the
  // lambda. m_inspected is set before the report is written so that queued status texts no longer
  // replace it.
  if (m_inspection.joinable()) m_inspection.join();
  m_inspected = true;
  m_report->setPlainText(FromReport(AviInfoReport(*m_inspector)));
  if (!m_inspector->IsAvi() || !m_inspector->HasVideoHeader()) {
    // Nothing to retime: the patch must not write into such a file.
    HideFrameDurationControls();
  } else {
    m_videoCount = m_inspector->GetVideoCount();
    m_fileDuration = m_inspector->GetMicroSecPerFrame();
    // m_fileDuration keeps the raw value for OnCompute; only the field is clamped, so a file value
    // of 0 shows as 1.
    const std::int64_t shown = std::clamp<std::int64_t>(m_fileDuration, kMinFrameDuration, kMaxFrameDuration);
    m_duration->setValue(static_cast<int>(shown));
  }
  // A damaged AVI file gets only the repair: the early return leaves the frame-duration controls
  // disabled and hidden.
  if (m_inspector->IsAvi() && m_inspector->IsDamaged()) {
    HideFrameDurationControls();
    m_repairButton->show();
    m_repairButton->setEnabled(true);
    m_help->setPlainText(QString::fromUtf8(kRepairHelp));
    return;
  }
  for (QWidget* control : {static_cast<QWidget*>(m_modify), static_cast<QWidget*>(m_compute),
                           static_cast<QWidget*>(m_duration), static_cast<QWidget*>(m_seconds)}) {
    control->setEnabled(true);
  }
}

void CAviInfoDlg::HideFrameDurationControls() {
  for (QWidget* control : {static_cast<QWidget*>(m_durationLabel), static_cast<QWidget*>(m_driftLabel),
                           static_cast<QWidget*>(m_secondsLabel), static_cast<QWidget*>(m_duration),
                           static_cast<QWidget*>(m_seconds), static_cast<QWidget*>(m_compute),
                           static_cast<QWidget*>(m_modify)}) {
    control->hide();
  }
}

void CAviInfoDlg::OnCompute() {
  // The base is the field's current value, not the file's, so pressing Compute twice adds the
  // drift twice. Example: field 40000, file 40000 µs, 4500 frames, drift 3.0 s gives 40000 + 666 =
  // 40666.
  if (!m_inspected) return;
  const std::optional<FrameDurationFix> fix =
      ComputeFrameDuration(m_duration->value(), m_fileDuration, m_videoCount, m_seconds->value());
  // A result above the field's maximum, or no result at all, leaves the field as it was.
  if (fix && fix->microSecPerFrame <= kMaxFrameDuration) m_duration->setValue(static_cast<int>(fix->microSecPerFrame));
}

void CAviInfoDlg::OnModify() {
  // Refused during a repair, which has the inspector to itself. For 40666 the written rate is
  // 24590.
  if (!m_inspected || IsRepairing()) return;
  const std::int64_t value = m_duration->value();
  if (!m_inspector->PatchFrameDuration(static_cast<std::uint32_t>(value),
                                       static_cast<std::uint32_t>(RateForFrameDuration(value)))) {
    ShowMessageBox(m_inspector->ErrorText(), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CAviInfoDlg::OnRepair() {
  // The save dialog opens in the source's folder; the job itself refuses an output that is the
  // source file.
  if (!m_inspected || IsRepairing()) return;
  FileDialogRequest request;
  request.save = true;
  request.filter = kAviFileFilter;
  request.defaultExtension = "AVI";
  request.fileName = "*.avi";
  request.folder = paths::FolderOf(m_path);
  const std::optional<std::string> output = ShowFileDialog(request);
  if (!output) return;
  // m_repair is set before Start, so IsRepairing holds while the worker runs; a refused Start
  // resets it.
  m_repair = std::make_unique<CAviRepairJob>(*m_inspector, *output);
  if (!m_repair->Start()) {
    ShowMessageBox(m_repair->ErrorText(), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    m_repair.reset();
    return;
  }
  m_repairButton->setEnabled(false);
  // The maximum is at least 1, because a range of 0 to 0 would turn the progress bar into a busy
  // indicator.
  m_progress = new QProgressDialog(QString::fromStdString(m_repair->ProgressText()), QString::fromUtf8("취소"), 0,
                                   std::max(1, m_repair->ChunksInspected()), this);
  m_progress->setObjectName(QStringLiteral("repairProgress"));
  m_progress->setWindowTitle(QString::fromUtf8(kAviInfoTitle));
  m_progress->setWindowModality(Qt::WindowModal);
  m_progress->setMinimumDuration(0);
  // With auto close and auto reset off, reaching the maximum neither hides nor resets the dialog;
  // only EndRepair closes it.
  m_progress->setAutoClose(false);
  m_progress->setAutoReset(false);
  connect(m_progress, &QProgressDialog::canceled, this, [this] {
    if (m_repair) m_repair->Cancel();
  });
  m_progress->show();
  m_repairTimer = new QTimer(this);
  connect(m_repairTimer, &QTimer::timeout, this, [this] { PollRepair(); });
  m_repairTimer->start(50);
}

void CAviInfoDlg::PollRepair() {
  if (!m_repair) return;
  // The value is capped at the maximum, the inspected count, in case more chunks are copied than
  // were counted.
  m_progress->setValue(static_cast<int>(std::min<std::uint32_t>(m_repair->ChunksCopied(), m_progress->maximum())));
  m_progress->setLabelText(QString::fromStdString(m_repair->ProgressText()));
  if (m_repair->IsFinished()) EndRepair();
}

void CAviInfoDlg::EndRepair() {
  // deleteLater is used because EndRepair can run inside this timer's own timeout slot.
  m_repairTimer->stop();
  m_repairTimer->deleteLater();
  m_repairTimer = nullptr;
  m_repair->Wait();
  // State and error text are read before the job is destroyed; a cancelled job shows no message.
  const CAviRepairJob::EState state = m_repair->State();
  const std::string error = m_repair->ErrorText();
  m_repair.reset();
  m_progress->close();
  m_progress->deleteLater();
  m_progress = nullptr;
  m_repairButton->setEnabled(true);
  if (state == CAviRepairJob::EState::kDone) {
    ShowMessageBox(kRepairedText);
  } else if (state == CAviRepairJob::EState::kFailed) {
    ShowMessageBox(error, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CAviInfoDlg::reject() {
  // Closing during a repair cancels it; the thread is joined before the
  // dialog goes.
  if (m_repair) {
    m_repair->Cancel();
    m_repair->Wait();
    EndRepair();
  }
  QDialog::reject();
}
