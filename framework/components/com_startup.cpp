#include "components/com_startup.h"

#include <objbase.h>

#include "components/application.h"

namespace {

const runtime::Unit* const kUses[] = {&kApplicationUnit};

// Only a successful initialisation may be undone; a failed one leaves nothing to release.
bool com_initialized = false;

void InitializeCom() { com_initialized = SUCCEEDED(CoInitialize(nullptr)); }

void RegisterHook() { Application->SetStartupHook(&InitializeCom); }

void UninitializeCom() {
  if (com_initialized) CoUninitialize();
  com_initialized = false;
}

}  // namespace

constinit const runtime::Unit kComStartupUnit{kUses, &RegisterHook, &UninitializeCom};
