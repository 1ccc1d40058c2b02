/*
 * Ties a button row, a list widget and a cached preview image to a CPictureList whose entries
 * point to records in the work file. Loading and saving call ImportPictures and SavePictureBlock
 * inside RunMakerJob, forwarding progress to the job, and the results are applied to the list and
 * widgets after RunMakerJob returns. Selecting a row loads that entry's record, freeing the
 * previous selection's pixels, and rebuilds the preview that paintEvent draws the picture over.
 * m_changed is set by every list change and cleared by a successful save; reject offers to save
 * while it is set.
 */
#include "drovitong/makers/block_maker_dlg.h"

#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <iterator>

#include "drovitong/makers/block_save.h"
#include "drovitong/makers/maker_job.h"
#include "drovitong/makers/maker_seams.h"
#include "drovitong/makers/picture_import.h"
#include "drovitong/timeline/block_object.h"
#include "drovitong/timeline/colorref.h"
#include "drovitong/timeline/frame_form.h"
#include "drovitong/timeline/object_message.h"
#include "drovitong/tong_folders.h"
#include "drovitong/view/media_add.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/user_messages.h"
#include "widgets/korean_ui_font.h"
#include "widgets/skin_state_button.h"

namespace {

// The nine buttons in a row inside the rounded frame (2, 2)-(303, 39).
constexpr MakerButton kButtons[] = {
    {CBlockMakerDlg::kLoad, 6, 5, {320, 321, 322, 323}, "그림로드", "그림을 로드합니다."},
    {CBlockMakerDlg::kUp, 39, 5, {249, 251, 250, 252}, "위로", "선택 그림을 한칸 위로 올립니다."},
    {CBlockMakerDlg::kDown, 72, 5, {253, 255, 254, 256}, "아래로", "선택 그림을 한칸 아래로 내립니다."},
    {CBlockMakerDlg::kTop, 105, 5, {324, 325, 326, 327}, "맨위로", "선택 그림을 맨위로 올립니다."},
    {CBlockMakerDlg::kBottom, 138, 5, {328, 329, 330, 331}, "맨아래로", "선택 그림을 맨 아래로 내립니다."},
    {CBlockMakerDlg::kDelete, 171, 5, {245, 246, 248, 247}, "삭제", "선택 그림을 삭제 합니다."},
    {CBlockMakerDlg::kSize, 204, 5, {332, 333, 334, 335}, "정보설정", "그림 정보를 설정 합니다."},
    {CBlockMakerDlg::kSave, 237, 5, {278, 279, 277, 280}, "저장", "그림을 블록파일로 저장합니다."},
    {CBlockMakerDlg::kOk, 270, 5, {154, 153, 155, 212}, "저장나가기", "저장하고 종료 합니다."},
};

// Preview fill, outline and text colours, each passed through FromColorRef before use.
constexpr std::uint32_t kBackground = 0xF8ECE1;
constexpr std::uint32_t kOutline = 0xDADECE;
constexpr std::uint32_t kTextColour = 0x4B4B2E;

// Splits what the load dialog gave: one path per line.
std::vector<std::string> SplitPaths(const std::string& chosen) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  // The loop runs while start ≤ size so a last line without a newline is taken; empty pieces are
  // skipped. E.g. "a\n\nb": end 1 gives "a", end 2 equals start and is skipped, then find fails,
  // end becomes 4 and gives "b", start 5 stops.
  while (start <= chosen.size()) {
    const std::size_t end = std::min(chosen.find('\n', start), chosen.size());
    if (end > start) paths.push_back(chosen.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

}  // namespace

CBlockMakerDlg::CBlockMakerDlg(WorkFolders& folders, QWidget* parent) : QDialog(parent), m_folders(folders) {
  setWindowTitle(QString::fromUtf8(kTitle));
  // m_workReady records whether the work file could be made in the picture folder; LoadFiles
  // refuses to import without it.
  m_workReady = m_work.Create(TongFolderOf(m_folders, kTongPictureFolder));
  m_buttons = std::make_unique<CMakerButtons>(*this, kButtons, static_cast<int>(std::size(kButtons)));
  for (const MakerButton& row : kButtons) {
    const int id = row.id;
    connect(m_buttons->Button(id), &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
  }
  m_listBox = new QListWidget(this);
  m_listBox->setObjectName(QString::number(kListBox));
  m_listBox->setFont(KoreanUiFont());
  // Programmatic row changes are made with this signal blocked, so only the user's choices reach
  // SelectLine; a negative row, as from an emptied list, is ignored.
  connect(m_listBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) SelectLine(row);
  });
  // Sizes the window and list for the default block and draws the first preview; it needs
  // m_listBox made above.
  SetBlockSize(m_width, m_height);
}

CBlockMakerDlg::~CBlockMakerDlg() = default;

void CBlockMakerDlg::OnCommand(int id) {
  switch (id) {
    case kLoad: Load(); break;
    case kUp: Move(&CPictureList::MoveUp); break;
    case kDown: Move(&CPictureList::MoveDown); break;
    case kTop: Move(&CPictureList::MoveToTop); break;
    case kBottom: Move(&CPictureList::MoveToBottom); break;
    case kDelete: DeleteSelected(); break;
    case kSize: AskSize(); break;
    case kSave: Save(); break;
    case kOk: accept(); break;
    default: break;
  }
}

void CBlockMakerDlg::Load() {
  FileDialogRequest request;
  request.filter = kLoadFilter;
  request.defaultExtension = kDefaultExtension;
  request.fileName = "*.pbl";
  request.folder = TongFolderOf(m_folders, kTongPictureFolder);
  request.multiSelect = true;
  const std::optional<std::string> chosen = ShowFileDialog(request);
  if (!chosen) return;
  LoadFiles(SplitPaths(*chosen));
}

void CBlockMakerDlg::LoadFiles(const std::vector<std::string>& paths) {
  // An empty selection returns silently, before the work-file check.
  if (paths.empty()) return;
  if (!m_workReady) {
    ShowMessageBox(kWorkFileFailed, kMessageTitle, MB_OK | MB_ICONSTOP);
    return;
  }
  PictureImport imported;
  CMakerJob job;
  RunMakerJob(
      job,
      [&](CMakerJob& self) {
        imported = ImportPictures(paths, m_work, [&](int done, int total) { return self.Progress(done, total); });
      },
      this);
  // Each file that failed gets its own message; imported pictures are appended in import order and
  // mark the dialog changed only if at least one arrived.
  for (const std::string& failed : imported.failedFiles) ShowObjectMessage(CBlockObject::kFileErrorFormat, failed);
  for (const ImportedPicture& picture : imported.pictures) m_list.Append(picture.offset, picture.folder, picture.name);
  if (!imported.pictures.empty()) m_changed = true;
  RefillList();
}

void CBlockMakerDlg::Move(bool (CPictureList::*move)(CPictureEntry*)) {
  // A false result from the list operation leaves the list, the widget and m_changed as they were.
  if (m_selected == nullptr || !(m_list.*move)(m_selected)) return;
  m_changed = true;
  RefillList();
  // The row is restored with signals blocked so SelectLine does not free and reload the same
  // record.
  const QSignalBlocker quiet(m_listBox);
  m_listBox->setCurrentRow(m_list.IndexOf(m_selected));
}

void CBlockMakerDlg::DeleteSelected() {
  if (m_selected == nullptr) return;
  m_list.Remove(m_selected);
  // m_selected pointed to the removed entry, so it is cleared before the list is refilled and the
  // preview repainted.
  m_selected = nullptr;
  m_changed = true;
  RefillList();
  PreparePreview();
  update();
}

void CBlockMakerDlg::AskSize() {
  int width = m_width;
  int height = m_height;
  // Cancelling the size dialog keeps the old size.
  if (!AskMakerBlockSize(width, height, this)) return;
  SetBlockSize(width, height);
}

void CBlockMakerDlg::SetBlockSize(int blockWidth, int blockHeight) {
  m_width = blockWidth;
  m_height = blockHeight;
  // E.g. the default 640 × 480 block gives a 980 × 590 window, and the list runs from y 40 with
  // 540 pixels of height, leaving 10 at the bottom.
  setFixedSize(m_width + 340, m_height + 110);
  m_listBox->setGeometry(2, 40, 303, height() - 40 - 10);
  PreparePreview();
  update();
}

void CBlockMakerDlg::SelectLine(int index) {
  CPictureEntry* entry = m_list.At(index);
  if (entry == nullptr) return;
  // Only the selected entry holds pixels: the previous one's are freed before the new record is
  // loaded.
  if (m_selected != nullptr) m_selected->FreePixels();
  m_selected = entry;
  m_selected->LoadRecord(m_work);
  m_selectedText = m_selected->Folder() + m_selected->Name();
  PreparePreview();
  update();
}

void CBlockMakerDlg::RefillList() {
  // Refilling clears the widget's current row; rows follow the order of m_list.Names().
  const QSignalBlocker quiet(m_listBox);
  m_listBox->clear();
  for (const std::string& name : m_list.Names()) m_listBox->addItem(QString::fromStdString(name));
}

bool CBlockMakerDlg::Save() {
  // The path is asked only while m_blockPath is empty, so later saves overwrite the same file
  // without asking; the folder of a newly chosen path is remembered.
  std::string path = m_blockPath;
  if (path.empty()) {
    FileDialogRequest request;
    request.save = true;
    request.filter = kSaveFilter;
    request.defaultExtension = kDefaultExtension;
    request.fileName = "*.pbl";
    request.folder = TongFolderOf(m_folders, kTongPictureFolder);
    const std::optional<std::string> chosen = ShowFileDialog(request);
    if (!chosen) return false;
    path = *chosen;
    RememberTongFolder(m_folders, path, kTongPictureFolder);
  }
  // Offsets are copied in list order on the UI thread before the job runs, so the worker reads
  // only this copy and the work file.
  std::vector<std::uint64_t> offsets;
  for (const CPictureEntry* e = m_list.First(); e != nullptr; e = e->Next()) offsets.push_back(e->Offset());
  EBlockSaveResult result = EBlockSaveResult::kFailed;
  CMakerJob job;
  RunMakerJob(
      job,
      [&](CMakerJob& self) {
        result = SavePictureBlock(path, m_width, m_height, offsets, m_work,
                                  [&](int done, int total) { return self.Progress(done, total); });
      },
      this);
  // A cancelled save returns false without a message; only a successful one records the path and
  // clears m_changed.
  if (result == EBlockSaveResult::kCancelled) return false;
  if (result == EBlockSaveResult::kFailed) {
    ShowObjectMessage(kBlockSaveFailedFormat, path);
    return false;
  }
  m_blockPath = path;
  m_changed = false;
  return true;
}

void CBlockMakerDlg::accept() {
  // The kOk button lands here: a cancelled or failed save keeps the dialog open.
  if (!Save()) return;
  QDialog::accept();
}

void CBlockMakerDlg::reject() {
  // An unchanged dialog closes at once; answering yes closes only if the save succeeds, and any
  // other answer closes without saving.
  if (m_changed) {
    const int answer = ShowMessageBox(kUnsavedQuestion, kMessageTitle, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES && !Save()) return;
  }
  QDialog::reject();
}

void CBlockMakerDlg::PreparePreview() {
  // The preview is rebuilt at window size on every size, selection or deletion change, so
  // paintEvent only draws the cached image and the picture over it.
  m_preview = QImage(size(), QImage::Format_RGB32);
  m_preview.fill(FromColorRef(kBackground));
  QPainter painter(&m_preview);
  painter.setPen(FromColorRef(kOutline));
  painter.drawRect(0, 0, m_preview.width() - 1, m_preview.height() - 1);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRect(QPoint(2, 2), QPoint(302, 38)), 2.5, 2.5);
  // The frame at (kPreviewLeft, kPreviewTop) is the block's own size, e.g. 640 × 480 by default.
  painter.drawRect(QRect(kPreviewLeft, kPreviewTop, m_width, m_height));
  painter.setFont(KoreanUiFont());
  painter.setPen(FromColorRef(kTextColour));
  painter.drawText(QRect(QPoint(310, 3), QPoint(799, 19)), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(m_selectedText));
  painter.drawText(QRect(QPoint(310, 20), QPoint(799, 34)), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8("가로:%1 세로:%2").arg(m_width).arg(m_height));
}

void CBlockMakerDlg::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, m_preview);
  if (m_selected == nullptr || !m_selected->HasPixels()) return;
  // The QImage uses the entry's pixel buffer in place with a stride of width × 3, matching the
  // unpadded rows.
  const QImage picture(m_selected->Pixels().data(), m_selected->Width(), m_selected->Height(),
                       m_selected->Width() * 3, QImage::Format_BGR888);
  // The rows are bottom-up; the picture is shown upright, each side held to
  // 640 × 480 on its own.
  const QSize shown(std::min(m_selected->Width(), 640), std::min(m_selected->Height(), 480));
  // The target rectangle scales the picture: an 800 × 300 picture is squeezed into 640 × 300, a
  // 200 × 100 one drawn at its own size.
  painter.drawImage(QRect(QPoint(kPreviewLeft, kPreviewTop), shown), picture.mirrored(false, true));
}

void CBlockMakerDlg::customEvent(QEvent* event) {
  if (event->type() == CUserMessageEvent::Type()) {
    const auto* message = static_cast<const CUserMessageEvent*>(event);
    // The hover-help message carries the button id in its wParam; other user messages are consumed
    // without action, and other events go to QDialog.
    if (message->Message() == kMsgHoverHelp) m_buttons->ShowHelp(static_cast<int>(message->WParam()));
    return;
  }
  QDialog::customEvent(event);
}
