// The project-file reader on any bytes: a project or nothing, and a project
// read writes back to bytes that read as the same project.
#include <cstdint>
#include <cstdlib>

#include "drovi/editing/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<ProjectFile> project = ParseProjectFile({data, size});
  if (!project) return 0;
  const std::optional<std::string> bytes = ProjectFileBytes(*project);
  if (!bytes) return 0;  // a CP949 text may grow past its field as UTF-8
  const std::optional<ProjectFile> again =
      ParseProjectFile({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
  if (!again || !(*again == *project)) std::abort();
  return 0;
}
