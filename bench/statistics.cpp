/*
 * Reduces samples to one middle figure, from a single series or from two combined index by index,
 * so equal indexes must belong together.
 */
#include "statistics.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

template <class Combine>
std::vector<double> Paired(const std::vector<double>& program, const std::vector<double>& baseline,
                           Combine combine) {
  // The transform takes its length from program alone and would read past a shorter baseline.
  if (program.size() != baseline.size()) throw std::logic_error("unpaired samples");
  std::vector<double> combined(program.size());
  std::transform(program.begin(), program.end(), baseline.begin(), combined.begin(), combine);
  return combined;
}

}  // namespace

double Median(std::vector<double> values) {
  if (values.empty()) throw std::logic_error("median of no samples");
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  // Partial ordering is enough, as nothing before the middle exceeds it: 4, 1, 3, 2 gives upper 3,
  // the front half's largest is 2, and the median is 2.5.
  std::nth_element(values.begin(), middle, values.end());
  const double upper = *middle;
  if (values.size() % 2 != 0) return upper;
  const double lower = *std::max_element(values.begin(), middle);
  return (lower + upper) / 2;
}

double MedianRatio(const std::vector<double>& program, const std::vector<double>& baseline) {
  return Median(Paired(program, baseline, [](double p, double b) { return p / b; }));
}

double MedianDifference(const std::vector<double>& program, const std::vector<double>& baseline) {
  return Median(Paired(program, baseline, [](double p, double b) { return p - b; }));
}
