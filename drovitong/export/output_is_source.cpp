/*
 * Objects with no source path are skipped, and the search stops at the first object whose source
 * is the same file as the output.
 */
#include "drovitong/export/output_is_source.h"

#include "drovitong/document/tong_project.h"
#include "platform/paths.h"

bool OutputIsProjectSource(const CTongProject& project, const std::string& outputPath) {
  for (const auto& object : project.Objects())
    if (!object->SourcePath().empty() && paths::IsSameFile(object->SourcePath(), outputPath)) return true;
  return false;
}
