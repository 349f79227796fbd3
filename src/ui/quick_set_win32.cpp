// The quick-set popup comes with its own dialog.
#include "platform/platform.h"

void plat_quick_set_popup() {}
