/*
 * Keeps the block maker's entries in a doubly linked chain hanging off a hidden head entry, so
 * every linked entry has a non-null previous link and the front needs no special case. Every move
 * is an Unlink followed by a LinkAfter. Positions, counts and the last entry are found by walking
 * from the head, so each takes time linear in the list length.
 */
#include "drovitong/makers/picture_list.h"

CPictureList::CPictureList() : m_head(std::make_unique<CPictureEntry>()) {}

CPictureList::~CPictureList() { Clear(); }

// Gives the head itself when the list is empty, which lets Append link the first entry there.
CPictureEntry* CPictureList::Last() const {
  CPictureEntry* last = m_head.get();
  while (last->m_next != nullptr) last = last->m_next;
  return last;
}

CPictureEntry* CPictureList::Append(std::uint64_t offset, std::string folder, std::string_view name) {
  auto* entry = new CPictureEntry;
  entry->SetRecord(offset, std::move(folder), name);
  LinkAfter(entry, Last());
  return entry;
}

CPictureEntry* CPictureList::At(int index) const {
  if (index < 0) return nullptr;
  CPictureEntry* entry = First();
  // Example: index 2 steps twice from First; an index past the end runs off the chain and gives
  // nullptr.
  for (; entry != nullptr && index > 0; --index) entry = entry->m_next;
  return entry;
}

int CPictureList::IndexOf(const CPictureEntry* entry) const {
  int index = 0;
  for (const CPictureEntry* e = First(); e != nullptr; e = e->m_next, ++index)
    if (e == entry) return index;
  // -1 for an entry not in this list, including nullptr.
  return -1;
}

int CPictureList::Count() const {
  int count = 0;
  for (const CPictureEntry* e = First(); e != nullptr; e = e->m_next) ++count;
  return count;
}

std::vector<std::string> CPictureList::Names() const {
  std::vector<std::string> names;
  for (const CPictureEntry* e = First(); e != nullptr; e = e->m_next) names.push_back(e->Name());
  return names;
}

void CPictureList::Unlink(CPictureEntry* entry) {
  // m_previous is never null for a linked entry, because the head precedes the first one.
  entry->m_previous->m_next = entry->m_next;
  if (entry->m_next != nullptr) entry->m_next->m_previous = entry->m_previous;
  entry->m_next = nullptr;
  entry->m_previous = nullptr;
}

void CPictureList::LinkAfter(CPictureEntry* entry, CPictureEntry* before) {
  entry->m_previous = before;
  entry->m_next = before->m_next;
  if (before->m_next != nullptr) before->m_next->m_previous = entry;
  before->m_next = entry;
}

bool CPictureList::MoveUp(CPictureEntry* entry) {
  if (entry == nullptr || entry == First()) return false;
  // before is read while still linked; for the second entry it is the head, so the entry becomes
  // first.
  CPictureEntry* before = entry->m_previous->m_previous;
  Unlink(entry);
  LinkAfter(entry, before);
  return true;
}

bool CPictureList::MoveDown(CPictureEntry* entry) {
  if (entry == nullptr || entry->m_next == nullptr) return false;
  // Relinking after the old successor swaps the two entries.
  CPictureEntry* after = entry->m_next;
  Unlink(entry);
  LinkAfter(entry, after);
  return true;
}

bool CPictureList::MoveToTop(CPictureEntry* entry) {
  if (entry == nullptr || entry == First()) return false;
  Unlink(entry);
  LinkAfter(entry, m_head.get());
  return true;
}

bool CPictureList::MoveToBottom(CPictureEntry* entry) {
  if (entry == nullptr || entry->m_next == nullptr) return false;
  Unlink(entry);
  // Last is found after Unlink, so the entry goes behind the entry that was last.
  LinkAfter(entry, Last());
  return true;
}

void CPictureList::Remove(CPictureEntry* entry) {
  // The head is never removed; deleting an entry frees its pixels with it.
  if (entry == nullptr || entry == m_head.get()) return;
  Unlink(entry);
  delete entry;
}

// Removes from the front until only the head is left; the destructor relies on this, and the head
// itself is freed by its unique_ptr.
void CPictureList::Clear() {
  while (First() != nullptr) Remove(First());
}
