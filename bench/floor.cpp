// The least a program can do to play a recorded session: write the game's
// output line by line with a flush after each line, and read the same
// tokens, flushing the prompt before each read. The game's speed is measured
// against this floor.
//
// Usage: floor RECORDED_OUTPUT < session

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Every ": " ends a prompt, except in the money line "You have: $...".
bool endsPrompt(std::string_view text, std::size_t colon) {
  constexpr std::string_view kMoney = "You have";
  return colon < kMoney.size() ||
         text.substr(colon - kMoney.size(), kMoney.size()) != kMoney;
}

// Skips white space and then one token; false at the end of the input.
bool skipToken(std::streambuf& in) {
  using Traits = std::streambuf::traits_type;
  int c = in.sgetc();
  while (c != Traits::eof() && std::isspace(c)) c = in.snextc();
  if (c == Traits::eof()) return false;
  while (c != Traits::eof() && !std::isspace(c)) c = in.snextc();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ios::sync_with_stdio(false);
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  std::string recorded(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  file.read(recorded.data(), static_cast<std::streamsize>(recorded.size()));
  const std::string_view text(recorded);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    for (std::size_t colon = text.find(": ", start); colon < end;
         colon = text.find(": ", start)) {
      std::cout.write(text.data() + start,
                      static_cast<std::streamsize>(colon + 2 - start));
      start = colon + 2;
      if (endsPrompt(text, colon)) {
        std::cout.flush();
        if (!skipToken(*std::cin.rdbuf())) return 0;
      }
    }
    std::cout.write(text.data() + start,
                    static_cast<std::streamsize>(end - start));
    if (end < text.size()) std::cout << std::endl;
    start = end + 1;
  }
  std::cout.flush();
  return 0;
}
