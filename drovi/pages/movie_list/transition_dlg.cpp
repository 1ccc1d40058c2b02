/*
 * Builds the transition choice dialog: a list of geometric transition names, OK and Cancel, and a
 * preview painted at kPreviewAt. Choosing a row records its index and name and starts a sweep. The
 * sweep is a stepper over the preview pictures, moved one position per timer tick and repainted at
 * once. Release stops the timer and drops the stepper, the pictures and the shown image. Both done
 * and the destructor call it, so every way out frees them.
 */
#include "drovi/pages/movie_list/transition_dlg.h"

#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <utility>

#include "drovi/editing/transition_names.h"
#include "drovi/editing/transition_stepper.h"
#include "widgets/korean_ui_font.h"

namespace {

constexpr int kWidth = 322;
constexpr int kHeight = 172;
constexpr QRect kListRect{158, 5, 159, 162};
constexpr QRect kOkRect{5, 138, 70, 26};
constexpr QRect kCancelRect{81, 138, 70, 26};

// Places a named push button as a child of the dialog, at a fixed rectangle.
QPushButton* MakeButton(const char* text, const char* name, const QRect& place, QDialog* dialog) {
  auto* button = new QPushButton(QString::fromUtf8(text), dialog);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  return button;
}

}  // namespace

CTransitionDlg::CTransitionDlg(CTransitionPreviewPictures pictures, QWidget* parent)
    : QDialog(parent), m_pictures(std::move(pictures)) {
  setWindowTitle(QString::fromUtf8(kTransitionDlgTitle));
  setFont(KoreanUiFont());
  setFixedSize(kWidth, kHeight);

  m_list = new QListWidget(this);
  m_list->setObjectName(QString::number(kIdList));
  m_list->setGeometry(kListRect);
  // Row i holds transition id kFirstGeometricTransition + i, so the 16 rows cover 16 consecutive
  // ids.
  for (int i = 0; i < kEntries; ++i)
    m_list->addItem(QString::fromUtf8(TransitionDisplayName(kFirstGeometricTransition + static_cast<uint32_t>(i))));
  // The first entry is the choice from the start, without a preview.
  m_list->setCurrentRow(0);
  // Row 0 was set before the row signal was connected, so no sweep starts for it, and its text is
  // set here by hand.
  m_chosenText = TransitionDisplayName(kFirstGeometricTransition);
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { OnCurrentRowChanged(row); });

  QPushButton* ok = MakeButton("설정", "ok", kOkRect, this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  QPushButton* cancel = MakeButton("취소", "cancel", kCancelRect, this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  m_timer.setInterval(kSweepIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { SweepTick(); });
  m_list->setFocus();
}

CTransitionDlg::~CTransitionDlg() { Release(); }

uint32_t CTransitionDlg::SweepId() const { return m_stepper ? m_stepper->Id() : 0; }

int CTransitionDlg::SweepPositions() const { return m_stepper ? m_stepper->Positions() : 0; }

void CTransitionDlg::OnCurrentRowChanged(int row) {
  // Rows out of range, such as -1, leave the choice and any running sweep as they are.
  if (row < 0 || row >= kEntries) return;
  const uint32_t id = kFirstGeometricTransition + static_cast<uint32_t>(row);
  m_chosenIndex = row;
  m_chosenText = TransitionDisplayName(id);
  StartSweep(id);
}

void CTransitionDlg::StartSweep(uint32_t id) {
  // The old sweep is stopped and dropped first, so it can never tick into the new choice.
  m_timer.stop();
  m_stepsShown = 0;
  m_stepper.reset();
  if (m_pictures.IsBlank()) return;  // nothing to show; the choice stands
  // The next clip's picture is A, the previous clip's B.
  m_stepper = std::make_unique<CTransitionStepper>(id, kTransitionPreviewWidth, kTransitionPreviewHeight,
                                                   m_pictures.B(), m_pictures.A());
  // A stepper with no positions leaves the timer off, and the preview keeps whatever it showed.
  if (m_stepper->Positions() > 0) m_timer.start();
}

void CTransitionDlg::SweepTick() {
  // A failed build ends the sweep at the position already shown.
  if (m_stepper == nullptr || !m_stepper->BuildNext()) {
    m_timer.stop();
    return;
  }
  ++m_stepsShown;
  m_shown = TransitionPreviewImage(m_stepper->Picture());
  // With 10 positions, the tenth tick shows the last picture and stops the timer.
  if (m_stepper->Step() >= m_stepper->Positions()) m_timer.stop();
  // Every position is painted before the next one is built.
  repaint(QRect(kPreviewAt, m_shown.size()));
}

void CTransitionDlg::paintEvent(QPaintEvent*) {
  // Nothing is drawn until a first position has been shown.
  if (m_shown.isNull()) return;
  QPainter painter(this);
  painter.drawImage(kPreviewAt, m_shown);
}

void CTransitionDlg::done(int result) {
  // Stops the sweep and frees the pictures before the dialog closes and exec returns.
  Release();
  QDialog::done(result);
}

void CTransitionDlg::Release() {
  m_timer.stop();
  m_stepper.reset();
  m_pictures = CTransitionPreviewPictures();
  m_shown = QImage();
}
