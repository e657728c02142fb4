// The least a program can do to play a recorded session: write the game's
// output line by line with a flush after each line, and read the same
// tokens, flushing the prompt before each read. The game's speed is measured
// against this floor. Finding the prompts in the recorded output is done
// before the timing starts, and the floor reports its own time on standard
// error, so that only the writes, flushes and reads are timed.
//
// Usage: floor RECORDED_OUTPUT < session

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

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

// What the dialogue needs done: a piece of output, then a line end with a
// flush, or a flush and one token read.
struct Step {
  std::string_view text;
  bool readsAnswer;
};

// Splits the recorded output into its steps; done before the timing starts.
std::vector<Step> stepsOf(std::string_view text) {
  std::vector<Step> steps;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    for (std::size_t colon = text.find(": ", start); colon < end;
         colon = text.find(": ", colon + 2)) {
      if (!endsPrompt(text, colon)) continue;
      steps.push_back({text.substr(start, colon + 2 - start), true});
      start = colon + 2;
    }
    // A last piece without a line end ends the output.
    if (end < text.size() || start < end) {
      steps.push_back({text.substr(start, end - start), false});
    }
    start = end + 1;
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ios::sync_with_stdio(false);
  std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
  std::string recorded(static_cast<std::size_t>(file.tellg()), '\0');
  file.seekg(0);
  file.read(recorded.data(), static_cast<std::streamsize>(recorded.size()));
  const bool endsWithLineEnd = !recorded.empty() && recorded.back() == '\n';
  const std::vector<Step> steps = stepsOf(recorded);

  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    std::cout.write(step.text.data(),
                    static_cast<std::streamsize>(step.text.size()));
    if (step.readsAnswer) {
      std::cout.flush();
      if (!skipToken(*std::cin.rdbuf())) break;
    } else if (i + 1 < steps.size() || endsWithLineEnd) {
      std::cout << std::endl;
    }
  }
  std::cout.flush();
  const std::chrono::duration<double> elapsed =
      std::chrono::steady_clock::now() - start;
  std::cerr << "floor seconds: " << elapsed.count() << std::endl;
  return 0;
}
