/*
 * Builds the text by putting the path in place of the first "%s" of the format, then shows it in
 * the message box. A format without "%s" is shown unchanged.
 */
#include "drovitong/timeline/object_message.h"

#include "platform/message_box.h"

std::string TextWithPath(std::string_view format, std::string_view path) {
  const std::size_t at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  return std::string(format.substr(0, at)) + std::string(path) + std::string(format.substr(at + 2));
}

void ShowObjectMessage(std::string_view format, std::string_view path) { ShowMessageBox(TextWithPath(format, path)); }
