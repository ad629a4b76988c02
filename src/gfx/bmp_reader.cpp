// Placeholder until the reader lands.
#include "gfx/bmp_reader.h"
