#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clip/MovieClip.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"

namespace platform {
class Library;
class MouseEvent;
class TextField;
}  // namespace platform

namespace appdata {

class DownloadBytes;
class DownloadErrorEvent;

// The popup through which the learner downloads content packs, and the controller of that
// download. It serves three requests: the pack of one series (with the offer to load every
// missing series pack instead), every missing series pack, and the lesson pack. Each pack comes
// from the primary content server with the fallback one behind it, into the partial file
// "s<id>.tmp" of the pack folder, and ends as "s<id>.db" ("scours.cdb" for the lessons) once it
// has passed the probe. The shell hears the outcome through the events below.
//
// Its view is the library symbol "spPopLoad": the dimming background "fd" and the content box
// "ct", which holds the title "tfTitre", the loading line "tfInfo", the percentage
// "tfDescription", the close button "bt0", the load-this button "bt1", the load-all button
// "bt2" (each button's label in its text field "tf"), the frame "box" and the separator "separ".
class PopLoad : public platform::MovieClip {
  public:
    static constexpr const char* ON_SHOW_RQT = "on_show";
    static constexpr const char* ON_ABORT = "on_abort_DL_bt_pressed";
    static constexpr const char* ON_COMPLETE = "on_complete";
    static constexpr const char* ON_ERROR = "on_error";

    static constexpr const char* kSymbol = "spPopLoad";
    static constexpr const char* kCloseButton = "bt0";
    static constexpr const char* kLoadThisButton = "bt1";
    static constexpr const char* kLoadAllButton = "bt2";
    static constexpr const char* kCoursId = "cours";
    static constexpr const char* kPrimaryPath = "/qcm/diapos/appDB/";
    static constexpr const char* kFallbackPath = "/app/qcm/assets/diaposExt/appDB/";
    // The tag that follows every server file stem; a new release of the packs changes it.
    static constexpr const char* kStemTag = "v1";

    // The hosts (with their port when it is not 443) of the two content servers: the build's
    // ROADCODE_CONTENT_HOST and ROADCODE_CONTENT_FALLBACK_HOST, by default the local content
    // server. Set them before a download to use others.
    static std::string contentHost;
    static std::string contentFallbackHost;

    // Binds the class to its symbol and builds the popup from the library; an error when the
    // symbol is missing or lacks one of its parts.
    static platform::Result<std::shared_ptr<PopLoad>> create(platform::Library& library);

    PopLoad();
    ~PopLoad() override;

    // Prepares the popup for a request and asks to be shown: pIdS is a series id as text,
    // "cours" for the lesson pack, or empty with pAutoLoadAll for every missing series pack.
    void show(const std::string& pIdS, bool pAutoLoadAll = false);

    // The pack id of the last pack downloaded, set just before "on_complete".
    std::string idToLaunch;

    // Pack id to server file stem, one entry for each of the 71 pack ids.
    static const std::map<std::string, std::string, std::less<>>& obRefDb();
    // "https://" + host + path + stem + ".db"; empty for an id without a stem.
    static std::string packUrl(std::string_view host, std::string_view path, std::string_view pId);

    // The download running now, if any.
    const std::shared_ptr<DownloadBytes>& currentDownload() const { return _dl; }

  protected:
    void childrenReady() override;

  private:
    struct View;

    void onCloseClick(platform::MouseEvent& event);
    void onLoadThisClick(platform::MouseEvent& event);
    void onLoadAllClick(platform::MouseEvent& event);
    void startLoadAll();
    void showLoading();
    void loadDb(const std::string& pId);
    void onDlProgress(platform::Event& event);
    void onDlComplete(platform::Event& event);
    void onDlError(DownloadErrorEvent& event);
    void failurePath();
    void releaseDownload();
    // Sends an outcome on the next turn of the loop, so that it never arrives inside show() or
    // a press, before the caller has had its say.
    void sendLater(const char* type);
    void cancelLater();

    std::unique_ptr<View> _view;
    std::string _currentIdLoad;
    bool _multiLoad = false;
    std::deque<std::string> _tabLoad;
    int _numFileToLoad = 0;
    int _multiLoadIdInfo = 1;
    std::shared_ptr<DownloadBytes> _dl;
    std::string fileTmp;
    std::string fileDest;
    platform::CallHandle _later = 0;
};

}  // namespace appdata
