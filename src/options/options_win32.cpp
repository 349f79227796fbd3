// The options sheet and the chess clock options come with their own dialogs.
#include "platform/platform.h"

void plat_open_options() {}
void plat_open_chess_options() {}
