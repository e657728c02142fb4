#ifndef THREE_CITIES_SRC_CONFIGFILE_H_
#define THREE_CITIES_SRC_CONFIGFILE_H_

#include <memory>
#include <string>

#include "Chameleon.h"
#include "configExport.h"

// The entries of a sectioned key-value text file, read once when the object
// is built and kept as Chameleons under the key "section/entry".
//
// The file format, line by line (a carriage return before the line feed
// belongs to the line end):
//   - an empty line, or one starting with "#" or ";", is ignored;
//   - "[name]" makes `name` (trimmed) the current section; text after the
//     "]" is ignored, and a missing "]" takes the rest of the line;
//   - any other line is an entry "name = value", split at its first "=" and
//     both sides trimmed of blanks, tabs, carriage returns and line feeds; a
//     line without "=" is both its own name and its own value.
// Entries before the first header belong to the empty section. The last of
// two entries with the same key wins. A file that cannot be read gives an
// object with no entries, and says nothing; loaded() tells whether it was.
// A file that is not a regular file (a pipe, a device) is read up to 64 MiB
// at most, since it may never end; a FIFO with no writer waits for one.
//
// The references that Value returns stay valid as long as the ConfigFile
// lives, and move with it when it is moved into a new object. The object left
// behind by a move has no entries and stays usable, as a moved-from standard
// container does: strict lookups throw, lookups with a default store it. It
// cannot be copied or assigned. Strict lookups only read; the lookups with a
// default may insert, so an object that receives them must be used by one
// thread at a time.
//
// The object holds nothing but a pointer to its entries, so its layout is the
// same whatever the program that includes this header defines: a debug mode
// of the standard library, or another language standard, cannot make the
// program and the library disagree about it. For the same reason the public
// functions of the library take and give only its own two classes,
// std::string, const char*, double, bool and std::optional<double>: a standard
// container other than std::string has another layout in libstdc++'s debug
// mode, so a program built in that mode would hand the library, or take
// from it, an object it reads wrongly.
class THREE_CITIES_CONFIG_API ConfigFile {
 public:
  explicit ConfigFile(const std::string& configFile);
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile(ConfigFile&& other) noexcept;
  ConfigFile& operator=(const ConfigFile&) = delete;
  ConfigFile& operator=(ConfigFile&&) = delete;
  ~ConfigFile();

  // The entry stored under section + "/" + entry. Throws the const char*
  // "does not exist" when there is none.
  const Chameleon& Value(const std::string& section,
                         const std::string& entry) const;
  // The stored entry; when there is none, `value` is stored under the key
  // and returned, and every later lookup finds it. A number is stored as a
  // Chameleon stores it, as text with six significant digits: 10485760.0
  // becomes "1.04858e+07"; give a default that needs more as a string.
  const Chameleon& Value(const std::string& section, const std::string& entry,
                         double value);
  const Chameleon& Value(const std::string& section, const std::string& entry,
                         const std::string& value);

  // Whether the file was opened and read to its end: false for a missing or
  // unreadable file, a directory, a read error part way or a pipe or device
  // that goes on past 64 MiB (whose entries up to there are kept), and for
  // an object whose entries were moved away. An empty file is loaded.
  bool loaded() const;

 private:
  // The entries, the memory they live in, and whether the file was read;
  // defined with the reader. Null in an object whose entries were moved away
  // until a lookup with a default stores one there.
  struct Content;

  const Chameleon& valueOrInsert(const std::string& section,
                                 const std::string& entry,
                                 Chameleon&& fallback);

  std::unique_ptr<Content> content_;
};

// A copy of `source` without the characters of `delims` at either end.
THREE_CITIES_CONFIG_API std::string trim(const std::string& source,
                                         const char* delims = " \t\r\n");

#endif  // THREE_CITIES_SRC_CONFIGFILE_H_
