/*
 * Exercises a record that holds a copied block of 16-bit PCM samples with a time. ScaleVolume
 * applies a level table, MixWithPartner blends the block with the previous record's, and
 * MixWithBuffer blends it with a given buffer. LinkAfter joins records into a two-way queue. A
 * producer thread appends to that queue while a consumer follows Next, and m_tag carries the
 * finished state back so the producer knows when it may free data.
 */
#include "media/frame_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "media/pcm_block.h"

namespace {

std::vector<std::int16_t> Samples(const CFrameRecord& record) {
  // The sample count is the byte size halved.
  std::vector<std::int16_t> samples(record.Size() / 2);
  std::memcpy(samples.data(), record.Data(), samples.size() * 2);
  return samples;
}

void SetSamples(CFrameRecord& record, const std::vector<std::int16_t>& samples, std::uint32_t time = 0) {
  record.SetData(time, samples.data(), static_cast<std::uint32_t>(samples.size() * 2));
}

}  // namespace

TEST(FrameRecord, StartsWithTheDocumentedDefaults) {
  CFrameRecord record;
  EXPECT_EQ(record.m_tag.load(), 0);
  EXPECT_EQ(record.Data(), nullptr);
  EXPECT_EQ(record.Size(), 0u);
  EXPECT_FLOAT_EQ(record.m_mixRatio, 0.3f);
  EXPECT_EQ(record.m_level, 16);
  EXPECT_EQ(record.m_blockNumber, 0);
  EXPECT_EQ(record.m_repeatCount, 0);
  EXPECT_EQ(record.m_mixed.load(), 0);
  EXPECT_EQ(record.Next(), nullptr);
  EXPECT_EQ(record.m_prev, nullptr);
}

TEST(FrameRecord, SetDataCopiesBytesAndStoresBothTimes) {
  CFrameRecord record;
  std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
  // SetData returns the number of bytes it stored.
  EXPECT_EQ(record.SetData(1250, bytes.data(), 5), 5u);
  bytes[0] = 99;  // the record keeps its own copy
  ASSERT_NE(record.Data(), nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(record.Data(), record.Data() + 5),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(record.m_time, 1250u);
  // m_realTime starts out equal to the integer time given.
  EXPECT_DOUBLE_EQ(record.m_realTime, 1250.0);
}

TEST(FrameRecord, SecondSetDataReplacesTheBuffer) {
  // Under the leak checker a second SetData must not lose the first buffer.
  CFrameRecord record;
  std::vector<std::uint8_t> first(kPcmBlockBytes, 1), second(8, 2);
  record.SetData(0, first.data(), kPcmBlockBytes);
  record.SetData(250, second.data(), 8);
  EXPECT_EQ(record.Size(), 8u);
  EXPECT_EQ(record.Data()[7], 2);
  EXPECT_EQ(record.m_time, 250u);
}

TEST(FrameRecord, FreeDataReleasesTheBufferOnce) {
  CFrameRecord record;
  std::vector<std::int16_t> samples(kPcmBlockSamples, 1000);
  SetSamples(record, samples);
  record.FreeData();
  EXPECT_EQ(record.Data(), nullptr);
  record.FreeData();
  record.ScaleVolume(1);  // operations on a freed record do nothing
  record.MixWithBuffer(samples);
}

TEST(FrameRecord, ScaleVolumeFollowsTheLevelTable) {
  struct Case {
    int level;
    std::int16_t in;
    std::int16_t out;
  };
  // Levels 15 and up keep the sample, and zero or negative levels silence it. Each lower pair of
  // levels halves it again, truncating toward zero: 13–14 divide by 2 (1001 gives 500), 11–12 by
  // 4, down to 1–2 by 128. So 1000 gives 7, -1000 gives -7, -32768 gives -256, and ±127 give 0.
  const Case cases[] = {
      {0, 1000, 0},       {1, 1000, 7},         {1, -1000, -7},      {2, 1000, 7},
      {3, 1000, 15},      {4, -1000, -15},      {5, 1000, 31},       {6, 1000, 31},
      {7, 1000, 62},      {8, -1000, -62},      {9, 1000, 125},      {10, 1000, 125},
      {11, 1000, 250},    {12, -1000, -250},    {13, 1001, 500},     {14, -1001, -500},
      {15, 1000, 1000},   {16, -1000, -1000},   {17, 1000, 1000},    {100, -32768, -32768},
      {-1, 1000, 0},      {1, -32768, -256},    {1, 127, 0},         {1, -127, 0},
  };
  for (const Case& c : cases) {
    CFrameRecord record;
    SetSamples(record, {c.in, c.in});
    record.ScaleVolume(c.level);
    EXPECT_EQ(Samples(record), (std::vector<std::int16_t>{c.out, c.out})) << "level " << c.level << " sample " << c.in;
  }
}

TEST(FrameRecord, LevelZeroSilencesAWholeBlock) {
  CFrameRecord record;
  std::vector<std::uint8_t> noise(kPcmBlockBytes);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 37 + 11);
  record.SetData(0, noise.data(), kPcmBlockBytes);
  // Level 0 zeroes every byte of a full block, whatever the input.
  record.ScaleVolume(0);
  EXPECT_EQ(std::vector<std::uint8_t>(record.Data(), record.Data() + kPcmBlockBytes),
            std::vector<std::uint8_t>(kPcmBlockBytes, 0));
}

TEST(FrameRecord, LevelsFifteenAndSixteenLeaveABlockUnchanged) {
  std::vector<std::int16_t> samples(kPcmBlockSamples);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i * 7919);
  for (int level : {15, 16}) {
    CFrameRecord record;
    SetSamples(record, samples);
    record.ScaleVolume(level);
    EXPECT_EQ(Samples(record), samples) << level;
  }
}

TEST(FrameRecord, BlendWeightsOwnSampleSevenTenthsAndTruncates) {
  struct Case {
    std::int16_t own;
    std::int16_t partner;
    float ratio;
    std::int16_t out;
  };
  // The result is own × (1 − ratio) + partner × ratio, computed in float, truncated toward zero
  // and clipped to the 16-bit range.
  const Case cases[] = {
      {10000, 0, 0.3f, 6999},       // 0.7f lies just below 0.7
      {-10000, 0, 0.3f, -6999},     // truncation toward zero
      {0, 10000, 0.3f, 3000},       // 0.3f lies just above 0.3
      {1000, 1000, 0.3f, 1000},
      {32767, 32767, 0.3f, 32767},
      {-32768, -32768, 0.3f, -32768},
      {100, 200, 0.0f, 100},
      {100, 200, 1.0f, 200},
      {-30000, 30000, 2.0f, 32767},  // weights beyond one clip rather than wrap
      {30000, -30000, 2.0f, -32768},
  };
  for (const Case& c : cases) {
    CFrameRecord previous;
    SetSamples(previous, {c.partner});
    CFrameRecord record;
    SetSamples(record, {c.own});
    record.m_mixRatio = c.ratio;
    // LinkAfter makes previous the partner that MixWithPartner reads.
    record.LinkAfter(&previous);
    record.MixWithPartner();
    EXPECT_EQ(Samples(record)[0], c.out) << c.own << " with " << c.partner << " at " << c.ratio;
  }
}

TEST(FrameRecord, MixWithPartnerWithoutAPartnerLeavesTheBlock) {
  CFrameRecord first;
  SetSamples(first, {10000, -5});
  first.MixWithPartner();
  EXPECT_EQ(Samples(first), (std::vector<std::int16_t>{10000, -5}));

  CFrameRecord freedPartner;
  SetSamples(freedPartner, {0, 0});
  // A partner whose data was freed counts as no partner, and the block stays as it was.
  freedPartner.FreeData();
  CFrameRecord second;
  SetSamples(second, {10000, -5});
  second.LinkAfter(&freedPartner);
  second.MixWithPartner();
  EXPECT_EQ(Samples(second), (std::vector<std::int16_t>{10000, -5}));
}

TEST(FrameRecord, ShortPartnerBlendsOnlyTheSamplesItHas) {
  // The address sanitizer would report a read past the partner's buffer.
  CFrameRecord previous;
  SetSamples(previous, {0, 0});
  CFrameRecord record;
  SetSamples(record, {10000, 10000, 10000, 10000});
  record.LinkAfter(&previous);
  record.MixWithPartner();
  // The partner has two samples, so only the first two of the four are blended.
  EXPECT_EQ(Samples(record), (std::vector<std::int16_t>{6999, 6999, 10000, 10000}));

  CFrameRecord withBuffer;
  SetSamples(withBuffer, {10000, 10000, 10000});
  const std::vector<std::int16_t> shortBuffer{0};
  // A one-sample buffer blends only the first sample.
  withBuffer.MixWithBuffer(shortBuffer);
  EXPECT_EQ(Samples(withBuffer), (std::vector<std::int16_t>{6999, 10000, 10000}));
}

TEST(FrameRecord, RepeatedPartnerBlendsDecayLikeAnEcho) {
  // Each block blends the previous, already blended block: an impulse in the
  // first block leaves 0.3, 0.09, ... of itself in the following ones.
  std::vector<std::unique_ptr<CFrameRecord>> queue;
  CFrameRecord* tail = nullptr;
  for (int i = 0; i < 4; ++i) {
    auto record = std::make_unique<CFrameRecord>();
    SetSamples(*record, {static_cast<std::int16_t>(i == 0 ? 10000 : 0)});
    // Each record is mixed right after linking, so its partner has already been mixed: 10000 × 0.3
    // = 3000, then 3000 × 0.3 = 900, then 270.
    record->LinkAfter(tail);
    record->MixWithPartner();
    tail = record.get();
    queue.push_back(std::move(record));
  }
  EXPECT_EQ(Samples(*queue[0])[0], 10000);
  EXPECT_EQ(Samples(*queue[1])[0], 3000);
  EXPECT_EQ(Samples(*queue[2])[0], 900);
  EXPECT_EQ(Samples(*queue[3])[0], 270);
}

TEST(FrameRecord, LinkAfterBuildsATwoWayQueue) {
  CFrameRecord a, b, c;
  // Linking after nullptr leaves the first record with no previous record and so no partner.
  a.LinkAfter(nullptr);
  b.LinkAfter(&a);
  c.LinkAfter(&b);
  EXPECT_EQ(a.Next(), &b);
  EXPECT_EQ(b.Next(), &c);
  EXPECT_EQ(c.Next(), nullptr);
  EXPECT_EQ(c.m_prev, &b);
  EXPECT_EQ(b.m_prev, &a);
  EXPECT_EQ(a.m_prev, nullptr);
}

TEST(FrameRecord, ProducerAndConsumerThreadsShareAQueue) {
  // The producer fills and appends blocks; the consumer follows the next
  // links, blends each block with its partner, marks it finished and hands
  // finished records back through the tag, which the producer reads to free
  // their data. Run under the thread sanitizer as well.
  constexpr int kBlocks = 200;
  constexpr int kFinished = 7;
  // Only head.Next is set, through SetNext, so block 0 keeps no previous record and has no partner
  // to blend.
  CFrameRecord head;  // a sentinel the consumer starts from
  std::vector<std::unique_ptr<CFrameRecord>> owned(kBlocks);
  std::atomic<int> consumed{0};

  std::thread producer([&] {
    CFrameRecord* tail = &head;
    std::vector<std::int16_t> block(kPcmBlockSamples);
    int freed = 0;
    for (int i = 0; i < kBlocks; ++i) {
      std::fill(block.begin(), block.end(), static_cast<std::int16_t>(i));
      owned[i] = std::make_unique<CFrameRecord>();
      owned[i]->SetData(static_cast<std::uint32_t>(i * kPcmBlockMs), block.data(), kPcmBlockBytes);
      owned[i]->m_blockNumber = i;
      // Data, time and block number are set before LinkAfter, since the consumer may reach the
      // record as soon as it is linked.
      owned[i]->LinkAfter(i == 0 ? nullptr : tail);
      if (i == 0) head.SetNext(owned[0].get());
      tail = owned[i].get();
      // Free the data of records the consumer has finished with, except the
      // one it may still blend into the next block.
      while (freed + 1 < i && owned[freed + 1]->m_tag.load(std::memory_order_acquire) == kFinished) {
        owned[freed]->FreeData();
        ++freed;
      }
    }
  });

  std::thread consumer([&] {
    CFrameRecord* current = &head;
    for (int i = 0; i < kBlocks; ++i) {
      CFrameRecord* next;
      while ((next = current->Next()) == nullptr) std::this_thread::yield();
      current = next;
      EXPECT_EQ(current->m_blockNumber, i);
      EXPECT_EQ(current->m_time, static_cast<std::uint32_t>(i * kPcmBlockMs));
      ASSERT_EQ(current->Size(), static_cast<std::uint32_t>(kPcmBlockBytes));
      EXPECT_EQ(static_cast<int>(Samples(*current)[kPcmBlockSamples - 1]), i);
      current->MixWithPartner();
      current->m_mixed.store(1);
      // The release store pairs with the producer's acquire load, so this record's reads of its
      // partner happen before the producer frees that partner.
      current->m_tag.store(kFinished, std::memory_order_release);
      consumed.fetch_add(1);
    }
  });

  producer.join();
  consumer.join();
  EXPECT_EQ(consumed.load(), kBlocks);
  // The last record is never freed by the producer, and its tag must show the consumer finished
  // it.
  EXPECT_EQ(owned[kBlocks - 1]->m_tag.load(), kFinished);
}
