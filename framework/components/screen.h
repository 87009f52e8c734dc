#pragma once

// The screen's density in pixels per inch, as this process sees it; 0 when the screen's device
// context cannot be had.
int ScreenPixelsPerInch();
