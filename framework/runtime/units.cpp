#include "runtime/units.h"

#include <algorithm>
#include <exception>

namespace runtime {

void UnitTable::Initialize(std::span<const Unit* const> uses) {
  for (const Unit* unit : uses) InitializeUnit(unit);
}

void UnitTable::Finalize() {
  // Every unit gets its chance to clean up, whatever a unit finalised before it did.
  std::exception_ptr first_failure;
  while (!initialized_.empty()) {
    const Unit* unit = initialized_.back();
    initialized_.pop_back();
    try {
      if (unit->finalize) unit->finalize();
    } catch (...) {
      if (!first_failure) first_failure = std::current_exception();
    }
  }
  if (first_failure) std::rethrow_exception(first_failure);
}

void UnitTable::InitializeUnit(const Unit* unit) {
  // A unit already started is either done or one of the units being initialised further up, as
  // in a cycle of uses; either way it is not started twice.
  if (IsKnown(unit)) return;
  started_.push_back(unit);
  for (const Unit* used : unit->uses) InitializeUnit(used);
  if (unit->initialize) unit->initialize();
  initialized_.push_back(unit);
}

bool UnitTable::IsKnown(const Unit* unit) const {
  return std::find(started_.begin(), started_.end(), unit) != started_.end();
}

}  // namespace runtime
