#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Value.h"

namespace appdata {

// The pack folder and the content packs in it: the choice of the folder at start-up, the
// presence and integrity check before a quiz, and the list of series packs still to download.
// These are operations of the data store; they read and set its fields (fileDirectory,
// mediaDB, modeSerie, tabIdSerieDb, the platform flags).
//
// A pack is named by its pack id: a series id as text ("1" to "45", "10001" to "10013", "p1" to
// "p12") or "cours" for the lesson pack. Its file is "s<id>.db" ("scours.cdb" for the lessons).
//
// Until the folder is chosen (fileDirectory empty or not absolute), every check answers "not
// ready" without touching a file, so no path is ever resolved against the working folder.
// Only the 71 known pack ids ever reach a file name.
class PackFolder {
  public:
    PackFolder() = delete;

    // The application's Android id, part of the pack folder of an earlier install on shared
    // storage.
    static constexpr const char* kAndroidAppId = "fr.roadcode.code";
    static constexpr const char* kWriteTestFile = "writeTest.txt";
    static constexpr const char* kVideoFolder = "v";
    static constexpr const char* kNoMediaFile = ".nomedia";

    // Chooses the pack folder, prepares it and sets fileDirectory; the shell calls it once at
    // start-up. When no folder can be made, fileDirectory stays empty and the checks answer
    // "not ready".
    static void ini();
    // The write probe of the candidate folder, the fallback to the private folder (not on iOS),
    // and the creation of the folder, of "v/" and, on Android, of "v/.nomedia". Returns the
    // folder, or the error that kept it from being made.
    static platform::Result<std::string> checkFileDir(bool pIsIOS = false);

    // Before a quiz, with the series id of the run (for a replay of a fixed series, the recorded
    // id). In the modes "thema", "exam" and "histo" it rebuilds the question catalogue when the
    // pack files differ from the last rebuild, and answers true; in the other modes it answers
    // whether the series pack is there and passes the probe (true for a null id). False when
    // packs are in use and the folder is not ready or cannot be listed.
    static bool checkDbSerie(const platform::Value& pId = platform::Value::null());
    // The pack probe (PackCheck): opens "s<id>.db" read-only, checks its schema, and reads,
    // decodes and parses its series XML. A file that fails as damaged (not a database, corrupt,
    // a schema with SQL of its own, no table `serie` or its columns, an over-long query or row,
    // no or a broken series XML) is deleted; any other failure (busy, input/output, memory)
    // answers false and keeps the file.
    static bool checkDbIntegrity(const platform::Value& pId);
    // The series ids whose pack is missing, in download order (numbered, oral, trap, refresher),
    // numbers as integers and trap ids as text. Errors: "not-ready", or the listing's error.
    static platform::Result<std::vector<platform::Value>> getTestsListToDL();

    // The 71 pack ids: the series of AppData's four tables in download order, then "cours". This
    // is the one list every reader of pack ids goes through. And whether a text is one of them.
    static const std::vector<std::string>& knownPackIds();
    static bool isKnownPackId(std::string_view id);
    // A series id as its pack id text: an integer (or a whole double) in decimal, a text as it
    // is; nothing for any other value.
    static std::optional<std::string> packIdText(const platform::Value& id);
    // "s<id>.db", or "scours.cdb" for the lesson pack.
    static std::string packFileName(std::string_view id);
    // The stem of a folder entry: the text between its first character and its first ".".
    static std::string stemOf(std::string_view entryName);
    // A stem as a pack number: its value when it is a whole decimal number, else 0 (trap packs).
    static int packNumber(std::string_view stem);

    // Whether the pack folder is chosen.
    static bool isReady();
    // The path of a name inside the pack folder. Errors: "not-ready", "bad-name".
    static platform::Result<std::string> entryPath(std::string_view name);
    // The path of the pack of a known id. Errors: "not-ready", "bad-pack-id".
    static platform::Result<std::string> packPath(const platform::Value& id);
    // The names in the pack folder that contain ".db" (series packs), in listing order.
    static platform::Result<std::vector<std::string>> listSeriesPacks();
};

}  // namespace appdata
