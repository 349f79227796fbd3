/*
 * Compares the About box's page texts and its mail link with exact strings. The fixture puts two
 * folders into g_app and a Windows XP description into the fake platform; a test then changes just
 * the part it is about and asks for the text again. Both the diagnostics page and the link carry
 * the system description, so a change to its wording shows up in several tests.
 */
#include "about/about.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app_state.h"
#include "fake/platform_fake.h"

namespace {

class About : public testing::Test {
  protected:
    void SetUp() override {
        fake_reset();
        std::strcpy(g_app.program_folder, "C:\\Kobu\\");
        std::strcpy(g_app.data_folder, "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu\\");
        // Clears the fields that are not set below, so nothing from an earlier test enters the
        // description.
        fake.os = OsVersion{};
        fake.os.platform_id = 2;
        fake.os.major = 5;
        fake.os.minor = 1;
        fake.os.product_type = 1;
        std::strcpy(fake.os.service_pack, "Service Pack 3");
        fake.os_kind = 2;
    }
    std::string page(uint32_t p) {
        char text[kAboutTextSize];
        about_page_text(p, text, sizeof text);
        return text;
    }
};

TEST_F(About, ProgDirsNamesBothFoldersWithCrLfBreaks) {
    EXPECT_EQ(page(kAboutPageProgDirs), "Location of program:\r\nC:\\Kobu\\\r\n\r\n"
                                        "Where program stores user data:\r\n"
                                        "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu\\");
    EXPECT_STREQ(about_page_name(kAboutPageProgDirs), "Prog Dirs");
}

TEST_F(About, FoldersAreShownAsTheUserCanReadThem) {
    // The fake puts this prefix before a path converted for display, so its presence at both
    // folders shows that each one was converted.
    fake.display_prefix = "shown:";
    EXPECT_EQ(page(kAboutPageProgDirs), "Location of program:\r\nshown:C:\\Kobu\\\r\n\r\n"
                                        "Where program stores user data:\r\nshown:"
                                        "C:\\Users\\me\\AppData\\Roaming\\Valtor\\Kobu\\");
}

TEST_F(About, DiagnosticsIsTheSystemDescriptionAndTwoBreaks) {
    EXPECT_EQ(page(kAboutPageDiagnostics), "Windows XP Professional, Service Pack 3\r\n\r\n");
    EXPECT_STREQ(about_page_name(kAboutPageDiagnostics), "Diagnostics");
    // This value alone makes the system unknown, though the version numbers still say 5.1; the two
    // line breaks stay.
    fake.os_kind = 0;
    EXPECT_EQ(page(kAboutPageDiagnostics), "Unknown OS\r\n\r\n");
}

TEST_F(About, LongestFoldersFitWhole) {
    std::string program(599, 'p'), data(599, 'd');
    std::strcpy(g_app.program_folder, program.c_str());
    std::strcpy(g_app.data_folder, data.c_str());
    std::string text = page(kAboutPageProgDirs);
    // The first heading is 20 characters and a line break, 22; the blank line between is 4; the
    // second heading is 31 and a break, 33. The total is 1257, so a cut anywhere fails.
    EXPECT_EQ(text.size(), 22 + 599 + 4 + 33 + 599u);
    EXPECT_EQ(text.substr(text.size() - 599), data);
}

TEST_F(About, MailLinkEndsWithTheDescriptionAndOneSpace) {
    char link[kMailLinkSize];
    about_mail_link(link, sizeof link);
    EXPECT_STREQ(link, "mailto:kobu@valtor.example?subject=Kobu&body=v1501 "
                       "Windows XP Professional, Service Pack 3 ");
}

TEST_F(About, MailLinkIsNotEncoded) {
    // An encoder would turn the spaces, "%" and "&" into escapes, and the comparison below would
    // fail.
    std::strcpy(fake.os.service_pack, "Build 100% & more");
    char link[kMailLinkSize];
    about_mail_link(link, sizeof link);
    EXPECT_TRUE(std::string(link).ends_with(", Build 100% & more ")) << link;
}

TEST_F(About, MailLinkAndDiagnosticsNameTheRealRelease) {
    // The reported version stays 6.2 while the real one is 10, and the real one must win. The
    // empty service pack also drops the comma before it.
    fake.os.major = 6;
    fake.os.minor = 2;
    fake.os.service_pack[0] = 0;
    fake.real_os_known = true;
    fake.real_major = 10;
    fake.real_build = 19045;
    char link[kMailLinkSize];
    about_mail_link(link, sizeof link);
    EXPECT_STREQ(link, "mailto:kobu@valtor.example?subject=Kobu&body=v1501 "
                       "Windows 10 Professional ");
    EXPECT_EQ(page(kAboutPageDiagnostics), "Windows 10 Professional\r\n\r\n");
}

} // namespace
