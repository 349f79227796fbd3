// What Kobu asks of the computer's power management: a wake from sleep for the next end, staying
// awake while counting, and taking up the count again as the computer resumes.
#pragma once

// Arms or cancels the wake timer and keeps the computer awake as the views and options ask
// (main thread: the "state changed" message after every change of how a view counts).
void update_power();
// The computer resumed from sleep (main thread).
void power_resumed();
// Kobu closes: it no longer keeps the computer awake (main thread).
void power_at_close();
// Back to the state before any request (tests use it).
void forget_power_state();
