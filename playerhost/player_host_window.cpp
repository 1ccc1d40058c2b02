/*
 * Builds the window from a parsed page. Each OBJECT tag gets its own property bag and a load
 * through the shared loader and site. It then appears either as the control's widget sized by its
 * tag or as a label with the status text. m_objects keeps page order, which RunScript and the
 * index accessors rely on. ReleaseControls is the single teardown path for both close and
 * destruction.
 */
#include "playerhost/player_host_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <iostream>

#include "playerhost/script_line.h"

namespace {

constexpr int kMaxSide = 4096;

// A missing tag side takes the control's own size. For example, width 0 becomes 1 and 10000
// becomes 4096.
int TagSide(const std::optional<int>& side, int own) {
  const int value = side ? *side : own;
  return std::clamp(value, 1, kMaxSide);
}

}  // namespace

CPlayerHostWindow::CPlayerHostWindow(const HostPage& page, Printer print, QWidget* parent)
    : QWidget(parent),
      m_print(std::move(print)),
      m_site([this](const std::string& line) { m_print(line); }),
      m_layout(new QVBoxLayout(this)),
      m_title(new QLabel(QString::fromStdString(page.title), this)) {
  setWindowTitle(page.title.empty() ? QStringLiteral("droviplayer-host")
                                    : QString::fromStdString(page.title));
  m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_layout->setSizeConstraint(QLayout::SetMinimumSize);
  m_layout->addWidget(m_title);
  m_title->setVisible(!page.title.empty());
  m_objects.reserve(page.objects.size());
  for (const ObjectTag& tag : page.objects) AddObject(tag);
}

CPlayerHostWindow::~CPlayerHostWindow() { ReleaseControls(); }

QSize CPlayerHostWindow::TagSize(const ObjectTag& tag, QSize own) {
  return QSize(TagSide(tag.width, own.width()), TagSide(tag.height, own.height()));
}

void CPlayerHostWindow::AddObject(const ObjectTag& tag) {
  HostedObject& object = m_objects.emplace_back();
  // The bag is held on the heap, so the reference given to the control stays valid when m_objects
  // grows.
  object.bag = std::make_unique<CTagPropertyBag>(tag.params);
  object.loaded = m_loader.Load(tag.classId, this, *object.bag, &m_site);
  if (object.loaded.control != nullptr) {
    QWidget* widget = object.loaded.control->Widget();
    widget->setFixedSize(TagSize(tag, widget->size()));
    m_layout->addWidget(widget);
    widget->show();
    return;
  }
  std::cerr << "droviplayer-host: " << object.loaded.detail << std::endl;
  object.notice = new QLabel(QString::fromUtf8(ControlLoadText(object.loaded.status)), this);
  m_layout->addWidget(object.notice);
}

void CPlayerHostWindow::ReleaseControls() {
  // Every control goes before any library, newest first.
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    if (it->loaded.control == nullptr) continue;
    IPlayerControl* control = std::exchange(it->loaded.control, nullptr);
    control->Destroy();
  }
  // Dropping the library references only after all controls are gone means no library closes while
  // one of its controls still exists.
  for (HostedObject& object : m_objects) object.loaded.library.reset();
}

void CPlayerHostWindow::closeEvent(QCloseEvent* event) {
  ReleaseControls();
  QWidget::closeEvent(event);
}

IPlayerControl* CPlayerHostWindow::Control(size_t index) const {
  return index < m_objects.size() ? m_objects[index].loaded.control : nullptr;
}

QLabel* CPlayerHostWindow::Notice(size_t index) const {
  return index < m_objects.size() ? m_objects[index].notice : nullptr;
}

void CPlayerHostWindow::RunScript(std::string_view line) {
  IDispatchTarget* target = nullptr;
  for (const HostedObject& object : m_objects)
    if (object.loaded.control != nullptr) {
      target = object.loaded.control->Dispatch();
      break;
    }
  const std::string answer = RunScriptLine(target, line);
  if (!answer.empty()) m_print(answer);
}
