#pragma once
// The names of exported scene pictures: the default base name stamped with
// the local time, the split of a picked path into folder and base name, and
// the name of each scene's file.
#include <ctime>
#include <string>

struct SceneExportPlace {
  std::string folder;  // ends in '/' unless empty
  std::string name;    // the base name each scene number follows
};

// "[OrvantaImgBlock]<year>-<month>-<day>-[<hour>][<minute>][<second>].bmp".
std::string DefaultSceneExportName(const std::tm& local);

// The folder up to and including the last '/', and the file name without its
// extension. Only the file name's last '.' cuts: a folder "a.b" stays whole.
SceneExportPlace SplitSceneExportPath(const std::string& path);

// folder + name + the scene number in three digits + ".bmp"; a folder
// without its closing '/' gets one.
std::string SceneFileName(const SceneExportPlace& place, int scene);
