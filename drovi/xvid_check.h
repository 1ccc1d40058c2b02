#pragma once
// Whether the XviD encoder can make movies on this machine. The start-up
// warns when it cannot; recording still fails later with its own message.
bool XvidEncoderAvailable();
