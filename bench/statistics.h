#pragma once

#include <vector>

// The middle value; the mean of the two middle values for an even count. Start-up times under
// Wine fall into two clusters at random, so the median, not the mean, is the honest centre.
double Median(std::vector<double> values);

// The median of program[i] / baseline[i]: pairs measured back to back share the machine's state
// of the moment, so their ratios scatter less than the ratio of two medians.
double MedianRatio(const std::vector<double>& program, const std::vector<double>& baseline);

// The median of program[i] - baseline[i].
double MedianDifference(const std::vector<double>& program, const std::vector<double>& baseline);
