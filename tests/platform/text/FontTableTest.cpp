/*
 * Checks that FontTable turns a font name with bold and italic flags into one fixed font file, so
 * that text has the same measurements everywhere. Names it does not know lead to one default face,
 * and the font map is tied to a configuration file of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/text/FontTable.h"

namespace platform {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The length is tested first because the subtraction is unsigned: with a shorter s it would
    // wrap round to a huge position, and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The faces are pinned: text measures the same on every machine that runs these tests.
TEST(FontTable, NamesMapToThePinnedFiles) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        const char* file;
    };
    // A "-Bold" name and the bold flag lead to the same file. HelveticaNeue-Light changes family
    // when bold is asked for, from Open Sans to Liberation Sans.
    for (const Case& c : {
             Case{"HelveticaNeue", false, false, "/liberation2/LiberationSans-Regular.ttf"},
             Case{"HelveticaNeue-Bold", false, false, "/liberation2/LiberationSans-Bold.ttf"},
             Case{"HelveticaNeue", true, false, "/liberation2/LiberationSans-Bold.ttf"},
             Case{"HelveticaNeue", false, true, "/liberation2/LiberationSans-Italic.ttf"},
             Case{"HelveticaNeue-Light", false, false, "/open-sans/OpenSans-Light.ttf"},
             Case{"HelveticaNeue-Light", true, false, "/liberation2/LiberationSans-Bold.ttf"},
             Case{"ArialRoundedMTBold", false, false, "/comfortaa/Comfortaa-Bold.ttf"},
             Case{"", false, false, "/liberation2/LiberationSans-Regular.ttf"},
             Case{"Zapf Fantasy", false, false, "/liberation2/LiberationSans-Regular.ttf"},
             Case{"DejaVu Sans", false, false, "/liberation2/LiberationSans-Regular.ttf"},
         }) {
        // Only the end of the path is compared, so the folder that holds the fonts may differ.
        EXPECT_TRUE(endsWith(FontTable::fileFor(c.name, c.bold, c.italic), c.file))
            << c.name << (c.bold ? " bold" : "") << (c.italic ? " italic" : "") << ": "
            << FontTable::fileFor(c.name, c.bold, c.italic);
    }
}

TEST(FontTable, UnknownNamesGiveTheDefaultFace) {
    // Compares addresses: both names must give the very same entry, not merely an equal one.
    EXPECT_EQ(&FontTable::resolve("no such font"), &FontTable::resolve(""));
    // The name is in lower case here, so the lookup must ignore case.
    EXPECT_EQ(FontTable::resolve("helveticaneue-light").family, "Open Sans");
    // Called for its effect: by the time it returns, FONTCONFIG_FILE has to name the table's own
    // file.
    FontTable::fontMap();
    const char* config = std::getenv("FONTCONFIG_FILE");
    // Has to stop the test, since building a std::string from a null pointer is undefined.
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(std::string(config), FontTable::configFile());
}

}  // namespace
}  // namespace platform
