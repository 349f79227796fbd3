// The tasks of the taskbar button's jump list: one per quick-set preset, and "Set Time...".
#pragma once

#include <cstdint>

#include "ui/quick_set.h"

constexpr uint32_t kJumpTaskMax = kQuickSetCount + 1;
constexpr uint32_t kJumpTextSize = 32;

struct JumpTask {
    char title[kJumpTextSize];
    char arguments[kJumpTextSize];
};

// The tasks in the order shown; gives how many.
uint32_t jump_list_tasks(JumpTask out[kJumpTaskMax]);
