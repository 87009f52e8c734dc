#include "Unit6.h"

#include "components/application.h"

TForm6* Form6 = nullptr;

namespace {

const runtime::Unit* const kUses[] = {&kApplicationUnit};

}  // namespace

// The unit has no start-up or exit work of its own.
constinit const runtime::Unit kUnit6{kUses};
