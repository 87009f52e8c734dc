/*
 * Lays out rows of text as an aligned table in two passes: the first finds each column's widest
 * cell, header included, and the second pads cells to that width. Rows are held until printing
 * because a long cell in the last one can still widen its column.
 */
#include "report_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

constexpr std::size_t kColumns = 7;
using Cells = std::array<const std::string*, kColumns>;
using Widths = std::array<std::size_t, kColumns>;

// The cells point into the row's own strings, so the row must outlive them.
Cells CellsOf(const ReportRow& row) {
  return {&row.measure,    &row.reference, &row.baseline, &row.program,
          &row.comparison, &row.target,    &row.verdict};
}

void Widen(Widths& widths, const ReportRow& row) {
  const Cells cells = CellsOf(row);
  for (std::size_t column = 0; column < kColumns; ++column) {
    widths[column] = std::max(widths[column], cells[column]->size());
  }
}

void PrintLine(std::FILE* out, const Cells& cells, const Widths& widths) {
  for (std::size_t column = 0; column < kColumns; ++column) {
    // Names read left-aligned, figures right-aligned.
    const char* format = column == 0 ? "%-*s" : column == 1 ? "  %-*s" : "  %*s";
    // In a figure column 7 wide, "12.3" prints as two separating spaces, three of padding, then
    // the text.
    std::fprintf(out, format, static_cast<int>(widths[column]), cells[column]->c_str());
  }
  std::fputc('\n', out);
}

}  // namespace

void ReportTable::Add(ReportRow row) { rows_.push_back(std::move(row)); }

void ReportTable::Print(std::FILE* out) const {
  const ReportRow header{"measure", "against", "reference", "Quorvane", "ratio", "target", ""};
  Widths widths{};
  Widen(widths, header);
  for (const ReportRow& row : rows_) Widen(widths, row);
  PrintLine(out, CellsOf(header), widths);
  for (const ReportRow& row : rows_) PrintLine(out, CellsOf(row), widths);
}

std::string Figure(double value, int decimals) {
  char text[64];
  // A longer text is cut to 63 characters and a terminator.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Verdict(bool met) { return met ? "met" : "MISSED"; }
