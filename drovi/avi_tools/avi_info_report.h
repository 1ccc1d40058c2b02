#pragma once
// The information dialog's report on an inspected AVI file, line by line,
// each line ending in "\r\n": the report goes into a multi-line text box
// as is and is copied out with the same line ends.
#include <string>

class CAviInspector;

std::string AviInfoReport(const CAviInspector& inspector);

// The dialog's two help texts: the frame-duration correction and the repair.
extern const char* const kFrameDurationHelp;  // string 104
extern const char* const kRepairHelp;          // string 105
