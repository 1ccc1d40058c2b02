/*
 * Reads and writes the .qtd byte layout. CQtdWriter appends little-endian int32s and
 * length-prefixed, NUL-terminated strings. CQtdReader walks a string_view and returns false rather
 * than read past the end. ParseQtdBytes reads the header, the settings, the objects (ReadObject)
 * and the slots (ReadSlot), checking every count against the bytes left before allocating. It then
 * cross-checks the actions' slot numbers, and the one-argument overload tries the variant with
 * length before the one without.
 */
#include "drovitong/document/qtd_file.h"

#include <bit>
#include <cstring>
#include <unordered_set>

#include "drovitong/timeline/qtd_stream.h"
#include "drovitong/timeline/timeline_object.h"
#include "media/little_endian.h"
#include "platform/text_encoding.h"

namespace {

// The fewest bytes each record takes, so a count can be checked against
// what is left before anything is made for it.
constexpr std::size_t kMinActionBytes = 4 + 4 + 5;
// Kind, two empty strings of 5 bytes each (length and NUL), nine int32 fields, the action count
// and one minimal action: 4 + 5 + 5 + 36 + 4 + 13 = 67 bytes.
constexpr std::size_t kMinObjectBytes = 4 + 5 + 5 + 9 * 4 + 4 + kMinActionBytes;
// Slot number, reserved int and placement count.
constexpr std::size_t kSlotHeadBytes = 12;
// Twelve int32 per placement: 48 bytes.
constexpr std::size_t kPlacementBytes = 12 * 4;

class CQtdWriter {
 public:
  void Int(std::int32_t value) {
    char bytes[4];
    PutLe32(reinterpret_cast<std::uint8_t*>(bytes), static_cast<std::uint32_t>(value));
    m_bytes.append(bytes, 4);
  }
  void Text(std::string_view text) {
    // Drops everything from the first NUL on, since a stored string ends at its NUL; min covers
    // npos.
    std::string kept(text.substr(0, std::min(text.find('\0'), text.size())));
    if (kept.size() > kQtdMaxStringBytes - 1) {
      std::size_t cut = kQtdMaxStringBytes - 1;
      while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
      kept.resize(cut);
    }
    // The stored length counts the NUL, so it never exceeds kQtdMaxStringBytes, the reader's
    // limit.
    Int(static_cast<std::int32_t>(kept.size() + 1));
    m_bytes += kept;
    m_bytes.push_back('\0');
  }
  void Raw(const void* data, std::size_t size) { m_bytes.append(static_cast<const char*>(data), size); }
  std::string& Bytes() { return m_bytes; }

 private:
  std::string m_bytes;
};

class CQtdReader {
 public:
  explicit CQtdReader(std::string_view bytes) : m_bytes(bytes) {}
  // Never wraps, because m_at only advances after a check against Left().
  std::size_t Left() const { return m_bytes.size() - m_at; }
  bool Int(std::int32_t& value) {
    if (Left() < 4) return false;
    value = GetLeInt32(reinterpret_cast<const std::uint8_t*>(m_bytes.data() + m_at));
    m_at += 4;
    return true;
  }
  bool Text(std::string& text) {
    std::int32_t length = 0;
    // Refuses a length below 1 (no room for the NUL), above the limit, or past the end, before
    // taking any byte.
    if (!Int(length) || length < 1 || length > kQtdMaxStringBytes || static_cast<std::size_t>(length) > Left())
      return false;
    const std::string_view stored = m_bytes.substr(m_at, static_cast<std::size_t>(length));
    m_at += static_cast<std::size_t>(length);
    if (stored.back() != '\0') return false;
    // Text after an inner NUL is ignored; the rest goes through FileTextToUtf8.
    text = FileTextToUtf8(stored.substr(0, std::min(stored.find('\0'), stored.size())));
    return true;
  }
  std::string_view Take(std::size_t size) {
    // Too few bytes: returns an empty view and consumes nothing.
    if (Left() < size) return {};
    const std::string_view taken = m_bytes.substr(m_at, size);
    m_at += size;
    return taken;
  }
  // A count of records of at least minBytes each that the bytes left can hold.
  bool Count(std::int32_t& count, std::size_t minBytes) {
    // Dividing Left() by minBytes avoids overflowing count × minBytes: with 100 bytes left and
    // 48-byte placements, at most 2 pass.
    return Int(count) && count >= 0 && static_cast<std::size_t>(count) <= Left() / minBytes;
  }

 private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
};

// Earlier saves left a picture block's first entry without its slot (0) when
// the block was placed by an effect; its placed entry follows it directly and
// holds the slot the first entry stands for. Any other entry without a slot
// still fails the read.
void MendBlockFirstEntry(QtdObjectRecord& object) {
  if (object.kind != kTimelineBlock || object.actions.size() < 2) return;
  ActionEntry& first = object.actions[0];
  const ActionEntry& placed = object.actions[1];
  if (first.slotNumber == 0 && placed.code == ActionEntry::kCodePlaced) first.slotNumber = placed.slotNumber;
}

bool ReadObject(CQtdReader& in, QtdObjectRecord& object) {
  // Kinds outside 1 … 4 are refused before any string is read.
  if (!in.Int(object.kind) || object.kind < 1 || object.kind > 4) return false;
  if (!in.Text(object.name) || !in.Text(object.sourcePath)) return false;
  // This order must match the write loop in WriteQtdBytes.
  for (std::int32_t* field : {&object.id, &object.start, &object.documentLength, &object.layer, &object.x, &object.y,
                              &object.length, &object.transparent, &object.lastSoundBytes}) {
    if (!in.Int(*field)) return false;
  }
  std::int32_t actions = 0;
  // Count caps the allocation at what the remaining bytes can hold.
  if (!in.Count(actions, kMinActionBytes) || actions < 1) return false;
  object.actions.resize(static_cast<std::size_t>(actions));
  for (ActionEntry& entry : object.actions)
    if (!in.Int(entry.code) || !in.Int(entry.slotNumber) || !in.Text(entry.text)) return false;
  // Runs before ParseQtdBytes checks slot ranges, so an old block's first entry passes that check.
  MendBlockFirstEntry(object);
  return true;
}

bool ReadSlot(CQtdReader& in, std::int32_t number, const std::unordered_set<std::int32_t>& ids, QtdSlotRecord& slot) {
  std::int32_t stored = 0;
  std::int32_t reserved = 0;
  std::int32_t count = 0;
  // The stored number must equal the slot's 1-based position; the reserved int is read and
  // ignored.
  if (!in.Int(stored) || stored != number || !in.Int(reserved) || !in.Count(count, kPlacementBytes)) return false;
  slot.placements.resize(static_cast<std::size_t>(count));
  for (QtdPlacementRecord& p : slot.placements) {
    std::int32_t key = 0;
    for (std::int32_t* field : {&p.x, &p.y, &p.blackAndWhite, &p.hidden, &p.transparent, &p.marker, &p.frameIndex,
                                &p.moveState, &p.rasterOperation, &p.volume, &key, &p.objectId}) {
      if (!in.Int(*field)) return false;
    }
    // Stored as int32 and cast back, so every 32-bit pattern round-trips.
    p.frameKey = static_cast<std::uint32_t>(key);
    // All objects come before the slots, so ids is complete here.
    if (!ids.contains(p.objectId)) return false;
  }
  // At most one placement per object (slots hold a handful, so a walk).
  for (std::size_t i = 0; i < slot.placements.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (slot.placements[i].objectId == slot.placements[j].objectId) return false;
  return true;
}

}  // namespace

std::string WriteQtdBytes(const QtdFile& file, EQtdVariant variant) {
  CQtdWriter out;
  // Zero-filled; sizeof copies the signature together with its NUL.
  char header[kQtdHeaderBytes] = {};
  std::memcpy(header, kQtdSignature, sizeof kQtdSignature);
  out.Raw(header, sizeof header);
  out.Int(file.width);
  out.Int(file.height);
  out.Int(file.thirty);
  out.Int(file.fps);
  // Non-positive fps writes 0.0; fps 25 writes the bits of 0.04.
  const double period = file.fps > 0 ? 1.0 / file.fps : 0.0;
  const std::uint64_t periodBits = std::bit_cast<std::uint64_t>(period);
  std::uint8_t periodBytes[8];
  // Low half first, then high, giving the double's little-endian bytes whatever the host's order.
  PutLe32(periodBytes, static_cast<std::uint32_t>(periodBits));
  PutLe32(periodBytes + 4, static_cast<std::uint32_t>(periodBits >> 32));
  out.Raw(periodBytes, sizeof periodBytes);
  if (variant == EQtdVariant::kWithLength) out.Int(file.length);
  out.Int(static_cast<std::int32_t>(file.objects.size()));
  for (const QtdObjectRecord& object : file.objects) {
    out.Int(object.kind);
    out.Text(object.name);
    out.Text(object.sourcePath);
    for (const std::int32_t value : {object.id, object.start, object.documentLength, object.layer, object.x, object.y,
                                     object.length, object.transparent, object.lastSoundBytes})
      out.Int(value);
    out.Int(static_cast<std::int32_t>(object.actions.size()));
    for (const ActionEntry& entry : object.actions) {
      out.Int(entry.code);
      out.Int(entry.slotNumber);
      out.Text(entry.text);
    }
  }
  out.Int(static_cast<std::int32_t>(file.timeSlots.size()));
  // Slot numbers are written as positions 1 … n; the records carry none.
  std::int32_t number = 0;
  for (const QtdSlotRecord& slot : file.timeSlots) {
    out.Int(++number);
    out.Int(0);
    out.Int(static_cast<std::int32_t>(slot.placements.size()));
    for (const QtdPlacementRecord& p : slot.placements)
      for (const std::int32_t value : {p.x, p.y, p.blackAndWhite, p.hidden, p.transparent, p.marker, p.frameIndex,
                                       p.moveState, p.rasterOperation, p.volume, static_cast<std::int32_t>(p.frameKey),
                                       p.objectId})
        out.Int(value);
  }
  return std::move(out.Bytes());
}

std::optional<QtdFile> ParseQtdBytes(std::string_view bytes, EQtdVariant variant) {
  CQtdReader in(bytes);
  const std::string_view header = in.Take(kQtdHeaderBytes);
  // Fails when fewer than 80 bytes remain; only the signature and its NUL are compared, and the
  // rest of the header is not.
  if (header.empty() || header.substr(0, sizeof kQtdSignature) != std::string_view(kQtdSignature, sizeof kQtdSignature))
    return std::nullopt;
  QtdFile file;
  if (!in.Int(file.width) || !in.Int(file.height) || !in.Int(file.thirty) || !in.Int(file.fps)) return std::nullopt;
  if (file.width < 1 || file.width > kQtdMaxSide || file.height < 1 || file.height > kQtdMaxSide) return std::nullopt;
  // Only 25 fps with thirty 0, or 30 fps with thirty 1.
  if (!((file.fps == 25 && file.thirty == 0) || (file.fps == 30 && file.thirty == 1))) return std::nullopt;
  if (in.Take(8).empty()) return std::nullopt;  // the frame period: 1 ÷ fps
  if (variant == EQtdVariant::kWithLength && !in.Int(file.length)) return std::nullopt;
  if (variant == EQtdVariant::kWithLength && file.length < 0) return std::nullopt;

  std::int32_t objects = 0;
  // Zero objects is allowed.
  if (!in.Count(objects, kMinObjectBytes)) return std::nullopt;
  file.objects.resize(static_cast<std::size_t>(objects));
  std::unordered_set<std::int32_t> ids;
  for (QtdObjectRecord& object : file.objects) {
    // insert(...).second is false for a repeated id, which refuses the file.
    if (!ReadObject(in, object) || !ids.insert(object.id).second) return std::nullopt;
  }
  std::int32_t timeSlots = 0;
  // Counted at 12 bytes each, the least an empty slot takes.
  if (!in.Count(timeSlots, kSlotHeadBytes)) return std::nullopt;
  file.timeSlots.resize(static_cast<std::size_t>(timeSlots));
  for (std::int32_t n = 0; n < timeSlots; ++n)
    if (!ReadSlot(in, n + 1, ids, file.timeSlots[static_cast<std::size_t>(n)])) return std::nullopt;
  // Trailing bytes refuse this variant, which lets the one-argument overload fall through to the
  // other.
  if (in.Left() != 0) return std::nullopt;
  for (const QtdObjectRecord& object : file.objects)
    for (const ActionEntry& entry : object.actions)
      if (entry.slotNumber < 1 || entry.slotNumber > timeSlots) return std::nullopt;
  if (variant == EQtdVariant::kWithoutLength)
    file.length = static_cast<std::int32_t>(static_cast<std::int64_t>(timeSlots) * 4 / file.fps);
  return file;
}

std::optional<QtdFile> ParseQtdBytes(std::string_view bytes) {
  // The with-length result wins whenever it parses; the other variant is tried only after it
  // fails.
  if (auto file = ParseQtdBytes(bytes, EQtdVariant::kWithLength)) return file;
  return ParseQtdBytes(bytes, EQtdVariant::kWithoutLength);
}
