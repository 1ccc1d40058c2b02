#include "media/jpeg_codec.h"

int CJpegCodec::Load(IByteReader&) { return 0; }
int CJpegCodec::SaveFile() { return 0; }
