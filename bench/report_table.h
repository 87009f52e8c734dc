#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One measure of the benchmark against one reference program: both figures, how they compare,
// and the target.
struct ReportRow {
  std::string measure;
  std::string reference;  // the reference program's name
  std::string baseline;   // its figure
  std::string program;
  std::string comparison;
  std::string target;
  std::string verdict;  // "met", "MISSED", or empty where the row has no target
};

// The benchmark's result as a plain-text table with aligned columns.
class ReportTable {
 public:
  void Add(ReportRow row);
  void Print(std::FILE* out) const;

 private:
  std::vector<ReportRow> rows_;
};

// "12.3" with the given number of decimals.
std::string Figure(double value, int decimals);

// "met" or "MISSED".
std::string Verdict(bool met);
