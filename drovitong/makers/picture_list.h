#pragma once
// The block maker's ordered pictures: entries linked both ways behind a head
// entry that is never shown. The list owns its entries.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drovitong/makers/picture_entry.h"

class CPictureList {
 public:
  CPictureList();
  ~CPictureList();
  CPictureList(const CPictureList&) = delete;
  CPictureList& operator=(const CPictureList&) = delete;

  // Links a new entry after the last one and gives it.
  CPictureEntry* Append(std::uint64_t offset, std::string folder, std::string_view name);

  CPictureEntry* First() const { return m_head->m_next; }
  CPictureEntry* At(int index) const;
  int IndexOf(const CPictureEntry* entry) const;
  int Count() const;
  std::vector<std::string> Names() const;

  // Each gives false and changes nothing where the move has no effect (up
  // and top for the first entry, down and bottom for the last).
  bool MoveUp(CPictureEntry* entry);
  bool MoveDown(CPictureEntry* entry);
  bool MoveToTop(CPictureEntry* entry);
  bool MoveToBottom(CPictureEntry* entry);
  void Remove(CPictureEntry* entry);
  void Clear();

 private:
  CPictureEntry* Last() const;
  void Unlink(CPictureEntry* entry);
  void LinkAfter(CPictureEntry* entry, CPictureEntry* before);

  std::unique_ptr<CPictureEntry> m_head;
};
