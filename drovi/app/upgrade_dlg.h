#pragma once
// The new-version dialog: "업그레이드" ends it with Accepted (the program then
// opens the home page and ends), "확인" with Rejected.
#include <QDialog>

inline constexpr const char* kUpgradeTitle = "Orvanta 업그레이드";
inline constexpr const char* kUpgradeText1 =
    "Orvanta 동영상 편집기의 새로운 버전이 존재 합니다. 업그레이드 하시려면 \"업그레이드\" "
    "버튼을 클릭하세요.";
inline constexpr const char* kUpgradeText2 =
    "업그레이드 버튼을 클릭 하시면 본 프로그램은 종료 되고 업그레이드 웹사이트로 이동 됩니다.";
inline constexpr const char* kUpgradeButton = "업그레이드";
inline constexpr const char* kUpgradeCloseButton = "확인";

class CUpgradeDlg : public QDialog {
 public:
  explicit CUpgradeDlg(QWidget* parent = nullptr);
};

// Runs the dialog modally: IDOK for "업그레이드", IDCANCEL otherwise.
int RunUpgradeDialog();
