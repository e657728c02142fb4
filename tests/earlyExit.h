#ifndef THREE_CITIES_TESTS_EARLYEXIT_H_
#define THREE_CITIES_TESTS_EARLYEXIT_H_

// The console ends the process with status 0 at the end of its input, and
// ctest counts a test program that exits with 0 as passed. So the unit tests'
// own main (test_main.cpp) turns any exit that happens while a test runs into
// a failure with status 1: a test that reads past its prepared input fails
// instead of passing unseen.
//
// A death test whose statement is meant to end the process calls
// allowExit() first, inside that statement, so that the permission holds in
// the death test's child process only.
void allowExit();

#endif  // THREE_CITIES_TESTS_EARLYEXIT_H_
