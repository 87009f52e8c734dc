/*
 * Pairs a successful CoInitialize, S_FALSE for a repeated one included, with one CoUninitialize.
 */
#include "components/com_apartment.h"

#include <objbase.h>

ComApartment::ComApartment() : joined_(SUCCEEDED(CoInitialize(nullptr))) {}

ComApartment::~ComApartment() {
  if (joined_) CoUninitialize();
}
