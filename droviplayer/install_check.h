#pragma once
// Whether Drovi is installed where the control expects it, and the product's
// addresses the control opens: its home page and the setup program.
#include <string>

// True when the program named by the user-scope Software\drovi "software"
// folder opens for reading; a missing key, value or program gives false.
bool DroviInstalled();

// The product host (the home page).
std::string PlayerHomePage();

// The setup program on the product host: its address followed by
// "DroviSetup.exe".
std::string DroviSetupAddress();
