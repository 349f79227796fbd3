#include "engine/actions.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/data_folder.h"
#include "core/states.h"
#include "core/text_util.h"
#include "platform/system.h"
#include "engine/random.h"

namespace {

constexpr uint32_t kAttempts = 3;

struct Listing {
    std::vector<std::string> names;
};


bool add_name(const char* name, void* context) {
    auto* listing = static_cast<Listing*>(context);
    // Beyond the capacity the draw is among the entries listed so far.
    if (listing->names.size() >= kListingCapacity) return false;
    listing->names.emplace_back(name);
    return true;
}

// The last folders drawn from, each with the stamp it had when it was listed: a folder of tens of
// thousands of files is listed again only when an entry was added, removed or renamed, not at
// every alarm, which would keep the alarm's window waiting.
struct KeptListing {
    std::string search;
    uint64_t stamp = 0;
    Listing listing;
};
constexpr uint32_t kKeptListings = kViewCount;
KeptListing g_kept[kKeptListings];
uint32_t g_next_kept = 0;
PlatLock g_kept_lock;

// Draws one name from the listing of `search` into `name`; `listed_anew` forces a fresh
// listing (a drawn file that did not open). 0 when the folder lists nothing.
uint32_t draw_name(const char* search, const char* folder, bool listed_anew, char* name) {
    PlatLockGuard scope(g_kept_lock);
    uint64_t stamp = 0;
    bool stamped = plat_folder_stamp(folder, &stamp);
    KeptListing* kept = nullptr;
    for (KeptListing& k : g_kept)
        if (k.search == search) kept = &k;
    if (!kept) {
        kept = &g_kept[g_next_kept];
        g_next_kept = (g_next_kept + 1) % kKeptListings;
        kept->search = search;
        listed_anew = true;
    }
    if (listed_anew || !stamped || kept->stamp != stamp) {
        kept->listing.names.clear();
        kept->stamp = stamped ? stamp : 0;
        try {
            plat_list_folder(search, add_name, &kept->listing);
        } catch (const std::bad_alloc&) {
            kept->listing.names.clear();
            kept->search.clear();
            throw;
        }
    }
    uint32_t count = static_cast<uint32_t>(kept->listing.names.size());
    if (count == 0) return 0;
    const std::string& drawn = kept->listing.names[random_number(count) - 1];
    // A name too long for any path is drawn as nothing: a failed attempt, never a cut name.
    if (drawn.size() + 1 >= kPathSize) name[0] = 0;
    else copy_text(name, kPathSize, drawn.c_str());
    return count;
}

// The action in use is shared by the alarm thread, the alarm steps and "Test".
struct ActionGuard {
    ActionGuard() { g_app.action_lock.lock(); }
    ~ActionGuard() { g_app.action_lock.unlock(); }
};

}  // namespace

// A kind no selector offers (a damaged file) beeps; it never opens the file. A folder kind
// draws its file.
static void prepare_file(uint32_t& kind, char* file) {
    if (kind >= alarm_kind::kCount) kind = alarm_kind::kSystemSound;
    if (alarm_kind_picks_random(kind)) pick_random_file(file, "/*.*");
}

static void perform(uint32_t kind, const char* file, uint32_t volume) {
    if (ld(g_settings.mute) == 1) return;
    if (alarm_kind_opens_file(kind)) {
        plat_shell_open(file);
    } else if (kind == alarm_kind::kSystemSound) {
        plat_beep();
    } else {
        char extension[kPathSize];
        extension_of(file, extension);
        // A wave plays in the media window too when its volume is to be set.
        if (std::strcmp(extension, ".wav") == 0 && volume >= kFullVolume) plat_play_wave(file);
        else play_media(file, volume);
    }
}

uint32_t pick_random_file(char* path, const char* pattern) {
    char search[kPathSize + 8];
    copy_text(search, sizeof search, path);
    append_text(search, sizeof search, pattern);
    for (uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
        char name[kPathSize];
        uint32_t count;
        try {
            count = draw_name(search, path, attempt > 0, name);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        if (count == 0) continue;
        size_t folder_length = strnlen(path, kPathSize);
        size_t name_length = std::strlen(name);
        // A candidate that does not fit the path is a failed attempt, never a cut name.
        if (name_length == 0 || folder_length + 1 + name_length >= kPathSize) continue;
        char candidate[kPathSize];
        copy_text(candidate, sizeof candidate, path);
        append_text(candidate, sizeof candidate, "\\");
        append_text(candidate, sizeof candidate, name);
        if (!plat_file_opens(candidate)) continue;
        copy_text(path, kPathSize, candidate);
        return count;
    }
    return 0;
}

void set_action_in_use(uint32_t kind, const char* file, uint32_t volume) {
    ActionGuard guard;
    copy_text(g_app.action_file_now, kPathSize, file);
    g_app.action_kind_now = kind;
    g_app.action_volume_now = setting_range::alarm_volume.bound(volume);
}

void prepare_action(uint32_t kind, const char* file, uint32_t volume) {
    char path[kPathSize];
    copy_text(path, sizeof path, file);
    prepare_file(kind, path);
    set_action_in_use(kind, path, volume);
}

uint32_t media_volume(uint32_t percent) {
    return 10 * setting_range::alarm_volume.bound(percent);
}

void perform_alarm_action() {
    char file[kPathSize];
    uint32_t kind, volume;
    {
        ActionGuard guard;
        copy_text(file, sizeof file, g_app.action_file_now);
        kind = g_app.action_kind_now.load();
        volume = g_app.action_volume_now.load();
    }
    perform(kind, file, volume);
}

void perform_action_once(uint32_t kind, const char* file, uint32_t volume) {
    char path[kPathSize];
    copy_text(path, sizeof path, file);
    prepare_file(kind, path);
    perform(kind, path, setting_range::alarm_volume.bound(volume));
}

void play_media(const char* file, uint32_t volume) {
    if (g_app.sound_window.load() != 0) stop_sound();
    plat_media_play(file, media_opened, media_volume(volume));
}

// Plays posted by other threads may reach the main thread before it has opened the window of
// the first: the window recorded then is still open, and nothing else would ever close it.
void media_opened(uint32_t window, uint32_t end_position) {
    g_app.sound_end = end_position;
    uint32_t earlier = g_app.sound_window.exchange(window);
    if (earlier != 0 && earlier != window) plat_media_close(earlier);
}

void stop_sound() {
    uint32_t window = g_app.sound_window.exchange(0);
    if (window) plat_media_close(window);
    g_app.sound_end = 0;
}
