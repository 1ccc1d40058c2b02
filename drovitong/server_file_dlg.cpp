/*
 * Runs an AVI-to-QMV conversion on a worker thread behind a fixed-size dialog. accept() starts
 * ConvertToQmv with copies of the two field texts. The worker shares the cancel and finished
 * flags, the progress counters and m_result with the UI thread. A 50 ms timer drives Poll, which
 * repaints the bar from the counters. Once the worker reports it has finished, Poll joins it and
 * either closes the dialog or shows the failure. reject and the destructor cancel the worker and
 * join it.
 */
#include "drovitong/server_file_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace {
constexpr int kPollMs = 50;

QPushButton* AddButton(QWidget* parent, int id, const char* text, QRect place) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  // The object name is the numeric id, so each button can be found by its id.
  button->setObjectName(QString::number(id));
  button->setGeometry(place);
  return button;
}
}  // namespace

CServerFileDlg::CServerFileDlg(std::string aviFolder, QWidget* parent)
    : QDialog(parent), m_aviFolder(std::move(aviFolder)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFixedSize(424, 320);
  auto* note = new QLabel(QString::fromUtf8("Orvanta로 만든 AVI 파일을 웹에서 내려받으며 바로 재생할 수 있는 QMV 파일로 "
                                            "바꿉니다.\nQMV 파일은 다시 AVI 파일로 바꿀 수 없으니 원본 AVI 파일은 "
                                            "지우지 마세요."),
                          this);
  note->setGeometry(14, 10, 396, 60);
  note->setWordWrap(true);
  (new QLabel(QString::fromUtf8("원본 AVI 파일"), this))->setGeometry(14, 90, 300, 20);
  m_source = new QLineEdit(this);
  m_source->setObjectName("1061");
  m_source->setGeometry(14, 112, 320, 24);
  connect(AddButton(this, 1062, "파일", QRect(340, 112, 70, 24)), &QPushButton::clicked, this,
          &CServerFileDlg::ChooseSource);
  (new QLabel(QString::fromUtf8("만들 QMV 파일"), this))->setGeometry(14, 150, 300, 20);
  m_output = new QLineEdit(this);
  m_output->setObjectName("1063");
  m_output->setGeometry(14, 172, 320, 24);
  connect(AddButton(this, 1064, "파일", QRect(340, 172, 70, 24)), &QPushButton::clicked, this,
          &CServerFileDlg::ChooseOutput);
  m_ok = AddButton(this, IDOK, "확인", QRect(250, 250, 75, 26));
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, &CServerFileDlg::accept);
  connect(AddButton(this, IDCANCEL, "취소", QRect(335, 250, 75, 26)), &QPushButton::clicked, this,
          &CServerFileDlg::reject);
  m_timer.setInterval(kPollMs);
  connect(&m_timer, &QTimer::timeout, this, &CServerFileDlg::Poll);
}

// Joining here keeps a still-joinable std::thread from being destroyed, which would terminate the
// program.
CServerFileDlg::~CServerFileDlg() { StopConversion(); }

int CServerFileDlg::BarLength(std::uint32_t done, std::uint32_t count) {
  if (count == 0) return 0;
  // Example: 3 of 12 chunks gives 0.25 × 396 = 99 pixels; no chunks yet gives 0.
  return static_cast<int>(static_cast<double>(done) / count * kBarWidth);
}

int CServerFileDlg::BarRight() const {
  return kBarLeft + BarLength(m_progress.soundWritten.load(), m_progress.soundChunks.load());
}

void CServerFileDlg::ChooseSource() {
  FileDialogRequest request{false, kSourceFilter, "AVI 파일", "*.avi", m_aviFolder, true};
  // Cancelling the file dialog leaves the field as it was.
  if (auto path = ShowFileDialog(request)) m_source->setText(QString::fromStdString(*path));
}

void CServerFileDlg::ChooseOutput() {
  FileDialogRequest request{true, kOutputFilter, "QMV 파일", "*.qmv", m_aviFolder, true};
  if (auto path = ShowFileDialog(request)) m_output->setText(QString::fromStdString(*path));
}

void CServerFileDlg::accept() {
  // A second OK while the worker runs is ignored.
  if (IsConverting()) return;
  m_cancel = false;
  m_finished = false;
  // Flags and counters are reset before the thread starts, so Poll never sees the previous run's
  // finish.
  m_progress.soundWritten = 0;
  m_progress.soundChunks = 0;
  m_ok->setEnabled(false);
  // The field texts are copied into the lambda on the UI thread, so the worker never touches
  // widgets.
  m_thread = std::thread([this, source = m_source->text().toStdString(), output = m_output->text().toStdString()] {
    m_result = ConvertToQmv(source, output, m_cancel, m_progress);
    m_finished = true;
  });
  m_timer.start();
  update();
}

void CServerFileDlg::reject() {
  // StopConversion blocks the UI until the worker returns.
  StopConversion();
  QDialog::reject();
}

void CServerFileDlg::StopConversion() {
  m_cancel = true;
  if (m_thread.joinable()) m_thread.join();
  m_timer.stop();
  m_ok->setEnabled(true);
}

void CServerFileDlg::Poll() {
  update();
  // Until the worker finishes, each tick only repaints the bar.
  if (!m_finished.load()) return;
  // The worker has already set m_finished as its last step, so this join returns promptly.
  m_thread.join();
  m_timer.stop();
  m_ok->setEnabled(true);
  if (m_result == EQmvConversion::kDone) {
    // The base accept closes the dialog; the overridden accept would start another conversion
    // instead.
    QDialog::accept();
    return;
  }
  // A cancelled run ends silently, and the dialog stays open.
  if (m_result != EQmvConversion::kCancelled) ShowMessageBox(QmvConversionMessage(m_result));
}

void CServerFileDlg::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(kBarLeft, kBarTop), QPoint(kBarLeft + kBarWidth - 1, kBarBottom - 1)));
  const int right = BarRight();
  // The outline is always drawn; the fill appears only once at least one pixel is due.
  if (right > kBarLeft) painter.fillRect(QRect(QPoint(kBarLeft, kBarTop), QPoint(right - 1, kBarBottom - 1)), Qt::blue);
}
