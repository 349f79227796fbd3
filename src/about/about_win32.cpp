// The About box comes with its own dialog.
#include "platform/platform.h"

void plat_open_about() {}
