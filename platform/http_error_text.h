#pragma once
// What a user reads when a web read fails: Korean texts for libcurl's result
// codes and for an answer's HTTP status. The code itself follows in
// parentheses, for whoever has to look into it.
#include <string>

// curlCode is a CURLcode; osError the errno libcurl saw on the socket (0 if
// none): a connect refused by the server reads differently from one that
// could not be made.
std::string HttpFailureText(int curlCode, int osError = 0);

// A transfer that received nothing for its stall time-out.
std::string HttpStallText();

// An answer whose status ends the read (a 404, a 500, ...).
std::string HttpStatusFailureText(long status);
