/*
 * Builds the file names for exported scene pictures. It makes a default name stamped with the
 * local time, splits a chosen path into its folder and a base name without extension, and gives
 * each scene a name with a three-digit number appended.
 */
#include "drovitong/dialogs/scene_export_names.h"

#include <cstdio>

#include "platform/paths.h"

std::string DefaultSceneExportName(const std::tm& local) {
  char text[96];
  std::snprintf(text, sizeof text, "[OrvantaImgBlock]%d-%d-%d-[%d][%d][%d].bmp", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

SceneExportPlace SplitSceneExportPath(const std::string& path) {
  std::string name = paths::FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  // dot > 0 keeps a name that begins with its only '.' whole: ".bmp" stays ".bmp" instead of
  // becoming empty.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return {paths::FolderOf(path), name};
}

std::string SceneFileName(const SceneExportPlace& place, int scene) {
  std::string folder = place.folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  char number[16];
  // The width is a minimum: scene 7 gives "007", and 1234 gives "1234".
  std::snprintf(number, sizeof number, "%03d", scene);
  return folder + place.name + number + ".bmp";
}
