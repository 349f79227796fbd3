// Simple mode: the reduced feature level and its fixed profile; the first-run question.
#pragma once

void apply_simple_profile();
void run_first_run_question();
