/*
 * Reads a SAMI file's bytes and converts them once to UTF-8. It then lets CSamiScanner walk the
 * captions and files each one into a CSubtitleList per caption class. Afterwards every query goes
 * through m_current, an atomic pointer to the chosen list. Load only reads the file and hands the
 * bytes to LoadText, and both begin by emptying the reader.
 */
#include "media/sami_reader.h"

#include <QString>

#include <algorithm>
#include <unordered_map>

#include "media/byte_io.h"
#include "media/sami_scanner.h"
#include "platform/text_encoding.h"

namespace {

// GetCurrentText returns a reference, so without lists it needs a string that lives as long as the
// program.
const std::string kNoText;

QFont MakeCaptionFont() {
  QFont font(QString::fromUtf8("돋움"));
  font.setPixelSize(24);
  font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

CSamiReader::CSamiReader() : m_font(MakeCaptionFont()) {}

CSamiReader::~CSamiReader() = default;

// The cursor is nulled before the lists are freed, so m_current never holds a pointer to a
// destroyed list.
void CSamiReader::Clear() {
  m_current.store(nullptr);
  m_lists.clear();
}

int CSamiReader::Load(const std::string& path) {
  Clear();
  CFileByteReader file;
  if (!file.Open(path)) return 0;
  const uint64_t size = file.Remaining();
  // The size is checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxSamiFileBytes) return 0;
  std::string bytes(static_cast<size_t>(size), '\0');
  // A short read returns 0 with the reader already empty from Clear.
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return 0;
  return LoadText(bytes);
}

int CSamiReader::LoadText(std::string_view fileBytes) {
  Clear();
  // One conversion of the whole file, so the scanner only ever sees UTF-8.
  const std::string text = FileTextToUtf8(StripUtf8Bom(fileBytes));
  CSamiScanner scanner(text);

  // Captions are gathered by class first and handed to their lists in time
  // order, so even a file written backwards loads in O(n log n).
  std::unordered_map<std::string, size_t> listOfClass;
  std::vector<std::vector<SSamiCaption>> captions;
  SSamiCaption caption;
  while (scanner.Next(caption)) {
    // A new class is mapped to the index its list is about to get, which keeps captions[i] and
    // m_lists[i] parallel. For example, classes KRCC, ENCC, KRCC map to 0, 1, 0.
    const auto [found, added] = listOfClass.try_emplace(caption.className, m_lists.size());
    if (added) {
      m_lists.push_back(std::make_unique<CSubtitleList>(caption.className, scanner.StyleName(caption.className)));
      captions.emplace_back();
    }
    captions[found->second].push_back(std::move(caption));
  }
  for (size_t i = 0; i < captions.size(); ++i) {
    // A stable sort keeps captions that share a start time in file order.
    std::stable_sort(captions[i].begin(), captions[i].end(),
                     [](const SSamiCaption& a, const SSamiCaption& b) { return a.startTime < b.startTime; });
    for (SSamiCaption& item : captions[i]) m_lists[i]->Append(item.startTime, std::move(item.text), item.color);
  }
  Rewind();
  return 1;
}

void CSamiReader::Rewind() { m_current.store(m_lists.empty() ? nullptr : m_lists.front().get()); }

// This is a linear search, and the first list with a matching name wins.
CSubtitleList* CSamiReader::SelectClass(std::string_view name) {
  for (const auto& list : m_lists) {
    if (list->Name() == name) {
      m_current.store(list.get());
      return list.get();
    }
  }
  return nullptr;
}

void CSamiReader::Seek(uint32_t time) {
  if (CSubtitleList* list = m_current.load()) list->Seek(time);
}

const std::string& CSamiReader::GetCurrentText() const {
  // The pointer is loaded once, so a concurrent SelectClass or Rewind cannot change the list
  // between the null test and its use.
  const CSubtitleList* list = m_current.load();
  return list != nullptr ? list->GetCurrentText() : kNoText;
}

SCaptionColor CSamiReader::GetCurrentColor() const {
  const CSubtitleList* list = m_current.load();
  return list != nullptr ? list->GetCurrentColor() : kCaptionWhite;
}

CSubtitleItem CSamiReader::CaptionAt(uint32_t time) const {
  const CSubtitleList* list = m_current.load();
  return list != nullptr ? list->CaptionAt(time) : CSubtitleItem();
}
