#include "src/appdata/AppData.h"

#include "platform/core/TraceLog.h"
#include "platform/display/Stage.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
#include "src/appdata/ProfileRegistry.h"
#include "src/appdata/QuestionCatalogue.h"
#include "src/appdata/RecordFiles.h"
#include "src/appdata/SerieConf.h"
#include "src/appdata/StorageMigrations.h"

namespace appdata {

namespace {

std::vector<int> range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<std::string> trapIds() {
    std::vector<std::string> ids;
    for (int n = 1; n <= 12; ++n) {
        ids.push_back("p" + std::to_string(n));
    }
    return ids;
}

}  // namespace

const std::vector<int> AppData::tabSerieBase = range(1, 45);
const std::vector<int> AppData::tabSerieOral = range(10001, 10010);
const std::vector<std::string> AppData::tabSeriePieges = trapIds();
const std::vector<int> AppData::tabSerieRecycle = range(10011, 10013);
const std::vector<std::string> AppData::themeCodeBaseSerie = {"L",  "C", "R", "U", "D",
                                                              "PS", "P", "M", "S", "E"};

void AppData::setSerieIdAndMode(platform::Value pId, std::string pMode) {
    idSerieSelected = std::move(pId);
    modeSerie = std::move(pMode);
}

void AppData::setOrientationEnabled(bool value) {
    if (!isTabletLayout) {
        std::shared_ptr<platform::Stage> stage = refStage.lock();
        if (!stage) {
            platform::trace("error: automatic rotation not set to " + std::string(value ? "on" : "off") +
                            ": no stage");
        } else if (!stage->setAutoOrients(value)) {
            platform::trace("error: the device refused to set automatic rotation " +
                            std::string(value ? "on" : "off"));
        }
    }
    _orientationEnabled = value;
}

const platform::Value& AppData::getUserList() {
    return ProfileRegistry::list();
}

platform::Status AppData::createUser(const std::string& name, const std::string& mail) {
    return ProfileRegistry::create(name, mail);
}

platform::Status AppData::setCurrentUserData(int id) {
    return ProfileRegistry::select(id);
}

std::shared_ptr<CurrentUserData> AppData::currentUserData() {
    return ProfileRegistry::current();
}

platform::Status AppData::removeUser(int id) {
    return ProfileRegistry::remove(id);
}

platform::Status AppData::removeUserRecords(int id) {
    return ProfileRegistry::removeRecords(id);
}

platform::Status AppData::changeUserInfo(const std::string& name, const std::string& mail) {
    return ProfileRegistry::rename(name, mail);
}

platform::Result<platform::Value> AppData::readObjectOnAppStorage(std::string_view relativePath) {
    return RecordFiles::read(relativePath);
}

platform::Status AppData::writeObjectOnAppStorage(std::string_view relativePath,
                                                  const platform::Value& value) {
    return RecordFiles::write(relativePath, value);
}

platform::Result<int> AppData::socialShareInvit(bool pDone) {
    return ProfileRegistry::socialShareInvit(pDone);
}

int AppData::positionInList(const std::vector<int>& list, const platform::Value& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (id.strictEquals(platform::Value(list[i]))) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int AppData::positionInList(const std::vector<std::string>& list, const platform::Value& id) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (id.strictEquals(platform::Value(list[i]))) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

void AppData::reset() {
    isDesktopDebug = false;
    isKindle = false;
    isTabletLayout = false;
    appW = 1024;
    appH = 748;
    ratio = 1;
    isIOS = false;
    isIOS7p = false;
    isIphoneX = false;
    isAndroTab = false;
    defaultFont = "HelveticaNeue-Bold";
    defaultBoldFont = "HelveticaNeue";
    defaultFontLight = "HelveticaNeue-Light";
    refStage.reset();
    gestCoursMenuRef.reset();
    headerMenuRef.reset();
    footerMenuRef.reset();
    footerCoursRef.reset();
    popupMenuRef.reset();
    popupPrefRef.reset();
    popupHelp.reset();
    popupPlayer.reset();
    popupDL.reset();
    popupShareRef.reset();
    menuLeftRef.reset();
    refAppOrient.reset();
    idSerieSelected = 1;
    modeSerie = "base";
    tabThemeIdSelected.clear();
    histoMode.clear();
    noIniThema = false;
    currentUserId = 0;
    redrawHisto = true;
    currentRubId = nullptr;
    currentPanneauxCat = {};
    currentPanneauxId = 0;
    fileDirectory.clear();
    mediaDB = false;
    tabIdSerieDb.clear();
    isCoursDbLoaded = false;
    refCurrentDL.clear();
    _orientationEnabled = false;
    ProfileRegistry::reset();
}

void AppData::ini() {
    PackFolder::ini();
}

void AppData::getAndroStoragePath() {
    PackFolder::ini();
}

platform::Result<std::string> AppData::checkFileDir(bool pIsIOS) {
    return PackFolder::checkFileDir(pIsIOS);
}
bool AppData::checkDbSerie(const platform::Value& pId) {
    return PackFolder::checkDbSerie(pId);
}
bool AppData::checkDbIntegrity(const platform::Value& pId) {
    return PackFolder::checkDbIntegrity(pId);
}
platform::Result<std::vector<platform::Value>> AppData::getTestsListToDL() {
    return PackFolder::getTestsListToDL();
}
platform::Status AppData::doFullXML() {
    return QuestionCatalogue::doFullXML();
}
platform::Result<std::string> AppData::getSerieThema() {
    return QuestionCatalogue::getSerieThema();
}
platform::Result<std::string> AppData::getSerieExam() {
    return QuestionCatalogue::getSerieExam();
}
platform::Result<QuestionCatalogue::HistoSpecial> AppData::getSerieHistoSpecial() {
    return QuestionCatalogue::getSerieHistoSpecial();
}
platform::Result<platform::XmlDocument> AppData::getXmlSerieConf() {
    return SerieConf::getXmlSerieConf();
}
platform::Status AppData::update2018() {
    return StorageMigrations::update2018();
}

}  // namespace appdata
