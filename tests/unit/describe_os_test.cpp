/*
 * Checks how an OS version record becomes a display text and a numeric code. The table cases and
 * the record tests pass a record straight to describe_os_from, while the platform tests fill the
 * fake and go through describe_os, which also takes the real release into account. The last test
 * checks which of the codes count as supporting transparency.
 */
#include "about/describe_os.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake/platform_fake.h"

namespace {

constexpr uint32_t kNt = 2, k9x = 1;

// One row holds a version record, the kind of record it came from, and the expected text and code.
// Kind 2 carries product details, kind 1 is the basic record without them, and kind 0 means no
// record was obtained. The field what is printed on failure and takes no part in the call.
struct OsCase {
    const char* what;
    uint32_t platform_id, major, minor;
    const char* service_pack;
    uint32_t product_type, suite_mask;
    uint32_t tablet_pc, media_center;
    int kind;
    const char* text;
    uint32_t code;
};

OsVersion record(const OsCase& c) {
    OsVersion v{};
    v.platform_id = c.platform_id;
    v.major = c.major;
    v.minor = c.minor;
    // The copy is bounded by the field and zero-fills the rest, so the short texts of the table
    // end up terminated.
    std::strncpy(v.service_pack, c.service_pack, sizeof v.service_pack);
    v.product_type = c.product_type;
    v.suite_mask = c.suite_mask;
    v.tablet_pc = c.tablet_pc;
    v.media_center = c.media_center;
    return v;
}

class DescribeOs : public testing::TestWithParam<OsCase> {};

TEST_P(DescribeOs, NamesTheSystem) {
    const OsCase& c = GetParam();
    char text[kOsTextSize];
    EXPECT_EQ(describe_os_from(record(c), c.kind, text, sizeof text), c.code) << c.what;
    EXPECT_STREQ(text, c.text) << c.what;
}

// Kind decides whether an edition is named: the basic XP record has suite bit 0x200 set, yet reads
// plain "Windows XP". When both the tablet and media center flags are set, tablet wins with code
// 22. An unknown NT version gets code 0 but can still carry an edition, as 5.3 does. In the 95
// family, " C " and " A " turn into OSR2 and SE with their own codes, while " B " is shown as it
// stands and keeps code 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeOs,
    testing::Values(
        OsCase{"XP Pro SP3", kNt, 5, 1, "Service Pack 3", 1, 0, 0, 0, 2,
               "Windows XP Professional, Service Pack 3", 19},
        OsCase{"XP Home", kNt, 5, 1, "", 1, 0x200, 0, 0, 2, "Windows XP Home Edition", 19},
        OsCase{"XP Tablet", kNt, 5, 1, "", 1, 0, 1, 1, 2,
               "Windows XP Tablet PC Edition Professional", 22},
        OsCase{"XP Media Center", kNt, 5, 1, "Service Pack 2", 1, 0, 0, 1, 2,
               "Windows XP Media Center Edition Professional, Service Pack 2", 21},
        OsCase{"2000 Server", kNt, 5, 0, "Service Pack 4", 3, 0, 0, 0, 2,
               "Windows 2000 Server, Service Pack 4", 16},
        OsCase{"2003", kNt, 5, 2, "", 3, 0, 0, 0, 2, "Windows Server 2003 family Server", 23},
        OsCase{"5.3", kNt, 5, 3, "", 1, 0, 0, 0, 2, "Unknown Window 2000 Professional", 0},
        OsCase{"Vista", kNt, 6, 0, "Service Pack 2", 1, 0, 0, 0, 2,
               "Windows Vista Professional, Service Pack 2", 24},
        OsCase{"Seven", kNt, 6, 1, "Service Pack 1", 1, 0, 0, 0, 2,
               "Windows 7 Professional, Service Pack 1", 24},
        OsCase{"7.0", kNt, 7, 0, "", 1, 0, 0, 0, 2, "Unknown NT OS Professional", 0},
        OsCase{"10.0", kNt, 10, 0, "", 1, 0, 0, 0, 1, "Unknown NT OS", 0},
        OsCase{"NT4 workstation", kNt, 4, 0, "Service Pack 6", 1, 0, 0, 0, 2,
               "Windows NT 4.0 Workstation 4.0, Service Pack 6", 13},
        OsCase{"NT4 basic record", kNt, 4, 0, "Service Pack 5", 1, 0, 0, 0, 1,
               "Windows NT 4.0, Service Pack 5", 13},
        OsCase{"NT 4.1", kNt, 4, 1, "", 0, 0, 0, 0, 1, "Unknown NT OS", 0},
        OsCase{"NT 3.1", kNt, 3, 1, "", 0, 0, 0, 0, 1, "Windows NT 3.1", 8},
        OsCase{"NT 3.5", kNt, 3, 50, "", 0, 0, 0, 0, 1, "Windows NT 3.5", 9},
        OsCase{"NT 3.51", kNt, 3, 51, "", 0, 0, 0, 0, 1, "Windows NT 3.51", 10},
        OsCase{"domain controller", kNt, 5, 2, "Service Pack 1", 2, 0, 0, 0, 2,
               "Windows Server 2003 family, Service Pack 1", 23},
        OsCase{"XP basic record", kNt, 5, 1, "", 1, 0x200, 0, 0, 1, "Windows XP", 19},
        OsCase{"95", k9x, 4, 0, "", 0, 0, 0, 0, 1, "Windows 95", 11},
        OsCase{"95 OSR2", k9x, 4, 0, " C ", 0, 0, 0, 0, 1, "Windows 95 OSR2", 12},
        OsCase{"95 B", k9x, 4, 0, " B ", 0, 0, 0, 0, 1, "Windows 95 B ", 11},
        OsCase{"98", k9x, 4, 10, "", 0, 0, 0, 0, 1, "Windows 98", 14},
        OsCase{"98 SE", k9x, 4, 10, " A ", 0, 0, 0, 0, 2, "Windows 98 SE", 15},
        OsCase{"Me", k9x, 4, 90, "", 0, 0, 0, 0, 1, "Windows Me", 17},
        OsCase{"9x 4.20", k9x, 4, 20, "", 0, 0, 0, 0, 1, "Unknown 9x OS", 0},
        OsCase{"9x 5.0", k9x, 5, 0, "", 0, 0, 0, 0, 1, "Unknown 9x OS", 0},
        OsCase{"Win32s", 0, 3, 10, "", 0, 0, 0, 0, 1, "Unknown OS", 0},
        OsCase{"CE", 3, 5, 0, "Service Pack 1", 1, 0, 0, 0, 2, "Unknown OS", 0},
        OsCase{"no record", kNt, 5, 1, "", 1, 0, 0, 0, 0, "Unknown OS", 0}));

TEST(DescribeOsRecord, UnterminatedServicePackStaysInsideTheText) {
    OsVersion v{};
    v.platform_id = kNt;
    v.major = 5;
    v.minor = 1;
    v.product_type = 1;
    // Every byte is filled, so the field has no terminator and reading must stop at its size. The
    // full text is 25 characters of name and separator plus 128 of service pack.
    std::memset(v.service_pack, 'S', sizeof v.service_pack);
    char text[kOsTextSize];
    EXPECT_EQ(describe_os_from(v, 2, text, sizeof text), 19u);
    EXPECT_EQ(std::string(text), "Windows XP Professional, " + std::string(128, 'S'));
    // A short buffer truncates the text: 15 characters and the terminator fill these 16 bytes.
    char small[16];
    describe_os_from(v, 2, small, sizeof small);
    EXPECT_STREQ(small, "Windows XP Prof");
}

TEST(DescribeOsRecord, ServicePackWithOnlyALaterByteSetIsLookedAt) {
    // Only the first four bytes decide whether a 95-family text is there at all.
    OsVersion v{};
    v.platform_id = k9x;
    v.major = 4;
    v.minor = 10;
    // Bytes 0 to 2 stay zero, so the field reads as an empty string although its first four bytes
    // are not all zero. The name therefore gains no suffix and the code stays 14.
    v.service_pack[3] = 'x';
    char text[kOsTextSize];
    EXPECT_EQ(describe_os_from(v, 1, text, sizeof text), 14u);
    EXPECT_STREQ(text, "Windows 98");
}

TEST(DescribeOsPlatform, AsksThePlatformForTheRecord) {
    fake_reset();
    fake.os.platform_id = kNt;
    fake.os.major = 5;
    fake.os.minor = 0;
    fake.os.product_type = 1;
    char text[kOsTextSize];
    EXPECT_EQ(describe_os(text, sizeof text), 16u);
    EXPECT_STREQ(text, "Windows 2000 Professional");
    // With no record available the other fields, still set from above, are ignored.
    fake.os_kind = 0;
    EXPECT_EQ(describe_os(text, sizeof text), 0u);
    EXPECT_STREQ(text, "Unknown OS");
}

// The record says 6.x for every release after Vista; the text names the real one, the code stays
// the record's, so transparency and everything else that uses it is unchanged.
TEST(DescribeOsPlatform, NamesTheRealReleaseAndKeepsTheRecordsCode) {
    struct Case {
        uint32_t major, minor, build;  // the record's
        bool real_known;
        uint32_t real_major, real_minor, real_build;
        const char* text;
    };
    // For a 6.2 record the real version picks the name, and build 22000 separates Windows 11 from
    // build 19045 of Windows 10. When the real version is unknown, or is one without a name such
    // as 12.0, the record's own version decides, giving Windows 8. A 6.4 record with no real
    // version falls back to the Vista name.
    const Case cases[] = {
        {6, 2, 9200, true, 10, 0, 19045, "Windows 10 Professional, Service Pack 9"},
        {6, 2, 9200, true, 10, 0, 22000, "Windows 11 Professional, Service Pack 9"},
        {6, 2, 9200, true, 6, 3, 9600, "Windows 8.1 Professional, Service Pack 9"},
        {6, 2, 9200, true, 6, 2, 9200, "Windows 8 Professional, Service Pack 9"},
        {6, 2, 9200, false, 0, 0, 0, "Windows 8 Professional, Service Pack 9"},
        {6, 1, 7601, true, 6, 1, 7601, "Windows 7 Professional, Service Pack 9"},
        {6, 0, 6002, false, 0, 0, 0, "Windows Vista Professional, Service Pack 9"},
        {6, 4, 9800, false, 0, 0, 0, "Windows Vista Professional, Service Pack 9"},
        {6, 2, 9200, true, 12, 0, 30000, "Windows 8 Professional, Service Pack 9"},
    };
    for (const Case& c : cases) {
        // The reset keeps the real version of one row from leaking into the next.
        fake_reset();
        fake.os.platform_id = kNt;
        fake.os.major = c.major;
        fake.os.minor = c.minor;
        fake.os.build = c.build;
        fake.os.product_type = 1;
        std::strcpy(fake.os.service_pack, "Service Pack 9");
        fake.real_os_known = c.real_known;
        fake.real_major = c.real_major;
        fake.real_minor = c.real_minor;
        fake.real_build = c.real_build;
        char text[kOsTextSize];
        // All rows expect 24, including those whose text names a later system.
        EXPECT_EQ(describe_os(text, sizeof text), 24u) << c.text;
        EXPECT_STREQ(text, c.text);
    }
    // Outside the 6.x row the real version changes nothing.
    fake_reset();
    fake.os.platform_id = kNt;
    // A 5.1 record keeps its XP name and code although the real major version is 10. No product
    // type is set after the reset, so no edition follows the name.
    fake.os.major = 5;
    fake.os.minor = 1;
    fake.real_os_known = true;
    fake.real_major = 10;
    char text[kOsTextSize];
    EXPECT_EQ(describe_os(text, sizeof text), 19u);
    EXPECT_STREQ(text, "Windows XP");
}

TEST(DescribeOsTransparency, OnlyWindows2000AndLaterNtSystems) {
    for (uint32_t code = 0; code < 40; ++code) {
        // The accepted codes are 16, 19 and 21 to 24. Code 20 lies inside the range but is
        // refused, as are 0, the code of an unknown system, and everything tested above 24.
        bool expected = code == 16 || (code >= 19 && code <= 24 && code != 20);
        EXPECT_EQ(os_code_supports_transparency(code), expected) << code;
    }
}

} // namespace
