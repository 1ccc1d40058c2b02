#pragma once
// "그림블록 만들기": builds a picture block from pictures the user loads
// (BMP, JPEG, GIF, or all pictures of a block), orders and saves as a PBL.
// Loaded pictures go to the maker's own work file; the list holds where
// each record lies. Loading and saving run as jobs on a worker; the list and
// the widgets change on the UI thread only.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drovitong/makers/maker_buttons.h"
#include "drovitong/makers/picture_list.h"
#include "drovitong/makers/picture_work_file.h"

class QListWidget;
struct WorkFolders;

class CBlockMakerDlg : public QDialog {
 public:
  enum : int {
    kLoad = 1045,
    kUp = 1046,
    kDown = 1047,
    kTop = 1048,
    kBottom = 1049,
    kListBox = 1050,
    kSave = 1051,
    kDelete = 1052,
    kSize = 1053,
    kOk = 1,
  };
  static constexpr const char* kTitle = "그림블록 만들기";
  static constexpr const char* kLoadFilter =
      "Orvanta 파일(그림블록) (*.pbl)|*.pbl|BMP 파일 (*.bmp)|*.bmp|JPG 파일 (*.jpg)|*.jpg|GIF 파일 (*.gif)|*.gif|"
      "모든파일 (*.*)|*|";
  static constexpr const char* kSaveFilter = "Orvanta 파일(그림블록) (*.pbl)|*.pbl|모든파일 (*.*)|*|";
  static constexpr const char* kDefaultExtension = "pbl";
  static constexpr const char* kUnsavedQuestion = "데이터를 저장하지 않았습니다.\r\n저장 하시겠습니까?";
  static constexpr const char* kWorkFileFailed = "파일을 기록 할수가 없습니다.";
  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 480;
  static constexpr int kPreviewLeft = 310;
  static constexpr int kPreviewTop = 40;

  // folders gives the picture folder (the work file's and the dialogs') and
  // keeps the folder of a saved block; it must outlive the dialog.
  explicit CBlockMakerDlg(WorkFolders& folders, QWidget* parent = nullptr);
  ~CBlockMakerDlg() override;

  // The block's path once saved (empty before).
  const std::string& BlockPath() const { return m_blockPath; }
  bool Changed() const { return m_changed; }
  int BlockWidth() const { return m_width; }
  int BlockHeight() const { return m_height; }
  const CPictureList& Pictures() const { return m_list; }
  const CPictureEntry* Selected() const { return m_selected; }
  const CPictureWorkFile& WorkFile() const { return m_work; }

  // The commands, as the buttons give them.
  void OnCommand(int id);
  // Loads the files (as the load dialog gives them) and refills the list.
  void LoadFiles(const std::vector<std::string>& paths);
  // Sets the block size and resizes the window to W + 340 by H + 110.
  void SetBlockSize(int width, int height);
  void SelectLine(int index);
  // Saves (asking the path the first time); false when not saved.
  bool Save();

  void accept() override;
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void Load();
  void Move(bool (CPictureList::*move)(CPictureEntry*));
  void DeleteSelected();
  void AskSize();
  void RefillList();
  void PreparePreview();

  WorkFolders& m_folders;
  CPictureWorkFile m_work;
  bool m_workReady = false;
  CPictureList m_list;
  CPictureEntry* m_selected = nullptr;
  int m_width = kDefaultWidth;
  int m_height = kDefaultHeight;
  std::string m_blockPath;
  std::string m_selectedText;  // folder and name of the entry selected last
  bool m_changed = false;
  std::unique_ptr<CMakerButtons> m_buttons;
  QListWidget* m_listBox = nullptr;
  QImage m_preview;
};
