#include "runtime/units.h"

#include <algorithm>

namespace runtime {

void UnitTable::Initialize(std::span<const Unit* const> uses) {
  for (const Unit* unit : uses) InitializeUnit(unit);
}

void UnitTable::Finalize(const std::function<void(std::exception_ptr)>& failed) {
  // Every unit gets its chance to clean up, whatever a unit finalised before it did.
  while (!initialized_.empty()) {
    const Unit* unit = initialized_.back();
    initialized_.pop_back();
    try {
      if (unit->finalize) unit->finalize();
    } catch (...) {
      failed(std::current_exception());
    }
  }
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
