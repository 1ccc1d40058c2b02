# The libraries behind our platform layers. All come from Debian packages that
# scripts/install-deps installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)

pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswscale libswresample libavdevice)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# Screen grabs of the whiteboard's capture mode, on a connection of their own.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
# Document import renders the converter's PDF pages.
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6)

# libxvidcore ships no pkg-config file.
find_path(XVID_INCLUDE_DIR xvid.h REQUIRED)
find_library(XVID_LIBRARY xvidcore REQUIRED)
add_library(Xvid::xvidcore UNKNOWN IMPORTED)
set_target_properties(Xvid::xvidcore PROPERTIES
  IMPORTED_LOCATION "${XVID_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${XVID_INCLUDE_DIR}")

# libjpeg-turbo with the IJG API 62 (libjpeg62-turbo-dev).
find_path(JPEG62_INCLUDE_DIR jpeglib.h REQUIRED)
find_library(JPEG62_LIBRARY NAMES jpeg REQUIRED)
add_library(Jpeg62::jpeg UNKNOWN IMPORTED)
set_target_properties(Jpeg62::jpeg PROPERTIES
  IMPORTED_LOCATION "${JPEG62_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${JPEG62_INCLUDE_DIR}")
