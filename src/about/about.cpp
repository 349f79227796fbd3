/*
 * Composes the About box's strings in buffers that the caller owns. The folder page reads both
 * paths from g_app at call time, while the diagnostics page and the mail link both take their
 * system text from describe_os.
 */
#include "about/about.h"

#include "about/describe_os.h"
#include "core/app_state.h"
#include "core/text_util.h"
#include "platform/platform.h"

const char* const support_mail_address = "kobu@valtor.example";
const char* const web_site_address = "http://www.valtor.example/kobu/";

namespace {

constexpr const char* kPageNames[kAboutPageCount] = {"Prog Dirs", "Diagnostics"};

} // namespace

const char* about_page_name(uint32_t page) {
    // The fallback keeps the index inside the table: page 2 is past the end and gives "Prog Dirs".
    return kPageNames[page < kAboutPageCount ? page : kAboutPageProgDirs];
}

void about_page_text(uint32_t page, char* text, uint32_t cap) {
    if (cap == 0) return;
    // The folders page is built by appending alone, so the buffer has to start as an empty string.
    text[0] = 0;
    if (page == kAboutPageDiagnostics) {
        describe_os(text, cap);
        append_text(text, cap, "\r\n\r\n");
        return;
    }
    char shown[kFolderSize];
    append_text(text, cap, "Location of program:\r\n");
    plat_path_for_display(g_app.program_folder, shown, sizeof shown);
    append_text(text, cap, shown);
    append_text(text, cap, "\r\n\r\n");
    append_text(text, cap, "Where program stores user data:\r\n");
    plat_path_for_display(g_app.data_folder, shown, sizeof shown);
    append_text(text, cap, shown);
}

void about_mail_link(char* link, uint32_t cap) {
    if (cap == 0) return;
    char system[kOsTextSize];
    describe_os(system, sizeof system);
    copy_text(link, cap, "mailto:");
    append_text(link, cap, support_mail_address);
    append_text(link, cap, "?subject=Kobu&body=v1501 ");
    append_text(link, cap, system);
    append_text(link, cap, " ");
}
