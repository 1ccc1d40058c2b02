/*
 * Asks whether to convert a foreign movie and drives the hand-over while it runs. The constructor
 * opens the hand-over, the convert button starts it, and a kPollMs timer calls Poll. Poll ticks
 * the hand-over until it reports done, which accepts, or any other state, which shows a message
 * and rejects. While the conversion waits, OK and convert are disabled, accept is ignored, and
 * reject first asks whether to cancel.
 */
#include "drovitong/dialogs/convert_movie_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "drovitong/dialogs/dialog_fields.h"
#include "platform/message_box.h"
#include "widgets/korean_ui_font.h"

namespace {

QPushButton* MakeNamedButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // With auto-default off, a focused button does not become the dialog's default for Enter.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CConvertMovieDlg::CConvertMovieDlg(const std::string& sourcePath, HandOverSetup setup, QWidget* parent)
    : QDialog(parent), m_handOver(sourcePath, std::move(setup)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setFont(KoreanUiFont());
  auto* layout = new QVBoxLayout(this);
  auto* explanation = new QLabel(
      QStringLiteral("이 동영상은 Orvanta에서 만든 파일이 아닙니다.\n"
                     "Orvanta 통은 Orvanta가 만든 동영상만 사용할 수 있습니다.\n"
                     "Orvanta가 이 파일을 변환합니다. 변환에는 동영상의 길이만큼 시간이 걸립니다.\n"
                     "지금 변환하시겠습니까?"),
      this);
  explanation->setObjectName(QStringLiteral("explanation"));
  auto* source = new QLabel(QString::fromStdString(sourcePath), this);
  source->setObjectName(QStringLiteral("sourcePath"));
  source->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(explanation);
  layout->addWidget(source);
  m_convert = MakeButtonField(this, 1059, QStringLiteral("변환함"));
  m_ok = MakeNamedButton(this, "ok", "종료");
  m_cancel = MakeNamedButton(this, "cancel", "취소");
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(m_convert);
  row->addWidget(m_ok);
  row->addWidget(m_cancel);
  layout->addLayout(row);
  connect(m_convert, &QPushButton::clicked, this, [this] { StartConversion(); });
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  m_timer.setInterval(kPollMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
  m_handOver.Open();
}

CConvertMovieDlg::~CConvertMovieDlg() { m_timer.stop(); }

void CConvertMovieDlg::StartConversion() {
  // A second click while a conversion runs is ignored.
  if (Waiting()) return;
  // A failed start shows the hand-over's message and leaves the buttons enabled, so the user can
  // retry or close.
  if (!m_handOver.Start()) {
    ShowMessageBox(m_handOver.Message(), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_convert->setEnabled(false);
  m_ok->setEnabled(false);
  m_timer.start();
}

void CConvertMovieDlg::Poll() {
  switch (m_handOver.Tick()) {
    case EHandOverState::kWaiting: return;
    case EHandOverState::kDone:
      m_timer.stop();
      QDialog::accept();
      return;
    // Any state other than waiting or done stops the timer before the modal message, so no tick
    // arrives during it, and then rejects.
    default:
      m_timer.stop();
      ShowMessageBox(m_handOver.Message(), kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
      QDialog::reject();
      return;
  }
}

void CConvertMovieDlg::accept() {
  // Poll calls the base accept directly, so finishing a conversion does not depend on this check.
  if (!Waiting()) QDialog::accept();
}

void CConvertMovieDlg::reject() {
  if (Waiting()) {
    // The question is modal: the timer's ticks wait until it is answered.
    m_timer.stop();
    if (ShowMessageBox(kCancelQuestion, kMessageTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // When cancelling is declined, ticking resumes only if the hand-over is still waiting.
      if (Waiting()) m_timer.start();
      return;
    }
    // When cancelling is confirmed, the hand-over is cancelled before the dialog closes; when
    // nothing is waiting, reject closes at once.
    m_handOver.Cancel();
  }
  QDialog::reject();
}
