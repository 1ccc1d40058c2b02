#pragma once
// CQmvPlayDlg "QMV 파일 재생": the values of a web movie's test page. The
// movie's width and height (spin1073, spin1074: 0 … 2048), the movie
// (edit1065; button1066 picks a QMV in the AVI folder and checks "로컬
// 컴퓨터"), check1067 "로컬 컴퓨터", check1068 (Take), the thumbnail count
// (spin1072: 0 … 100) and the page (edit1070; button1071 picks it in the
// project folder). Every dialog starts from the defaults.
#include <QDialog>
#include <string>

#include "drovitong/export/test_page.h"

class CDroviTongView;
class QCheckBox;
class QLineEdit;
class QSpinBox;
struct WorkFolders;

class CQmvPlayDlg : public QDialog {
 public:
  static constexpr const char* kTitle = "QMV 파일 재생";
  static constexpr int kMaxSide = 2048;
  static constexpr int kMaxThumbnails = 100;
  static constexpr const char* kMovieFilter = "QMV 파일 (*.qmv)|*.qmv|모든파일 (*.*)|*.*|";
  static constexpr const char* kPageFilter = "HTML 파일 (*.htm)|*.htm|모든파일 (*.*)|*.*|";

  // The movie dialog starts in aviFolder; the page is "test.html" in
  // projectFolder, where its dialog starts.
  CQmvPlayDlg(std::string aviFolder, std::string projectFolder, QWidget* parent = nullptr);

  // The values as they stand.
  TestPageValues Values() const;

 private:
  void ChooseMovie();
  void ChoosePage();

  std::string m_aviFolder;
  std::string m_projectFolder;
  QSpinBox* m_width = nullptr;
  QSpinBox* m_height = nullptr;
  QLineEdit* m_movie = nullptr;
  QCheckBox* m_local = nullptr;
  QCheckBox* m_take = nullptr;
  QSpinBox* m_thumbnails = nullptr;
  QLineEdit* m_page = nullptr;
};

// 32816: a new dialog each time; its OK writes and opens the page.
// folders must outlive the view's handlers.
void InstallQmvPlayCommand(CDroviTongView& view, WorkFolders& folders);
