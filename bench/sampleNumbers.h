#ifndef THREE_CITIES_BENCH_SAMPLENUMBERS_H_
#define THREE_CITIES_BENCH_SAMPLENUMBERS_H_

#include <random>
#include <vector>

// Numbers as configuration files hold them, the same ones in every run and
// in both benchmark programs: 4096 values spread over -1e6 to 1e6.
inline std::vector<double> sampleNumbers() {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  std::vector<double> numbers(4096);
  for (double& d : numbers) d = spread(random);
  return numbers;
}

#endif  // THREE_CITIES_BENCH_SAMPLENUMBERS_H_
