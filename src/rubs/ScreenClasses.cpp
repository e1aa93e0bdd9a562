#include "src/rubs/ScreenClasses.h"

#include "src/rubs/CoursContenu.h"
#include "src/rubs/CoursManager.h"
#include "src/rubs/CoursMenu.h"
#include "src/rubs/CoursPage.h"
#include "src/rubs/DossierP.h"
#include "src/rubs/Exam.h"
#include "src/rubs/Help.h"
#include "src/rubs/MainMenu.h"
#include "src/rubs/MainMenuTestType.h"
#include "src/rubs/Panneaux.h"
#include "src/rubs/PanneauxFull.h"
#include "src/rubs/Prefs.h"
#include "src/rubs/SerieBase.h"
#include "src/rubs/SerieOral.h"
#include "src/rubs/SeriePiege.h"
#include "src/rubs/SerieRecyclage.h"
#include "src/rubs/SerieThema.h"
#include "src/rubs/StatsComportement.h"
#include "src/rubs/StatsContainer.h"
#include "src/rubs/StatsHisto.h"
#include "src/rubs/StatsProgress.h"
#include "src/rubs/StatsThema.h"
#include "src/rubs/UserManager.h"
#include "src/shell/BackgroundMain.h"
#include "src/transition/Transitions.h"

namespace rubs {
namespace {

using tirvel::display::ClassRegistry;
using tirvel::display::RubManager;
using tirvel::display::RubNode;

template <class T>
std::shared_ptr<RubManager> make(const RubNode& node) {
    return std::make_shared<T>(node);
}

struct Screen {
    const char* className;
    ClassRegistry::RubFactory factory;
};

// Each screen class name of the screen map, and what is built for it.
const Screen kScreens[] = {
    {"rubs.MainMenu", make<MainMenu>},
    {shell::BackgroundMain::kClassName, make<shell::BackgroundMain>},
    // Tests and statistics.
    {"rubs.MainMenuTestType", make<MainMenuTestType>},
    {"rubs.SerieBase", make<SerieBase>},
    {"rubs.SerieThema", make<SerieThema>},
    {"rubs.Exam", make<Exam>},
    {"rubs.SerieOral", make<SerieOral>},
    {"rubs.SeriePiege", make<SeriePiege>},
    {"rubs.SerieRecyclage", make<SerieRecyclage>},
    {"rubs.StatsContainer", make<StatsContainer>},
    {"rubs.StatsHisto", make<StatsHisto>},
    {"rubs.StatsProgress", make<StatsProgress>},
    {"rubs.StatsThema", make<StatsThema>},
    {"rubs.StatsComportement", make<StatsComportement>},
    // Lessons.
    {"rubs.CoursManager", make<CoursManager>},
    {"rubs.CoursMenu", make<CoursMenu>},
    {"rubs.CoursContenu", make<CoursContenu>},
    {"rubs.CoursPage", make<CoursPage>},
    // The lesson page container's player screens, which no request opens (the lesson player is
    // lessons::PopPlayer, a popup): plain containers, as the toolkit's own, showing nothing of their own.
    {"rubs.CoursVideoPlayer", make<RubManager>},
    {"rubs.CoursSoundPlayer", make<RubManager>},
    {"rubs.CoursImgPlayer", make<RubManager>},
    // Road signs, profiles and preferences.
    {"rubs.Panneaux", make<Panneaux>},
    {"rubs.PanneauxFull", make<PanneauxFull>},
    {"rubs.UserManager", make<UserManager>},
    {"rubs.DossierP", make<DossierP>},
    {"rubs.Prefs", make<Prefs>},
    {"rubs.Help", make<Help>},
};

}  // namespace

void ScreenClasses::registerAll(ClassRegistry& registry) {
    transition::Transitions::registerClasses(registry);
    for (const Screen& screen : kScreens) {
        registry.registerRub(screen.className, screen.factory);
    }
}

}  // namespace rubs
