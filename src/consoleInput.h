#ifndef THREE_CITIES_SRC_CONSOLEINPUT_H_
#define THREE_CITIES_SRC_CONSOLEINPUT_H_

#include <string>

// The one place that reads the console. Every prompt of the game goes through
// these functions so that unusable input and the end of input are met alike:
// - a token that is not a whole number in the signed 32-bit range where a
//   number is expected is discarded, "Please enter a whole number." is
//   written on a line of its own and the prompt is written again;
// - the end of standard input where an answer is expected writes one line
//   end and ends the program with exit status 0.
// Input is read from std::cin and output written to std::cout, so a test may
// swap their stream buffers.

// Writes `prompt`, flushes, and returns the next token read as a number: an
// optional sign followed by decimal digits, within the range of int.
int readNumber(const std::string& prompt);

// Writes `prompt`, flushes, and returns the next whitespace-separated token.
// Only the first few dozen characters of a very long token are kept; the
// rest is read and dropped, so such a token never equals a short word.
std::string readWord(const std::string& prompt);

// Reads and drops up to `count` single characters, whitespace included; a
// carriage return directly followed by a line feed counts as one character.
// Unlike the prompts, the end of input here is not an error: nothing more is
// read and the caller goes on.
void discardCharacters(int count);

#endif  // THREE_CITIES_SRC_CONSOLEINPUT_H_
