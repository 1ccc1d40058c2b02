/*
 * Builds Office test documents on demand. Each fixture name maps to a flat ODF source text and a
 * converter filter. DocumentFixture writes the flat file, runs soffice headless into a work
 * folder, and renames the result into document_fixtures under the current directory, where later
 * calls simply reuse it. An exclusive flock on convert.lock covers the whole check-and-convert
 * step, so a process that waited finds the finished file instead of converting again.
 * WriteBlackPdf and ProcessRunning stand apart from this: one writes a PDF input, the other reads
 * a process's state from /proc.
 */
#pragma once
// Documents for the import tests, made from flat ODF text by the converter
// itself once per build into the build folder; a lock file keeps parallel
// test processes from converting at once.
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

// DocumentFixture (name): the path of a fixture: "three.docx", "three.doc"
// (three pages), "sheets.xlsx", "sheets.xls" (a wide and a tall sheet),
// "slides.pptx", "slides.ppt" (two slides); empty when the converter could
// not make it. WriteBlackPdf: a one-page PDF of width × height points, black
// all over. ProcessRunning: the process exists and is no zombie.

namespace document_fixtures_detail {

// The first paragraph uses "Big" and the next two use "Break", which adds a page break before
// each, so the converted document has exactly three pages.
inline constexpr const char* kTextDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:style style:name="Big" style:family="paragraph"><style:text-properties fo:font-size="40pt"/></style:style>
<style:style style:name="Break" style:family="paragraph"><style:paragraph-properties fo:break-before="page"/><style:text-properties fo:font-size="40pt"/></style:style>
</office:automatic-styles>
<office:body><office:text>
<text:p text:style-name="Big">PAGE ONE TEXT</text:p>
<text:p text:style-name="Break">PAGE TWO TEXT</text:p>
<text:p text:style-name="Break">PAGE THREE TEXT</text:p>
</office:text></office:body></office:document>
)";

// "Wide" has six 3-inch columns (18 inches) in one row, with text only in the first and last
// cells. "Tall" has 80 rows of a single cell.
inline constexpr const char* kSpreadsheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles><style:style style:name="wide" style:family="table-column"><style:table-column-properties style:column-width="3in"/></style:style></office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Wide"><table:table-column table:style-name="wide" table:number-columns-repeated="6"/><table:table-row><table:table-cell><text:p>A1</text:p></table:table-cell><table:table-cell/><table:table-cell/><table:table-cell/><table:table-cell/><table:table-cell><text:p>F1</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="Tall"><table:table-row table:number-rows-repeated="80"><table:table-cell><text:p>row</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";

// Two draw pages, each with a single text frame, give a two-slide presentation.
inline constexpr const char* kPresentation = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:body><office:presentation>
<draw:page draw:name="one"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="10cm" svg:height="3cm"><draw:text-box><text:p>SLIDE ONE</text:p></draw:text-box></draw:frame></draw:page>
<draw:page draw:name="two"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="10cm" svg:height="3cm"><draw:text-box><text:p>SLIDE TWO</text:p></draw:text-box></draw:frame></draw:page>
</office:presentation></office:body></office:document>
)";

// Both formats of one kind share a flatName and its text. The flat file is rewritten before each
// conversion.
struct SFixtureSource {
  const char* flatName;
  const char* text;
  // This is handed to --convert-to, and the output takes the stem of flatName plus the part before
  // ':'. For example, three.fodt with "doc:MS Word 97" gives three.doc, which must equal the map
  // key for the rename below to find it.
  const char* filter;  // the converter's target for this extension
};

// The function-local static is built on the first call and shared by all later calls.
inline const std::map<std::string, SFixtureSource>& Sources() {
  static const std::map<std::string, SFixtureSource> sources = {
      {"three.docx", {"three.fodt", kTextDocument, "docx"}},
      {"three.doc", {"three.fodt", kTextDocument, "doc:MS Word 97"}},
      {"sheets.xlsx", {"sheets.fods", kSpreadsheet, "xlsx"}},
      {"sheets.xls", {"sheets.fods", kSpreadsheet, "xls:MS Excel 97"}},
      {"slides.pptx", {"slides.fodp", kPresentation, "pptx"}},
      {"slides.ppt", {"slides.fodp", kPresentation, "ppt:MS PowerPoint 97"}},
  };
  return sources;
}

inline std::string FixtureFolder() {
  // The path is relative to the working directory at the time of the call, so tests run from
  // another directory get a separate fixture folder.
  const std::string folder = std::filesystem::current_path().string() + "/document_fixtures/";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace document_fixtures_detail

inline std::string DocumentFixture(const std::string& name) {
  using namespace document_fixtures_detail;
  const auto source = Sources().find(name);
  // An unknown name returns the same empty string as a failed conversion.
  if (source == Sources().end()) return {};
  const std::string folder = FixtureFolder();
  const std::string path = folder + name;

  // O_CLOEXEC keeps this descriptor, and so the lock, out of the converter process. If the lock
  // file cannot be opened, nothing is converted and the call returns empty.
  const int lock = ::open((folder + "convert.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (lock < 0) return {};
  ::flock(lock, LOCK_EX);
  // The existence check runs only while the lock is held, so a process that waited behind another
  // conversion sees its result and skips the converter.
  if (!std::filesystem::exists(path)) {
    const std::string flat = folder + source->second.flatName;
    WriteFileBytes(flat, source->second.text);
    const std::string work = folder + "work/";
    std::filesystem::create_directories(work);
    // The converter gets a private profile under the fixture folder and writes into work/, not
    // straight to path. As a result, path only ever receives a file through the rename. The
    // command's own result is ignored; success is judged by whether the file exists.
    RunCommand("soffice -env:UserInstallation=file://" + folder + "profile --headless --norestore"
               " --convert-to " + ShellQuote(source->second.filter) + " --outdir " +
               ShellQuote(work) + " " + ShellQuote(flat) + " </dev/null");
    // The error_code overload keeps a missing output (a failed conversion) from throwing. The
    // empty result then comes from the check at the end.
    std::error_code error;
    std::filesystem::rename(work + name, path, error);
  }
  ::flock(lock, LOCK_UN);
  ::close(lock);
  return std::filesystem::exists(path) ? path : std::string();
}

// At 72 dpi one device unit is one point, so with zero margins the rectangle fills the whole page.
// The painter is destroyed before the writer, which ends the page before the file is finished.
inline void WriteBlackPdf(const std::string& path, double width, double height) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, {}, QPageSize::ExactMatch));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(72);
  QPainter painter(&writer);
  painter.fillRect(QRectF(0, 0, width, height), Qt::black);
}

inline bool ProcessRunning(int pid) {
  // If the stat file is missing (no such process), getline fails and the function returns false.
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(file, text)) return false;
  // The state letter follows the closing parenthesis of the command name plus a space. rfind is
  // used because the name itself may contain ')'. For "123 (sh) S …", close is 7 and text[9] is
  // 'S'; 'Z' or 'X' counts as not running.
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z' &&
         text[close + 2] != 'X';
}
