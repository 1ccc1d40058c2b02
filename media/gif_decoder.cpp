#include "media/gif_decoder.h"

int CGifDecoder::Load(IByteReader&) { return 0; }
