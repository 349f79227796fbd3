// Both sides of the seam, for the layers that may use both (ui/ and above).
#pragma once

#include "platform/system.h"
#include "platform/window.h"
