#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ModulesFixture.h"
#include "platform/text/TextField.h"
#include "src/modules/Outils.h"
#include "src/qcm/QcmUtils.h"

namespace modules {
namespace {

class QuizHeaderBandTest : public testing::ModulesFixture {};

// The run's header band holds, from the left, the tool bar's quit button (the results button in a
// review), the header's title, the text zone's question number centred in the band, and the
// countdown indicator left of the help icon. At the ratio of each reference device, scaled as the
// run scales them, none of them reaches over another, and the number shows on the bar.
TEST_F(QuizHeaderBandTest, TheTitleStandsClearOfTheButtonsTheQuestionNumberAndTheIndicator) {
    struct Case {
        const char* layout;
        double ratio;
    };
    for (const Case& c : {Case{"handset", 750.0 / 320}, Case{"handset", 1125.0 / 320},
                          Case{"handset", 720.0 / 320}, Case{"tablet", 1.5}, Case{"tablet", 1200.0 / 1024}}) {
        SCOPED_TRACE(std::string(c.layout) + " ratio " + std::to_string(c.ratio));
        useLayout(c.layout, c.ratio);
        Outils::bindClasses(*library);
        load("mcHeaderBg.svg");
        load("mcIndicCl.svg");
        load("mcOutilsCl.svg");
        load("mc_ZoneTexteCl.svg");
        auto header = make("mcHeaderBg");
        auto indicator = make("mcIndicCl");
        auto tools = make("mcOutilsCl");
        ASSERT_TRUE(header && indicator && tools);
        header->addChild(indicator);
        qcm::QcmUtils::changeInnerRatio(*header);
        Outils bar(tools);
        h.stage().addChild(header);
        h.stage().addChild(tools);

        auto title = header->child<platform::TextField>("tfTitre");
        ASSERT_TRUE(title);
        const double titleLeft = title->x();
        const double titleRight = title->x() + title->textWidth() + 4;
        for (const char* button : {"btQuit", "btResultat"}) {
            auto bt = tools->child<platform::DisplayObjectContainer>(button);
            ASSERT_TRUE(bt) << button;
            auto label = bt->child<platform::TextField>("tf");
            ASSERT_TRUE(label) << button;
            const double labelRight = label->getBounds(&h.stage()).x + label->textWidth() + 4;
            EXPECT_LE(labelRight, titleLeft) << button;
        }
        // The question number, its two fields scaled by the ratio and the strip centred.
        auto zone = library->createAs<platform::DisplayObjectContainer>("mc_ZoneTexteCl");
        ASSERT_TRUE(zone) << zone.error().describe();
        auto strip = (*zone)->child<platform::DisplayObjectContainer>("ctTf");
        ASSERT_TRUE(strip);
        double stripWidth = 0;
        for (const char* name : {"tfType", "tfNumQuest"}) {
            auto field = strip->child<platform::TextField>(name);
            ASSERT_TRUE(field) << name;
            EXPECT_NE(field->textColor(), 0xFFFFFFu) << name << " is drawn on the white bar";
            stripWidth = std::max(stripWidth, (field->x() + field->textWidth()) * c.ratio);
        }
        const double stripLeft = (qcm::MainQcm::appW - stripWidth) / 2;
        if (!title->text().empty()) {
            EXPECT_LE(titleRight, stripLeft);
        }
        // The room the portrait layout leaves left of the indicator (tablet: 10 x ratio less).
        const double icons = header->getChildByName("ctIco")->width();
        const double room = qcm::MainQcm::appW - icons - indicator->width() -
                            (qcm::MainQcm::isTabletLayout ? 10 * c.ratio : 0);
        EXPECT_LE(titleRight, room);
        h.stage().removeChildren();
    }
}

}  // namespace
}  // namespace modules
