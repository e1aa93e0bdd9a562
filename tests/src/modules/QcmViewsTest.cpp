#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clip/Library.h"
#include "platform/clip/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/testing/Headless.h"
#include "src/modules/QcmViews.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/Config.h"
#include "src/qcmdata/SerieXml.h"
#include "src/qcmdata/User.h"

namespace modules {
namespace {

using qcm::MainQcm;

// A library symbol as a clip, its parts moved into one when it has no timeline, as the question
// loop makes its clips.
std::shared_ptr<platform::MovieClip> clipOf(platform::Library& library, const char* symbol) {
    auto made = library.create(symbol);
    if (!made) {
        return nullptr;
    }
    if (auto clip = std::dynamic_pointer_cast<platform::MovieClip>(*made)) {
        return clip;
    }
    auto clip = std::make_shared<platform::MovieClip>();
    auto sprite = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(*made);
    while (sprite && sprite->numChildren() > 0) {
        clip->addChild(sprite->getChildAt(0));
    }
    return clip;
}

// The real factory makes every view of a run from each layout's own library.
TEST(QcmViewsTest, MakesEveryViewFromTheLayoutLibrary) {
    for (const char* layout : {"handset", "tablet"}) {
        SCOPED_TRACE(layout);
        MainQcm::reset();
        const bool tablet = std::string(layout) == "tablet";
        MainQcm::isTabletLayout = tablet;
        MainQcm::appW = tablet ? 1024 : 320;
        MainQcm::appH = tablet ? 748 : 480;
        MainQcm::defaultFont = "HelveticaNeue";
        MainQcm::defaultBoldFont = "HelveticaNeue-Bold";
        platform::testing::Headless h(MainQcm::appW, MainQcm::appH, 30);
        auto library = std::make_shared<platform::Library>();
        ASSERT_TRUE(library->addFolder(std::string(ROADCODE_SOURCE_DIR) + "/assets/" + layout));
        QcmViews views(library);
        auto art = std::make_shared<platform::Sprite>();
        h.stage().addChild(art);
        auto slides = std::make_shared<platform::Sprite>();
        art->addChild(slides);
        EXPECT_TRUE(views.makeSurfaceDiapo(slides));
        auto zone = library->createAs<platform::DisplayObjectContainer>("mc_ZoneTexteCl");
        ASSERT_TRUE(zone);
        art->addChild(*zone);
        EXPECT_TRUE(views.makeSurfaceTexte(*zone, art));
        auto bar = clipOf(*library, "mcOutilsCl");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(views.makeOutils(bar, false, 4));
        auto indicator = clipOf(*library, "mcIndicCl");
        ASSERT_TRUE(indicator);
        EXPECT_TRUE(views.makeTimerQ(indicator, 20));
        auto monit = views.makeMonit();
        ASSERT_TRUE(monit);
        EXPECT_TRUE(monit->display());
        auto serie = qcmdata::SerieXml::parse(
            "<morvanixml><info themes=\"L\"/><diapo nodiapo=\"1\" themecode=\"L\" brps=\"A\"/></morvanixml>");
        ASSERT_TRUE(serie.ok());
        auto config = qcmdata::Config::parse("<conf/>");
        ASSERT_TRUE(config.ok());
        auto results = clipOf(*library, "ecranResultat");
        ASSERT_TRUE(results);
        EXPECT_TRUE(views.makeResultatQcm(std::make_shared<qcmdata::SerieXml>(std::move(serie.value())),
                                          std::make_shared<qcmdata::User>("Lou"), results,
                                          std::make_shared<qcmdata::Config>(std::move(config.value())),
                                          nullptr, art, "Bravo."));
        MainQcm::reset();
    }
}

}  // namespace
}  // namespace modules
