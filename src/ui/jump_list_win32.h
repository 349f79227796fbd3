// The tasks of the taskbar button's jump list, where the system has custom destination lists.
#pragma once

// Builds the list anew from the quick-set presets; silent where the system has none.
void build_jump_list();
