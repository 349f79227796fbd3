// The options sheet comes with its own dialogs.
#include "platform/platform.h"

void plat_open_options() {}
