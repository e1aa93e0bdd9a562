#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip/Loader.h"
#include "platform/core/Result.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Sound.h"
#include "platform/render/BitmapData.h"
#include "platform/sqlite/SqlRows.h"
#include "platform/storage/FileSystem.h"

namespace qcmdata {
class SerieXml;
}  // namespace qcmdata

namespace qcm {

// Reads the media of one question slide at a time from the content pack that holds it, and
// tells the question loop when the slide is ready: the question's picture or animation, its
// voice-over, the correction's animation, and for a video slide the video file written into the
// pack folder's video folder "v/". Only the requested slides are held, each under its question
// number in diapoElements until clearDiapo.
//
// A request opens its own read-only connection on the pack "s<refdb>.db" of the host's
// fileDirectory and reads the two or three rows of the slide. Rows go to their role by exact
// name. Every element then either completes or fails its slide: the slide completes
// ("diapoLoaded") once each of its elements is done; the first failure fails it
// ("diapoLoadFailed", with the question number as its data, an int), and the failure stays on
// the entry, so a wait that starts later sees it at once. Either event is sent at most once per
// request and never inside the call that asked for the slide.
//
// A new request closes the connection of the one before: a request whose rows have not arrived
// is dropped and leaves no entry. A request whose rows have arrived goes on with its own entry
// and slide number, whatever is requested after it, until it completes, fails or is cleared.
class MediasLoader : public platform::EventDispatcher {
  public:
    static constexpr const char* DIAPO_LOADED = "diapoLoaded";
    static constexpr const char* DIAPO_LOAD_FAILED = "diapoLoadFailed";
    static constexpr const char* RESSOURCE_LOADED = "ressourceLoaded";

    // The media of one slide.
    struct DiapoElement {
        // The question's picture or animation; nothing is loaded into it for a video question.
        platform::LoaderPtr q = std::make_shared<platform::Loader>();
        // The voice-over; none when the slide names none.
        std::shared_ptr<platform::Sound> qs;
        // The correction's animation, stopped once the slide is complete; nothing is loaded into
        // it for a video correction.
        platform::LoaderPtr r = std::make_shared<platform::Loader>();
        bool isLoaded = false;
        // Always none.
        platform::BitmapDataPtr vignette;
        // Why the slide cannot complete; once set, isLoaded stays false.
        std::optional<platform::Error> failure;
    };
    using DiapoElementPtr = std::shared_ptr<DiapoElement>;

    // Resources of the run: the host stores its library clip in lib; nothing sets the others.
    struct Ressources {
        platform::DisplayObjectPtr lib;
        platform::DisplayObjectPtr intro;
        platform::DisplayObjectPtr outro;
    };

    // The two base paths are kept for the file-based loading; media from packs do not use them.
    explicit MediasLoader(std::string pUrlBaseDiapo = {}, std::string pUrlBaseModules = {});
    ~MediasLoader() override;

    // Starts loading slide pId of the series pXML and returns at once. Nothing happens for a
    // slide that already has an entry or that the series lacks; either way the connection of
    // the previous request is closed.
    virtual void loadDiapo(int pId, std::shared_ptr<const qcmdata::SerieXml> pXML);
    // Frees slide pId: stops and unloads its animations, drops its voice-over, removes its
    // entry, and drops its request, so nothing of it arrives later. A slide without entry or
    // request is ignored.
    virtual void clearDiapo(int pId);
    // Does nothing: a run from packs has no resource files.
    void loadRessource(const std::string& pLinkLib = {}, const std::string& pLinkIntro = {},
                       const std::string& pLinkOutro = {});
    // Sends "ressourceLoaded".
    void onRessourceLoaded();

    // The entry of a slide, or none.
    DiapoElementPtr diapoElement(int pId) const;

    std::map<int, DiapoElementPtr> diapoElements;
    // The slide of the last request, and its series.
    int currentDiapo = 0;
    std::shared_ptr<const qcmdata::SerieXml> currentXML;
    Ressources ressourceElements;
    // Created empty and never filled.
    std::vector<platform::LoaderPtr> cmlDiapoArray;

  private:
    struct Request;
    using RequestPtr = std::shared_ptr<Request>;

    void openPack(const RequestPtr& pRequest, const std::string& pPath);
    void readRows(const RequestPtr& pRequest);
    void onRows(const RequestPtr& pRequest, platform::Result<platform::SqlRows> pRows);
    platform::Status startElements(const RequestPtr& pRequest, platform::SqlRows& pRows);
    platform::Status startAnimation(const RequestPtr& pRequest, const platform::LoaderPtr& pLoader,
                                    const platform::Bytes& pBlob, bool Request::*pDone);
    platform::Status writeVideo(const std::string& pName, const platform::Bytes& pBlob, std::int64_t pLength);
    platform::Status startVoiceOver(const RequestPtr& pRequest, platform::Bytes pBlob);
    void elementDone(const RequestPtr& pRequest);
    void complete(const RequestPtr& pRequest);
    void fail(const RequestPtr& pRequest, const platform::Error& pError);
    void failSoon(int pId, const platform::Error& pError);
    void drop(const RequestPtr& pRequest);

    std::string _urlBaseDiapo;
    std::string _urlBaseModules;
    // The request still opening its pack or reading its rows.
    RequestPtr _reading;
    // Requests whose entry exists and whose elements are still coming, by slide number.
    std::map<int, RequestPtr> _loading;
};

}  // namespace qcm
