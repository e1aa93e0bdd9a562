#include "src/rubs/ScreenClasses.h"

#include "src/rubs/MainMenu.h"
#include "src/rubs/PlaceholderRub.h"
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
    {"rubs.MainMenuTestType", make<PlaceholderRub>},
    {"rubs.SerieBase", make<PlaceholderRub>},
    {"rubs.SerieThema", make<PlaceholderRub>},
    {"rubs.Exam", make<PlaceholderRub>},
    {"rubs.SerieOral", make<PlaceholderRub>},
    {"rubs.SeriePiege", make<PlaceholderRub>},
    {"rubs.SerieRecyclage", make<PlaceholderRub>},
    {"rubs.StatsContainer", make<PlaceholderRub>},
    {"rubs.StatsHisto", make<PlaceholderRub>},
    {"rubs.StatsProgress", make<PlaceholderRub>},
    {"rubs.StatsThema", make<PlaceholderRub>},
    {"rubs.StatsComportement", make<PlaceholderRub>},
    // Lessons.
    {"rubs.CoursManager", make<PlaceholderRub>},
    {"rubs.CoursMenu", make<PlaceholderRub>},
    {"rubs.CoursContenu", make<PlaceholderRub>},
    {"rubs.CoursPage", make<PlaceholderRub>},
    {"rubs.CoursVideoPlayer", make<PlaceholderRub>},
    {"rubs.CoursSoundPlayer", make<PlaceholderRub>},
    {"rubs.CoursImgPlayer", make<PlaceholderRub>},
    // Road signs, profiles and preferences.
    {"rubs.Panneaux", make<PlaceholderRub>},
    {"rubs.PanneauxFull", make<PlaceholderRub>},
    {"rubs.UserManager", make<PlaceholderRub>},
    {"rubs.DossierP", make<PlaceholderRub>},
    {"rubs.Prefs", make<PlaceholderRub>},
    {"rubs.Help", make<PlaceholderRub>},
};

}  // namespace

void ScreenClasses::registerAll(ClassRegistry& registry) {
    transition::Transitions::registerClasses(registry);
    for (const Screen& screen : kScreens) {
        registry.registerRub(screen.className, screen.factory);
    }
}

}  // namespace rubs
