#pragma once
// DroviTong's converter: a source of another rate than 48000 Hz is folded
// to stereo and each of the 12000 output frames takes the nearest earlier
// source frame of the 250 ms block (a step of rate / 48000 source frames per
// output frame).
#include "media/pcm_block_converter.h"

class CNearestSampleConverter : public CPcmBlockConverter {
 protected:
  void ConvertBlock(const std::uint8_t* block, const BlockHandler& emit) override;
};
