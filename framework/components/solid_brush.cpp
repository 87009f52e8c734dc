/*
 * Uses the shared system brush or creates one, recording which so that only a created brush is
 * deleted.
 */
#include "components/solid_brush.h"

SolidBrush::SolidBrush(TColor color) {
  if (IsSystemColor(color)) {
    handle_ = GetSysColorBrush(SystemColorIndex(color));
  } else {
    handle_ = CreateSolidBrush(static_cast<COLORREF>(color));
    owned_ = handle_ != nullptr;
  }
}

SolidBrush::~SolidBrush() {
  if (owned_) DeleteObject(handle_);
}
