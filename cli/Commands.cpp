/*
 * Holds the table of ostrelay-cli's subcommands as data and looks them up by name. Each entry
 * gives the help texts, the options, the positional arguments and the run function that RunCommand
 * calls. The reader, the help layout and the usage-error wording all follow from an entry's
 * fields. Commands with a helpColumn (exif and convert) get the program's own help layout and
 * plain error wording; the others get Qt's. The table is built once and lives as long as the
 * program, so references into it stay valid.
 */
#include "cli/Commands.h"

#include <cstdlib>
#include <cstring>

#include "cli/ConvertCommand.h"
#include "cli/ExifCommand.h"
#include "cli/MarkCommand.h"
#include "cli/ToolCommands.h"

namespace ostrelay {

// Designated initializers leave unnamed fields at their defaults: jpegOptions false, helpColumn 0,
// and null usage, epilogue and missingValue. A command that names no helpColumn therefore uses
// Qt's layout. The array is a function-local static, so it is built on the first call, and the
// language guards that initialization against concurrent first calls.
std::span<const Command> Commands() {
  // mark, resize and t2p set jpegOptions, so --quality, --sampling, --grey and --flags are
  // appended to their options; convert declares those four itself, with its own texts and the
  // alias gray. Only exif, rename and t2p give a wrongCount, and mark accepts 0 or 1 FOLDER at the
  // reader since --files-from can replace it. The own-layout option descriptions break lines with
  // \n, which the help re-indents to the column. Columns 14 and 20 fit "--apply TEXT" (12
  // characters) and "--strip-metadata" (16).
  static const Command commands[] = {
      {.name = "mark",
       .summary = "mark every picture of a folder (the batch run)",
       .about = "Marks every picture of FOLDER as the batch run of the main window does, with "
                "the marks of a settings file in the format of Ostrel.ini: a mark is on when "
                "its sign in [SIGN] is 1.\n\n"
                "Exit status: 0 when every picture was marked, 1 when one could not be read, "
                "marked or saved (the others are still marked), 2 for a usage error (among "
                "them settings that cannot be used: a ticked mark with nothing to draw, such "
                "as an empty text or a missing picture).",
       .options =
           {
               {"files-from", "FILE",
                "Mark the pictures listed in FILE, one path a line, instead of a folder; - "
                "reads the list from standard input. Each picture's output goes beside it "
                "or into its folder's \"temp\"."},
               {"jobs", "N", "Pictures marked at once (default: one per processor core)."},
               {"settings", "FILE",
                "The settings file (default: Ostrel.ini of the program folder)."},
               {"type", "TYPE", "The pictures to mark: jpg (default), bmp, gif or allpic."},
               {"format", "FORMAT", "Output format: jpeg (default) or bmp."},
               {"place", "PLACE",
                "Output place: temp (default, the folder's \"temp\" sub-folder) or source "
                "(over the pictures)."},
               {"no-custom", {}, "Leave custom labels as typed."},
               {"no-exif", {}, "Leave EXIF labels as typed."},
               {"strip-metadata",
                {},
                "Write JPEG pictures without the EXIF, XMP and ICC profile of their sources."},
           },
       // Whether FOLDER is wanted depends on --files-from.
       .arguments = {"FOLDER", "The folder of pictures (or give --files-from).", 0, 1},
       .run = RunMark,
       .jpegOptions = true},
      {.name = "exif",
       .summary = "print the EXIF readings of pictures",
       .about =
           "Prints what the EXIF viewer shows for each picture: its file name, width, height,\n"
           "date, time, camera model, make, aperture, shutter speed and ISO, one per line\n"
           "(\"label:value\"; lines end in LF here, CR LF in the viewer). A value the picture\n"
           "does not hold is left empty, and a picture without a date reads \"日期://\".\n"
           "With more than one FILE, each file's lines follow a line \"==> FILE <==\" and\n"
           "files are separated by a blank line.",
       .options =
           {
               {"apply", "TEXT",
                "print TEXT with its labels replaced for each picture instead, as a\n"
                "marking run would: the custom labels of the label folder first, then\n"
                "the EXIF labels (<相机>, <日期>, ...)"},
               {"no-custom", {}, "with --apply: leave custom labels as typed"},
               {"no-exif", {}, "with --apply: leave EXIF labels as typed"},
           },
       .arguments = {"FILE", {}, 1, -1, "no FILE given"},
       .run = RunExif,
       .helpColumn = 14,
       .usage = "FILE...",
       .epilogue =
           "Exit status: 0 when every FILE was read, 1 when one could not be read (the others\n"
           "are still printed), 2 for a usage error.",
       .missingValue = "%1 needs a TEXT"},
      {.name = "convert",
       .summary = "convert GIF, BMP and icon files to JPEG",
       .about =
           "Converts GIF, BMP and icon files (or any other picture the program reads) to JPEG.\n"
           "Each FILE goes to the sub-folder \"jpeg\" of its folder, created when missing, under "
           "its\n"
           "name without the last four characters plus \".jpg\"; an earlier file there is "
           "replaced,\n"
           "the source is left as it is. Each conversion prints a line of the run log.",
       .options =
           {
               {"quality", "N", "quality 0..100 (default 50)"},
               {"sampling", "S",
                "chroma sampling: 2x2 (default), 2x1 (halved across only),\n"
                "1x2 (halved down only) or 1x1 (none)"},
               {"grey", nullptr, "greyscale (the sampling is then ignored)", "gray"},
               {"flags", "N",
                "the JPEG options word itself (default 818: quality 50, 2x2,\n"
                "colour); not together with the three options above"},
               {"strip-metadata", nullptr,
                "leave out the EXIF, XMP and ICC profile of a JPEG FILE"},
           },
       // FILE is checked after the options, whose mistakes are told first.
       .arguments = {"FILE", {}, 1, -1},
       .run = RunConvert,
       .helpColumn = 20,
       .usage = "[OPTIONS] FILE...",
       .epilogue =
           "Exit status: 0 when every FILE was converted, 1 when one could not be read or saved\n"
           "(the others are still converted), 2 for a usage error.",
       .missingValue = "%1 needs a value"},
      {.name = "resize",
       .summary = "shrink JPEG pictures in place to a file size or a pixel size",
       .about =
           "Shrinks JPEG pictures in place as the window \"图片批量修改尺寸\" does, each written "
           "over its\n"
           "own file (atomically) with the program's JPEG encoder. A PATH that is a folder stands "
           "for\n"
           "its *.jpg files in name order. Pictures are never enlarged.\n\n"
           "File-size mode (--size): rounds of shrinking both sides by target / current - 0.01 "
           "until\n"
           "the file's whole kilobytes are at most KB. Pixel mode (--width and --height): tall\n"
           "pictures get the height HEIGHT, the others the width WIDTH, the other side in "
           "proportion;\n"
           "a picture whose side is not given is left as it is.\n\n"
           "Exit status: 0 when every picture is within its target, 1 when one could not be "
           "read,\n"
           "saved or shrunk far enough, 2 for a usage error.",
       .options =
           {
               {"size", "KB", "Target file size in kilobytes."},
               {"width", "WIDTH", "Target width of wide and square pictures, in pixels."},
               {"height", "HEIGHT", "Target height of tall pictures, in pixels."},
               {"strip-metadata",
                {},
                "Leave out the pictures' EXIF, XMP and ICC profile (kept by default)."},
           },
       // PATH is checked after the options, whose mistakes are told first.
       .arguments = {"PATH", "JPEG files or folders.", 1, -1},
       .run = RunResize,
       .jpegOptions = true},
      {.name = "rename",
       .summary = "give the files of a folder numbered names",
       .about =
           "Gives every file of FOLDER of one type a numbered name, in name order, as the window\n"
           "\"批量更名\" does: PREFIX + the number (with leading zeros to the digits of the file\n"
           "count, up to four) + [four random letters] + \".\" + the type, or with --keep-name\n"
           "+ [letters] + \"_\" + the old name. A file whose new name already exists is skipped "
           "and\n"
           "keeps its name; nothing is ever overwritten.\n\n"
           "Exit status: 0 when every file was renamed, 1 when one was skipped, 2 for a usage "
           "error.",
       .options =
           {
               {"type", "TYPE",
                "The files to rename and the new extension: jpg (default; .jpg .jpeg "
                ".jpe .jfif), bmp (.bmp .dib) or gif."},
               {"prefix", "TEXT", "Text before the number."},
               {"type-prefix",
                {},
                "Use the last three letters of the type's pattern as the prefix (\"fif\" "
                "for jpg), as \"文件类型做前缀\" does."},
               {"random", {}, "Add four random lower-case letters after the number."},
               {"keep-name",
                {},
                "Keep the old name (with its extension) after the number and \"_\"."},
           },
       .arguments = {"FOLDER", "The folder of files.", 1, 1, "give one FOLDER"},
       .run = RunRename},
      {.name = "t2p",
       .summary = "turn a text file into JPEG pages",
       .about =
           "Turns a text file into JPEG pages as the window \"Duv2Ivu\" does: LINES non-empty "
           "lines\n"
           "to a page (empty lines take no row), 18 pixels a line, written as 1.jpg, 2.jpg, ... "
           "into\n"
           "t2p/NAME of the program folder. The file is read as UTF-8, or as GB18030 (and so GBK)\n"
           "when it is not valid UTF-8.\n\n"
           "Exit status: 0 when every page was saved, 1 when the text is empty or a page could "
           "not\n"
           "be saved, 2 for a usage error.",
       .options =
           {
               {"lines", "N", "Lines per page, 1 to 3000 (default 13)."},
               {"name", "NAME",
                "The document name, the pages' folder under t2p (default: FILE's name "
                "without its last four characters)."},
               {"background", "FILE",
                "A picture drawn under the text of every page, at its top-left corner."},
           },
       .arguments = {"FILE", "The text file.", 1, 1, "give one text FILE"},
       .run = RunT2p,
       .jpegOptions = true},
  };
  // The array converts to a span over all six entries, and its static storage outlives every
  // caller holding a reference.
  return commands;
}

// This is a linear search of the six entries by strcmp that returns the first match.
const Command& CommandNamed(const char* name) {
  // strcmp compares bytes, so the name must match exactly, case included: "Mark" finds nothing.
  for (const Command& command : Commands())
    if (std::strcmp(command.name, name) == 0) return command;
  // A name that is not in the table aborts the process instead of returning, so callers must pass
  // one of the six names.
  std::abort();
}

}  // namespace ostrelay
