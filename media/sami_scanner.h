#pragma once
// CSamiScanner: reads the captions of a SAMI (.smi) file's text one by one. A
// small, forgiving scanner, not an HTML parser: keywords (SYNC, START, CLASS,
// FONT, COLOR, BR, NAME:) match in any letter case, attribute values keep
// theirs, and every read stays inside the text.
//
// A caption runs from one "<SYNC" to the next (or the end of the text). Its
// start time is the SYNC tag's START value in ms. Its class is the CLASS value
// of the first tag that has one (the SYNC tag itself, or usually the <P> after
// it); a caption without a CLASS keeps the class of the caption before it. Its
// text follows that tag: tags are dropped, <BR> becomes CR LF, the file's CR
// and LF bytes are dropped, &nbsp; becomes a space (&amp; &lt; &gt; &quot; and
// numeric references their character, other entities a space). A <FONT> tag's
// COLOR sets the caption colour, which carries over to the captions after it
// until another COLOR changes it; it starts white.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "media/caption_color.h"

struct SSamiCaption {
  uint32_t startTime = 0;
  std::string className;
  std::string text;
  SCaptionColor color;
};

class CSamiScanner {
 public:
  // text: the whole file as UTF-8 (the scanner keeps a view of it). Reads the
  // style sheet in the file's head, before the first "<SYNC".
  explicit CSamiScanner(std::string_view text);

  // The next caption. false at the end of the captions, and at a malformed
  // caption (a SYNC tag without ">" or without a START number), which ends the
  // scan: the captions before it stay good.
  bool Next(SSamiCaption& caption);

  // The NAME: of the style rule ".className { ... }" as written (a leading
  // space stays), "" when the text has no such rule or the rule no NAME:.
  std::string StyleName(std::string_view className) const;

 private:
  std::string CaptionText(std::string_view body);
  void HandleFontTag(std::string_view tag);
  void ReadStyles();

  std::string_view m_text;
  size_t m_cursor = 0;
  std::string m_className;
  SCaptionColor m_color = kCaptionWhite;
  // NAME: by class, the class upper-cased; the first rule for a class wins.
  std::map<std::string, std::string> m_styleNames;
};
