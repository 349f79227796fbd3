// What the About box shows and sends, apart from its window.
#pragma once

#include <cstdint>

extern const char* const support_mail_address;
extern const char* const web_site_address;

constexpr uint32_t kAboutPageProgDirs = 0;
constexpr uint32_t kAboutPageDiagnostics = 1;
constexpr uint32_t kAboutPageCount = 2;
// Room for both folders (599 characters each) with their headings.
constexpr uint32_t kAboutTextSize = 1300;
constexpr uint32_t kMailLinkSize = 400;

// The page selector's entry for `page`.
const char* about_page_name(uint32_t page);
// The text of `page`, with CR LF line breaks; an unknown page is the folders page.
void about_page_text(uint32_t page, char* text, uint32_t cap);
// "mailto:" with the subject and a body naming the version and the system, not encoded.
void about_mail_link(char* link, uint32_t cap);
