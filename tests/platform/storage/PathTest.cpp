/*
 * Checks the Path functions, which work on strings alone and need no file on disk. The first test
 * covers normalizing, joining and splitting; the second covers names that come from outside and
 * must stay a single entry of their folder.
 */
#include <gtest/gtest.h>

#include "platform/storage/Path.h"

namespace platform {
namespace {

TEST(Path, NormalizeJoinsAndResolvesLexically) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Each ".." removes the segment before it if there is one. In "../a/../../b" the second
    // cancels a, and the third has nothing left to cancel and stays, giving "../../b". At the root
    // it is dropped.
    const Case cases[] = {
        {"", ""},        {"a//b/./c/", "a/b/c"},          {"/a/b/../c", "/a/c"},
        {"/../x", "/x"}, {"../a/../../b", "../../b"},     {"a/..", "."},
        {"/", "/"},      {"u/1/../2/perso", "u/2/perso"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path::normalize(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Path::join("/root/storage/", "u/udata"), "/root/storage/u/udata");
    EXPECT_EQ(Path::join("/root", ""), "/root");
    EXPECT_EQ(Path::fileName("/a/b/s12.db"), "s12.db");
    EXPECT_EQ(Path::parent("/a/b/s12.db"), "/a/b");
    EXPECT_EQ(Path::parent("/top"), "/");
    EXPECT_EQ(Path::parent("alone"), "");
}

TEST(Path, NamesFromOutsideStayInTheirFolder) {
    // Bytes above 0x7F pass, as in the UTF-8 name here, and ".." counts only as a whole name, so
    // "a..b" is fine.
    const std::string good[] = {"s12.db", "q1_ar.swf", ".nomedia", "vid\xc3\xa9o.mp4", "a..b"};
    for (const auto& name : good) {
        EXPECT_TRUE(Path::checkName(name).ok()) << name;
    }
    // Backslashes are refused as well as slashes. The name with a NUL needs its length of 3, or
    // the literal would end after "a".
    const std::string bad[] = {
        "",
        ".",
        "..",
        "../../etc/passwd",
        "/etc/passwd",
        "v/x.mp4",
        "page1\\img.png",
        std::string("a\0b", 3),
        "line\nbreak",
        "tab\there",
        "del\x7f",
    };
    for (const auto& name : bad) {
        Status checked = Path::checkName(name);
        EXPECT_FALSE(checked.ok()) << name;
        if (!checked.ok()) {
            EXPECT_EQ(checked.error().code, "bad-name");
        }
    }
    auto child = Path::childOf("/packs/v", "clip.mp4");
    ASSERT_TRUE(child.ok());
    EXPECT_EQ(*child, "/packs/v/clip.mp4");
    auto escape = Path::childOf("/packs/v", "../../etc/passwd");
    ASSERT_FALSE(escape.ok());
    EXPECT_EQ(escape.error().code, "bad-name");
}

}  // namespace
}  // namespace platform
