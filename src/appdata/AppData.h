#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Value.h"
#include "platform/data/XmlDocument.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/metrics/ScreenMetrics.h"

namespace platform {
class Sprite;
class Stage;
}  // namespace platform

namespace shell {
class AppOrient;
class Footer;
class Header;
class MenuLeft;
class PopHelp;
class PopShare;
class Popup;
}  // namespace shell

namespace lessons {
class GestCoursMenu;
class PopPlayer;
}  // namespace lessons

namespace prefs {
class PopPrefs;
}  // namespace prefs

namespace appdata {

class CurrentUserData;
class PopLoad;

// The road-sign elements of the category shown, with the document that holds them.
struct PanneauxList {
    std::shared_ptr<const platform::XmlDocument> document;
    std::vector<platform::XmlElement> panneaux;
};

// The one process-wide store of the application: every member is class-wide and is reached by
// name from any component. The shell fills the screen metrics, flags, fonts and the registry of
// single instances at start-up; the choice screens write the selection of the next run; the
// profile operations keep the active profile.
class AppData {
  public:
    AppData() = delete;

    // Build constants.
    static constexpr double appVersionRef = 4;
    static inline const std::string relativePath;
    static inline bool& isDesktopDebug = metrics::ScreenMetrics::isDesktopDebug;
    static inline bool& isKindle = metrics::ScreenMetrics::isKindle;
    // Which of the two layouts the launcher loaded; the layouts differ in a few rules of this
    // store (rotation, the title of an oral test).
    static inline bool& isTabletLayout = metrics::ScreenMetrics::isTabletLayout;

    // Screen metrics, platform flags and fonts, set by the shell at start-up; they live in
    // metrics::ScreenMetrics, which the views and the toolkit read without the data store.
    static inline double& appW = metrics::ScreenMetrics::appW;
    static inline double& appH = metrics::ScreenMetrics::appH;
    static inline double& ratio = metrics::ScreenMetrics::ratio;
    static inline bool& isIOS = metrics::ScreenMetrics::isIOS;
    static inline bool& isIOS7p = metrics::ScreenMetrics::isIOS7p;
    static inline bool& isIphoneX = metrics::ScreenMetrics::isIphoneX;
    static inline bool& isAndroTab = metrics::ScreenMetrics::isAndroTab;
    static inline std::string& defaultFont = metrics::ScreenMetrics::defaultFont;
    static inline std::string& defaultBoldFont = metrics::ScreenMetrics::defaultBoldFont;
    static inline std::string& defaultFontLight = metrics::ScreenMetrics::defaultFontLight;
    static inline std::weak_ptr<platform::Stage> refStage;

    // The single chrome and popup instances, each set once by the shell at start-up.
    static inline std::shared_ptr<lessons::GestCoursMenu> gestCoursMenuRef;
    static inline std::shared_ptr<shell::Header> headerMenuRef;
    static inline std::shared_ptr<shell::Footer> footerMenuRef;
    static inline std::shared_ptr<platform::Sprite> footerCoursRef;  // the "footerCours" clip
    static inline std::shared_ptr<shell::Popup> popupMenuRef;
    static inline std::shared_ptr<prefs::PopPrefs> popupPrefRef;
    static inline std::shared_ptr<shell::PopHelp> popupHelp;
    static inline std::shared_ptr<lessons::PopPlayer> popupPlayer;
    static inline std::shared_ptr<PopLoad> popupDL;
    static inline std::shared_ptr<shell::PopShare> popupShareRef;
    static inline std::shared_ptr<shell::MenuLeft> menuLeftRef;
    static inline std::shared_ptr<shell::AppOrient> refAppOrient;

    // Series ids of the four fixed kinds and the theme codes, in display order.
    static const std::vector<int> tabSerieBase;
    static const std::vector<int> tabSerieOral;
    static const std::vector<std::string> tabSeriePieges;
    static const std::vector<int> tabSerieRecycle;
    static const std::vector<std::string> themeCodeBaseSerie;

    // Selection of the next run. idSerieSelected is an integer, a trap series' text id, or in
    // the replay modes the position of the entry in the profile's history.
    static inline platform::Value idSerieSelected = 1;
    static inline std::string modeSerie = "base";
    static inline std::vector<std::string> tabThemeIdSelected;
    static inline std::string histoMode;
    static inline bool noIniThema = false;

    // Profile and history state.
    static inline int currentUserId = 0;
    static inline bool redrawHisto = true;

    // Screen and navigation state. currentRubId is the screen path (an array of ids), null
    // before the first screen change.
    static inline platform::Value currentRubId = nullptr;
    static inline PanneauxList currentPanneauxCat;
    static inline int currentPanneauxId = 0;

    // Content packs.
    static inline std::string fileDirectory;
    static inline bool mediaDB = false;
    static inline std::vector<int> tabIdSerieDb;
    static inline bool isCoursDbLoaded = false;
    static inline std::string refCurrentDL;

    // Whether the application may rotate now; written through setOrientationEnabled.
    static inline bool _orientationEnabled = false;

    // Event types, each holding its own name: plain events without payload that do not bubble.
    static constexpr const char* ON_QCM_LAUNCH_REQUEST = "ON_QCM_LAUNCH_REQUEST";
    static constexpr const char* ON_GO_ORIENTATION_DEFAULT = "ON_GO_ORIENTATION_DEFAULT";
    static constexpr const char* ON_GO_ORIENTATION_LANDSCAPE = "ON_GO_ORIENTATION_LANDSCAPE";
    static constexpr const char* ON_GOSTATS_REQUEST = "ON_GOSTATS_REQUEST";
    static constexpr const char* ON_GODOSSPERSO_REQUEST = "ON_GODOSSPERSO_REQUEST";
    static constexpr const char* ON_GOPREF_REQUEST = "ON_GOPREF_REQUEST";
    static constexpr const char* ON_GOHELP_REQUEST = "ON_GOHELP_REQUEST";

    // Stores the pair as it comes, in that order, and nothing else.
    static void setSerieIdAndMode(platform::Value pId, std::string pMode);

    static bool orientationEnabled() { return _orientationEnabled; }
    // In the handset layout the stage's automatic rotation follows first (a refusal is written
    // to the trace log); the flag is stored either way.
    static void setOrientationEnabled(bool value);

    // Profiles. The list holds {id, username} records in order of creation; every caller gets
    // this same array, which the operations below keep up to date.
    static const platform::Value& getUserList();
    static platform::Status createUser(const std::string& name, const std::string& mail = "");
    // Loads the profile's records first, and only then makes it the active profile; when the
    // load fails, the active profile stays as it was.
    static platform::Status setCurrentUserData(int id);
    // The active profile, or null before the first selection.
    static std::shared_ptr<CurrentUserData> currentUserData();
    // Drops the profile from the registry; its record files stay on disk.
    static platform::Status removeUser(int id);
    // Deletes the folder of a profile that is no longer listed: its three records and its answer
    // records. A listed profile, or an id that no profile could have, is refused ("listed",
    // "bad-name") and nothing is deleted; a folder already gone is no error. The active profile
    // stays loaded even when its folder goes: the caller selects another one.
    static platform::Status removeUserRecords(int id);
    static platform::Status changeUserInfo(const std::string& name, const std::string& mail);
    // One record file, relative to the application-storage folder.
    static platform::Result<platform::Value> readObjectOnAppStorage(std::string_view relativePath);
    static platform::Status writeObjectOnAppStorage(std::string_view relativePath,
                                                    const platform::Value& value);
    // The share-invitation counter kept in the profile registry.
    static platform::Result<int> socialShareInvit(bool pDone = false);

    // The position from 1 of a series id in a list of its kind, by strict equality of kind
    // and value (a trap series' text id in tabSeriePieges, a number in the others); 0 when the
    // id is not in the list.
    static int positionInList(const std::vector<int>& list, const platform::Value& id);
    static int positionInList(const std::vector<std::string>& list, const platform::Value& id);

    // Puts every member back to its value at process start; for tests.
    static void reset();

    // The pack folder, the catalogue, the generated series, the engine configuration and the
    // one-time migrations, under the store's own names (see PackFolder, QuestionCatalogue,
    // SerieConf and StorageMigrations).
    static void ini();
    // Chooses the pack folder again (the tablet layout on Android, when it finds none).
    static void getAndroStoragePath();
    static platform::Result<std::string> checkFileDir(bool pIsIOS = false);
    static bool checkDbSerie(const platform::Value& pId = platform::Value::null());
    static bool checkDbIntegrity(const platform::Value& pId);
    static platform::Result<std::vector<platform::Value>> getTestsListToDL();
    static platform::Status doFullXML();
    static platform::Result<std::string> getSerieThema();
    static platform::Result<std::string> getSerieExam();
    static platform::Result<QuestionCatalogue::HistoSpecial> getSerieHistoSpecial();
    static platform::Result<platform::XmlDocument> getXmlSerieConf();
    static platform::Status update2018();
};

}  // namespace appdata
