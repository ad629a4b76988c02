// Placeholder until the pixel core lands.
#include "gfx/bitmap.h"
