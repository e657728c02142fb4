#ifndef THREE_CITIES_TESTS_SCRATCHFILE_H_
#define THREE_CITIES_TESTS_SCRATCHFILE_H_

#include <cstdio>
#include <fstream>
#include <string>

// A file that a test writes and removes again. It lives in a directory that
// belongs to one test program of one build (TEST_SCRATCH_DIR), so that the
// programs that run the same tests side by side, and other checkouts testing
// on the same machine, never write the same file.
class ScratchFile {
 public:
  ScratchFile(const std::string& name, const std::string& text)
      : path_(TEST_SCRATCH_DIR + name) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

#endif  // THREE_CITIES_TESTS_SCRATCHFILE_H_
