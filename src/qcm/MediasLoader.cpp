#include "src/qcm/MediasLoader.h"

#include <any>
#include <functional>

#include "platform/clip/MovieClip.h"
#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/media/SoundDecoder.h"
#include "platform/sqlite/AsyncSqlConnection.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Path.h"
#include "src/appdata/PackCheck.h"
#include "src/appdata/PackFolder.h"
#include "src/appdata/SeriePack.h"
#include "src/qcm/MainQcm.h"
#include "src/qcmdata/Diapo.h"
#include "src/qcmdata/SerieXml.h"

namespace qcm {

namespace {

using platform::Error;
using platform::Result;
using platform::Status;

// The path of the slide's pack, once what the slide names has passed the checks: a pack folder,
// a series pack id, and three distinct plain file names (the voice-over may be absent).
Result<std::string> packPathOf(const std::string& refdb, const std::string& question,
                               const std::string& correction, const std::string& voice) {
    if (!platform::Path::isAbsolute(MainQcm::fileDirectory)) {
        return Error{"no-pack-folder", "the pack folder is not set"};
    }
    if (refdb == "cours" || !appdata::PackFolder::isKnownPackId(refdb)) {
        return Error{"bad-pack-id", "refdb \"" + refdb + "\" is not a series pack"};
    }
    for (const std::string* name : {&question, &correction}) {
        if (Status safe = platform::Path::checkName(*name); !safe) {
            return safe.error();
        }
    }
    if (!voice.empty()) {
        if (Status safe = platform::Path::checkName(voice); !safe) {
            return safe.error();
        }
    }
    if (question == correction || voice == question || voice == correction) {
        return Error{"same-file", "the question, correction and voice-over must be three files"};
    }
    return platform::Path::childOf(MainQcm::fileDirectory, appdata::PackFolder::packFileName(refdb));
}

// The pack row type a media name takes.
std::string rowTypeOf(const std::string& name) {
    return qcmdata::Diapo::isVideoName(name) ? "mp4" : "swf";
}

}  // namespace

// One request for a slide: its names, its connection while it reads the pack, then its entry
// and which of its elements are done.
struct MediasLoader::Request {
    int number = 0;
    std::string question;
    std::string correction;
    std::string voice;  // empty when the slide has no voice-over
    std::unique_ptr<platform::AsyncSqlConnection> db = std::make_unique<platform::AsyncSqlConnection>();
    DiapoElementPtr entry;
    bool questionDone = false;
    bool correctionDone = false;
    bool voiceDone = false;
    bool ended = false;
    platform::SoundDecoder voiceDecoder;

    bool allDone() const { return questionDone && correctionDone && (voice.empty() || voiceDone); }
};

MediasLoader::MediasLoader(std::string pUrlBaseDiapo, std::string pUrlBaseModules)
    : _urlBaseDiapo(std::move(pUrlBaseDiapo)), _urlBaseModules(std::move(pUrlBaseModules)) {}

MediasLoader::~MediasLoader() {
    if (_reading) {
        drop(_reading);
    }
    std::map<int, RequestPtr> loading = std::move(_loading);
    for (auto& [number, request] : loading) {
        drop(request);
    }
}

MediasLoader::DiapoElementPtr MediasLoader::diapoElement(int pId) const {
    auto found = diapoElements.find(pId);
    return found == diapoElements.end() ? nullptr : found->second;
}

void MediasLoader::loadDiapo(int pId, std::shared_ptr<const qcmdata::SerieXml> pXML) {
    if (_reading) {
        drop(_reading);
        _reading.reset();
    }
    if (diapoElements.count(pId) != 0) {
        return;
    }
    currentDiapo = pId;
    currentXML = std::move(pXML);
    const qcmdata::Diapo* diapo = currentXML ? currentXML->diapo(pId) : nullptr;
    if (!diapo) {
        return;
    }
    auto request = std::make_shared<Request>();
    request->number = pId;
    request->question = qcmdata::Diapo::packFileName(diapo->questionMedia());
    request->correction = qcmdata::Diapo::packFileName(diapo->rAnim);
    request->voice = qcmdata::Diapo::packFileName(diapo->qSound);
    Result<std::string> path =
        packPathOf(diapo->refdb, request->question, request->correction, request->voice);
    if (!path) {
        failSoon(pId, path.error());
        return;
    }
    _reading = request;
    openPack(request, *path);
}

void MediasLoader::openPack(const RequestPtr& pRequest, const std::string& pPath) {
    // The connection belongs to the request: once it is closed nothing of it comes back.
    // A pack comes from the network: it is read under the pack limits, once its schema has
    // passed the pack check.
    pRequest->db->openReadOnly(
        pPath,
        [this, weak = std::weak_ptr<Request>(pRequest)](Status opened) {
            RequestPtr request = weak.lock();
            if (!request) {
                return;
            }
            if (!opened) {
                fail(request, opened.error());
                return;
            }
            readRows(request);
        },
        appdata::PackCheck::limits(), &appdata::PackCheck::checkSchema);
}

void MediasLoader::readRows(const RequestPtr& pRequest) {
    auto bound = [](const std::string& name) {
        return name.empty() ? platform::SqlValue() : platform::SqlValue(name);
    };
    pRequest->db->query(std::string(appdata::SeriePack::kQuestionRowsSql),
                        {bound(pRequest->question), bound(pRequest->correction), bound(pRequest->voice)},
                        [this, weak = std::weak_ptr<Request>(pRequest)](Result<platform::SqlRows> rows) {
                            if (RequestPtr request = weak.lock()) {
                                onRows(request, std::move(rows));
                            }
                        });
}

void MediasLoader::onRows(const RequestPtr& pRequest, Result<platform::SqlRows> pRows) {
    if (_reading == pRequest) {
        _reading.reset();
    }
    pRequest->db->close();
    if (!pRows) {
        fail(pRequest, pRows.error());
        return;
    }
    if (diapoElements.count(pRequest->number) != 0) {
        // Only a newer request for the same slide makes an entry, and it closes this one first.
        drop(pRequest);
        return;
    }
    pRequest->entry = std::make_shared<DiapoElement>();
    if (!pRequest->voice.empty()) {
        pRequest->entry->qs = std::make_shared<platform::Sound>();
    }
    diapoElements[pRequest->number] = pRequest->entry;
    _loading[pRequest->number] = pRequest;
    if (Status started = startElements(pRequest, *pRows); !started) {
        fail(pRequest, started.error());
        return;
    }
    elementDone(pRequest);
}

Status MediasLoader::startElements(const RequestPtr& pRequest, platform::SqlRows& pRows) {
    struct Role {
        const std::string* name;
        std::string type;
        bool Request::*done;
        platform::LoaderPtr loader;
        std::vector<platform::SqlValue>* row = nullptr;
    };
    Request& request = *pRequest;
    std::vector<Role> roles = {
        {&request.question, rowTypeOf(request.question), &Request::questionDone, request.entry->q},
        {&request.correction, rowTypeOf(request.correction), &Request::correctionDone, request.entry->r},
    };
    if (!request.voice.empty()) {
        roles.push_back({&request.voice, "mp3", &Request::voiceDone, nullptr});
    }
    // Each name must have exactly one row, of the type its role takes.
    for (std::vector<platform::SqlValue>& row : pRows.rows) {
        const std::string filename = row[0].text();
        for (Role& role : roles) {
            if (filename != *role.name) {
                continue;
            }
            if (role.row) {
                return Error{"duplicate-row", "the pack holds two rows named " + filename};
            }
            role.row = &row;
        }
    }
    for (const Role& role : roles) {
        if (!role.row) {
            return Error{"missing-row", "the pack holds no row named " + *role.name};
        }
        const std::string type = (*role.row)[1].text();
        if (type != role.type) {
            return Error{"bad-row-type",
                         *role.name + " is a \"" + type + "\" row, not \"" + role.type + "\""};
        }
    }
    for (const Role& role : roles) {
        std::vector<platform::SqlValue>& row = *role.row;
        Status started;
        if (role.type == "swf") {
            started = startAnimation(pRequest, role.loader, row[3].takeBytes(), role.done);
        } else if (role.type == "mp4") {
            started = writeVideo(*role.name, row[3].takeBytes(), row[2].toInt());
            request.*role.done = started.ok();
        } else {
            started = startVoiceOver(pRequest, row[3].takeBytes());
        }
        if (!started) {
            return started;
        }
    }
    return Status::success();
}

Status MediasLoader::startAnimation(const RequestPtr& pRequest, const platform::LoaderPtr& pLoader,
                                    const platform::Bytes& pBlob, bool Request::*pDone) {
    Result<platform::Bytes> file = appdata::SeriePack::amf3ByteArray(pBlob);
    if (!file) {
        return file.error();
    }
    platform::ListenerOptions options;
    options.owner = pRequest.get();
    options.life = std::weak_ptr<Request>(pRequest);
    const std::shared_ptr<platform::LoaderInfo>& info = pLoader->contentLoaderInfo();
    info->addEventListener(
        platform::Event::COMPLETE,
        [this, weak = std::weak_ptr<Request>(pRequest), pDone](platform::Event&) {
            if (RequestPtr request = weak.lock()) {
                (*request).*pDone = true;
                elementDone(request);
            }
        },
        options);
    info->addEventListener(
        platform::LoaderInfo::IO_ERROR,
        [this, weak = std::weak_ptr<Request>(pRequest), info = info.get()](platform::Event&) {
            if (RequestPtr request = weak.lock()) {
                fail(request, Error{"load-failed", info->errorText()});
            }
        },
        options);
    pLoader->loadBytes(std::move(*file));
    return Status::success();
}

Status MediasLoader::writeVideo(const std::string& pName, const platform::Bytes& pBlob,
                                std::int64_t pLength) {
    Result<platform::Bytes> video = appdata::SeriePack::tail(pBlob, pLength);
    if (!video) {
        return video.error();
    }
    Result<std::string> folder =
        platform::Path::childOf(MainQcm::fileDirectory, appdata::PackFolder::kVideoFolder);
    if (!folder) {
        return folder.error();
    }
    Result<std::string> path = platform::Path::childOf(*folder, pName);
    if (!path) {
        return path.error();
    }
    // Written once per run: the folder is emptied when the next run starts. The video can be
    // made again from its pack, so the write is not flushed to disk.
    if (platform::FileSystem::exists(*path)) {
        return Status::success();
    }
    return platform::AtomicFile::replace(*path, *video, platform::AtomicFile::Durability::NoSync);
}

Status MediasLoader::startVoiceOver(const RequestPtr& pRequest, platform::Bytes pBlob) {
    // Decoded on a worker; the decode is dropped with the request.
    const bool started = pRequest->voiceDecoder.decode(
        std::move(pBlob), [this, weak = std::weak_ptr<Request>(pRequest)](Result<platform::Sound> sound) {
            RequestPtr request = weak.lock();
            if (!request || request->ended) {
                return;
            }
            if (!sound) {
                fail(request, sound.error());
                return;
            }
            *request->entry->qs = std::move(*sound);
            request->voiceDone = true;
            elementDone(request);
        });
    if (!started) {
        return Error{"no-loop", "no event loop to decode the voice-over on"};
    }
    return Status::success();
}

void MediasLoader::elementDone(const RequestPtr& pRequest) {
    if (!pRequest->ended && pRequest->allDone()) {
        complete(pRequest);
    }
}

void MediasLoader::complete(const RequestPtr& pRequest) {
    drop(pRequest);
    const int number = pRequest->number;
    if (diapoElement(number) != pRequest->entry) {
        platform::trace("MediasLoader: slide " + std::to_string(number) + " was cleared before it completed");
        return;
    }
    DiapoElement& entry = *pRequest->entry;
    entry.vignette = nullptr;
    entry.isLoaded = true;
    // The correction waits, stopped, until it is shown.
    if (auto timeline = std::dynamic_pointer_cast<platform::MovieClip>(entry.r->content())) {
        timeline->stop();
    }
    dispatchEvent(DIAPO_LOADED);
}

void MediasLoader::fail(const RequestPtr& pRequest, const Error& pError) {
    if (pRequest->ended) {
        return;
    }
    if (_reading == pRequest) {
        _reading.reset();
    }
    drop(pRequest);
    const int number = pRequest->number;
    DiapoElementPtr entry = pRequest->entry;
    if (!entry) {
        if (diapoElements.count(number) != 0) {
            return;  // another request's entry; only a newer request for this slide makes one
        }
        // The failure is kept on an entry of its own, so that a later wait sees it.
        entry = std::make_shared<DiapoElement>();
        diapoElements[number] = entry;
    } else {
        entry->q->close();
        entry->r->close();
    }
    entry->failure = pError;
    platform::trace("MediasLoader: slide " + std::to_string(number) + " cannot load: " + pError.describe());
    if (diapoElement(number) == entry) {
        dispatchEvent(platform::Event(DIAPO_LOAD_FAILED, std::any(number)));
    }
}

void MediasLoader::failSoon(int pId, const Error& pError) {
    auto entry = std::make_shared<DiapoElement>();
    entry->failure = pError;
    diapoElements[pId] = entry;
    platform::trace("MediasLoader: slide " + std::to_string(pId) + " cannot load: " + pError.describe());
    platform::mainLoop().post(
        [this, pId, entry] {
            if (diapoElement(pId) == entry) {
                dispatchEvent(platform::Event(DIAPO_LOAD_FAILED, std::any(pId)));
            }
        },
        lifeToken());
}

void MediasLoader::drop(const RequestPtr& pRequest) {
    pRequest->ended = true;
    pRequest->db->close();
    pRequest->voiceDecoder.cancel();
    if (pRequest->entry) {
        pRequest->entry->q->contentLoaderInfo()->removeEventListenersOf(pRequest.get());
        pRequest->entry->r->contentLoaderInfo()->removeEventListenersOf(pRequest.get());
    }
    auto loading = _loading.find(pRequest->number);
    if (loading != _loading.end() && loading->second == pRequest) {
        _loading.erase(loading);
    }
}

void MediasLoader::clearDiapo(int pId) {
    if (_reading && _reading->number == pId) {
        drop(_reading);
        _reading.reset();
    }
    if (auto loading = _loading.find(pId); loading != _loading.end()) {
        RequestPtr request = loading->second;
        drop(request);
    }
    DiapoElementPtr entry = diapoElement(pId);
    if (!entry) {
        return;
    }
    for (const platform::LoaderPtr& loader : {entry->q, entry->r}) {
        loader->close();
        loader->unloadAndStop();
    }
    diapoElements.erase(pId);
}

void MediasLoader::loadRessource(const std::string&, const std::string&, const std::string&) {}

void MediasLoader::onRessourceLoaded() {
    dispatchEvent(RESSOURCE_LOADED);
}

}  // namespace qcm
