/*
 * The make-movie page builds its skinned buttons and four locked combo boxes from the tables
 * below, paints its background and small pictures, and sends each button click to OnCommand with
 * that button's id. OnCommand drops clicks on disabled buttons. It passes the edit tab, the movie
 * file and the whiteboard to the main window given by SetMainWindow, and does nothing for those
 * when no main window is set. A mouse move over the page's bare ground puts every button back to
 * its normal state.
 */
#include "drovi/pages/make_movie/make_movie_dlg.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>

#include <optional>
#include <string>

#include "drovi/pages/drovi_window.h"
#include "drovi/pages/movie_record/movie_record_dlg.h"
#include "drovi/recording/movie_record_output_size.h"
#include "platform/file_dialog.h"
#include "widgets/korean_ui_font.h"
#include "widgets/skin_bitmaps.h"
#include "widgets/skin_button_states.h"
#include "widgets/skin_state_button.h"

namespace {

// A skinned button: identifier, first of its four pictures (normal, pressed,
// hover, disabled), place and size, and whether it can be used.
struct ButtonPlace {
  int id;
  // The button's four pictures are firstPicture to firstPicture + 3, in the order CreateControls
  // passes them to LoadBitmaps.
  int firstPicture;
  int x, y, width, height;
  bool enabled;
};

// Four entries are created enabled: Test, the edit tab, the movie file and the whiteboard. The
// rest start disabled, and OnCommand ignores them.
constexpr ButtonPlace kButtonPlaces[] = {
    {CMakeMovieDlg::kIdTest, 700, 37, 300, 80, 30, true},
    {CMakeMovieDlg::kIdMakeMovieTab, 704, 206, 34, 100, 30, false},
    {CMakeMovieDlg::kIdEditTab, 708, 305, 34, 100, 30, true},
    {CMakeMovieDlg::kIdMovieFile, 712, 16, 56, 50, 20, true},
    {CMakeMovieDlg::kIdWhiteboard, 716, 75, 56, 60, 20, true},
    {CMakeMovieDlg::kIdCameraOn, 720, 58, 82, 50, 20, false},
    {CMakeMovieDlg::kIdMusic, 724, 113, 82, 50, 20, false},
    {CMakeMovieDlg::kIdMicrophone, 728, 195, 82, 50, 20, false},
    {CMakeMovieDlg::kIdSection, 732, 260, 84, 80, 20, false},
    {CMakeMovieDlg::kIdSettings, 736, 372, 84, 30, 20, false},
    {CMakeMovieDlg::kIdStart, 740, 37, 141, 80, 30, false},
    {CMakeMovieDlg::kIdStop, 744, 153, 141, 80, 30, false},
    {CMakeMovieDlg::kIdMovieMute, 748, 303, 319, 99, 19, false},
    {CMakeMovieDlg::kIdMusicMute, 752, 303, 299, 101, 19, false},
    {CMakeMovieDlg::kIdMicrophoneMute, 756, 303, 279, 103, 18, false},
};
// Adding a button means adding a row here and raising kButtonCount, or the build stops at this
// check.
static_assert(std::size(kButtonPlaces) == CMakeMovieDlg::kButtonCount);

// Items of the camera size combo, added in this order by CreateControls.
constexpr const char* kMakeMovieCamItems[] = {"160 X 120", "320 X 240", "640 X 480"};
// Items of the output size combo. The last one is text, not a size.
constexpr const char* kMakeMovieOutputItems[] = {"320 X 240", "640 X 480", "640 X 400", "700 X 480", "700 X 400",
                                            "영화크기"};

// The four combos, locked: identifier and place.
struct ComboPlace {
  int id;
  int x, y;
};
// All four combos share kComboWidth by kComboHeight and sit on the same row, y 110.
constexpr ComboPlace kComboPlaces[] = {
    {CMakeMovieDlg::kIdCamSizeCombo, 16, 110},
    {CMakeMovieDlg::kIdCamPlacementCombo, 115, 110},
    {CMakeMovieDlg::kIdOutputSizeCombo, 214, 110},
    {CMakeMovieDlg::kIdPlacementCombo, 313, 110},
};
constexpr int kComboWidth = 90;
constexpr int kComboHeight = 20;

}  // namespace

CMakeMovieDlg::CMakeMovieDlg(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  // Mouse tracking delivers mouseMoveEvent with no mouse button pressed, which the hover reset
  // below depends on.
  setMouseTracking(true);
  setFont(KoreanUiFont());
  CreateControls();
}

CMakeMovieDlg::~CMakeMovieDlg() = default;

void CMakeMovieDlg::CreateControls() {
  for (const ButtonPlace& place : kButtonPlaces) {
    // The buttons and combos are children of the page, so Qt deletes them with it, and the
    // defaulted destructor has nothing to free.
    auto* button = new CSkinStateButton(place.id, this);
    const int first = place.firstPicture;
    button->LoadBitmaps(this, first, first + 1, first + 2, first + 3, place.width, place.height);
    button->move(place.x, place.y);
    if (!place.enabled) button->Disable();
    // The lambda captures the id by value, so each button reports its own id to OnCommand.
    connect(button, &QAbstractButton::clicked, this, [this, id = place.id] { OnCommand(id); });
    m_buttons[place.id] = button;
  }

  for (const ComboPlace& place : kComboPlaces) {
    auto* combo = new QComboBox(this);
    // The combo's object name is its id in decimal, for example "1058" for the camera size combo.
    combo->setObjectName(QString::number(place.id));
    combo->setGeometry(place.x, place.y, kComboWidth, kComboHeight);
    combo->setEnabled(false);
    m_combos[place.id] = combo;
  }
  for (const char* item : kMakeMovieCamItems) m_combos[kIdCamSizeCombo]->addItem(QString::fromUtf8(item));
  for (const char* item : kMakeMovieOutputItems) m_combos[kIdOutputSizeCombo]->addItem(QString::fromUtf8(item));
  // Both placement combos get the same item list, in the same order.
  for (const char* item : kPlacementItems) {
    m_combos[kIdCamPlacementCombo]->addItem(QString::fromUtf8(item));
    m_combos[kIdPlacementCombo]->addItem(QString::fromUtf8(item));
  }
}

// Returns nullptr for an id with no button. IsButtonEnabled then returns false, so OnCommand
// ignores unknown ids.
CSkinStateButton* CMakeMovieDlg::Button(int id) const {
  const auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

QComboBox* CMakeMovieDlg::Combo(int id) const {
  const auto it = m_combos.find(id);
  return it == m_combos.end() ? nullptr : it->second;
}

bool CMakeMovieDlg::IsButtonEnabled(int id) const {
  const CSkinStateButton* button = Button(id);
  return button != nullptr && button->State() != kSkinDisabled;
}

void CMakeMovieDlg::OnCommand(int id) {
  // A click on Start (1002), which was created disabled, ends here without reaching the switch.
  if (!IsButtonEnabled(id)) return;
  switch (id) {
    case kIdEditTab:
      // The page hides itself even when no main window is set to show the edit mode.
      hide();
      if (m_main != nullptr) m_main->ShowEditMode();
      break;
    case kIdMovieFile: OnMovieFile(); break;
    case kIdWhiteboard:
      if (m_main != nullptr) m_main->ShowWhiteboardMode();
      break;
    default: break;  // "Test" does nothing
  }
}

// Asks for an existing movie file to open, so overwrite confirmation is off. A cancelled dialog or
// a missing main window does nothing.
void CMakeMovieDlg::OnMovieFile() {
  FileDialogRequest request;
  request.filter = kMovieFilter;
  request.defaultExtension = "AVI";
  request.fileName = "*.avi";
  request.confirmOverwrite = false;
  const std::optional<std::string> path = ShowFileDialog(request);
  if (!path || m_main == nullptr) return;
  m_main->PrepareMovieRecording(*path);
}

void CMakeMovieDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background goes first so the small pictures in kPictures are drawn over it.
  painter.drawImage(QPoint(0, 0), SkinBitmap(kBackgroundId, QSize(kWidth, kHeight)));
  for (const Picture& picture : kPictures)
    painter.drawImage(picture.rect.topLeft(), SkinBitmap(picture.id, picture.rect.size()));
}

void CMakeMovieDlg::mouseMoveEvent(QMouseEvent* event) {
  // Moves over a control come up here too; only the page's own ground counts.
  if (childAt(event->position().toPoint()) != nullptr) return;
  // Every button goes back to kSkinNormal, which clears any hover look left when the pointer moved
  // off a button onto the page.
  for (const auto& [id, button] : m_buttons) button->SetState(kSkinNormal);
}
