#pragma once

#include <exception>
#include <functional>
#include <span>
#include <vector>

namespace runtime {

// A unit of the program: what it uses, and the work it does when the program starts and ends.
// Units are constant data, so that they exist before any code runs.
struct Unit {
  std::span<const Unit* const> uses;
  void (*initialize)() = nullptr;
  void (*finalize)() = nullptr;
};

// Initialises units so that each comes after every unit it uses, and finalises the initialised
// ones in the reverse order. This order is explicit: it never depends on the order in which the
// linker happened to place the files.
class UnitTable {
 public:
  // A unit whose initialiser throws is not finalised; the exception travels on.
  void Initialize(std::span<const Unit* const> uses);
  // Finalises every initialised unit, in reverse, even when one throws: each failure goes to
  // `failed` as it happens, and the next unit is finalised after it.
  void Finalize(const std::function<void(std::exception_ptr)>& failed);

 private:
  void InitializeUnit(const Unit* unit);
  bool IsKnown(const Unit* unit) const;

  std::vector<const Unit*> started_;  // in the order of initialisation
  std::vector<const Unit*> initialized_;
};

}  // namespace runtime
