#pragma once

// The screen's density in pixels per inch, as this process sees it.
int ScreenPixelsPerInch();
