// Names for the run-time words that hold a state as a number. The numbers are the program's
// own (the settings file and the alarm sequence rely on them); code tests them through these
// names and predicates, never as bare numbers.
#pragma once

#include <cstdint>

// A view's run state (view_state). 1..9: the alarm of an ended count that no longer counts;
// 10 or more: the clock runs; 11..16: an alarm phase while the view counts its next period;
// 17 and above: the warning window of a running view.
namespace view_phase {
constexpr uint32_t kStopped = 0;
constexpr uint32_t kEnded = 1;          // first alarm phase after the end
constexpr uint32_t kEndedLast = 6;      // last phase the steps reach after the end
constexpr uint32_t kRunning = 10;
constexpr uint32_t kRestarted = 11;     // first alarm phase of a view that restarted itself
constexpr uint32_t kRestartedLast = 16;
constexpr uint32_t kWarning = 17;       // first state of the warning window
}  // namespace view_phase

constexpr bool view_stopped(uint32_t s) { return s == view_phase::kStopped; }
constexpr bool view_counts(uint32_t s) { return s >= view_phase::kRunning; }
constexpr bool view_ended_alarm(uint32_t s) {
    return s >= view_phase::kEnded && s < view_phase::kRunning;
}
constexpr bool view_restarted_alarm(uint32_t s) {
    return s >= view_phase::kRestarted && s <= view_phase::kRestartedLast;
}
constexpr bool view_in_alarm(uint32_t s) { return view_ended_alarm(s) || view_restarted_alarm(s); }
constexpr bool view_in_warning(uint32_t s) { return s >= view_phase::kWarning; }
// A flashing view draws inverted at every other step of its alarm, starting with the first,
// and at every step from the sixth on.
constexpr bool view_flash_inverted(uint32_t s) {
    if (!view_in_alarm(s)) return false;
    uint32_t step = s - (view_ended_alarm(s) ? view_phase::kEnded : view_phase::kRestarted);
    return step % 2 == 0 || step >= view_phase::kEndedLast - view_phase::kEnded;
}

// chess_mode
namespace chess_phase {
constexpr uint32_t kOff = 0;
constexpr uint32_t kMoving = 1;   // a move is being handled
constexpr uint32_t kRunning = 2;  // the chess clock runs
}  // namespace chess_phase

// window_mode
namespace window_phase {
constexpr uint32_t kNormal = 0;
constexpr uint32_t kMinimised = 5;  // minimised to the taskbar
constexpr uint32_t kInTray = 10;
}  // namespace window_phase

// alarm_kind, chess_alarm_kind and the action in use
namespace alarm_kind {
constexpr uint32_t kSystemSound = 0;
constexpr uint32_t kAudioFile = 1;
constexpr uint32_t kRandomAudioFile = 2;
constexpr uint32_t kRunFile = 3;
constexpr uint32_t kRandomFile = 4;
constexpr uint32_t kCount = 5;
}  // namespace alarm_kind

constexpr bool alarm_kind_picks_random(uint32_t kind) {
    return kind == alarm_kind::kRandomAudioFile || kind == alarm_kind::kRandomFile;
}
constexpr bool alarm_kind_opens_file(uint32_t kind) {
    return kind == alarm_kind::kRunFile || kind == alarm_kind::kRandomFile;
}
// What the "Change" button beside an alarm file chooses: a file for the kinds that use one
// file, a folder for those that draw from one.
constexpr bool alarm_kind_chooses_file(uint32_t kind) {
    return kind == alarm_kind::kAudioFile || kind == alarm_kind::kRunFile;
}
constexpr bool alarm_kind_plays_audio(uint32_t kind) {
    return kind == alarm_kind::kAudioFile || kind == alarm_kind::kRandomAudioFile;
}
// The names the selectors list, in the order of the kinds.
extern const char* const kAlarmKindNames[alarm_kind::kCount];
