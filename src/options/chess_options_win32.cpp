// The chess clock options come with their own dialog.
#include "platform/platform.h"

void plat_open_chess_options() {}
