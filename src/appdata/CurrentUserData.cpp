#include "src/appdata/CurrentUserData.h"

#include <algorithm>

#include "platform/core/TraceLog.h"
#include "platform/storage/FileError.h"
#include "src/appdata/AppData.h"
#include "src/appdata/DataError.h"
#include "src/appdata/RecordFiles.h"

namespace appdata {

namespace {

using platform::Value;

bool isExactly(const Value& value, bool flag) {
    return value.isBoolean() && value.asBool() == flag;
}

// A member that must hold an array or an object: made when absent, and replaced when it holds
// something else (which no reader could use), with a line in the trace log.
Value& containerMember(Value& record, std::string_view name, bool array, const Value& fallback) {
    Value& member = record.edit(name);
    if (array ? member.isArray() : member.isObject()) {
        return member;
    }
    if (!member.isUndefined()) {
        platform::trace("record member \"" + std::string(name) + "\" held " + member.debugString() +
                        "; it starts again from " + fallback.debugString());
    }
    member = fallback;
    return member;
}

Value& arrayMember(Value& record, std::string_view name) {
    return containerMember(record, name, true, Value::array());
}

Value emptyCounters() {
    Value counters = Value::object();
    counters.set("nbb", 0);
    counters.set("nbg", 0);
    return counters;
}

Value emptyPerformed() {
    Value performed = Value::object();
    performed.set("s", 0);
    performed.set("th", 0);
    performed.set("ex", 0);
    performed.set("or", 0);
    return performed;
}

// Adds 1 to a counter; an absent or unreadable counter counts from 0.
void increment(Value& counters, std::string_view name) {
    counters.set(name, counters.get(name).asInt64(0) + 1);
}

}  // namespace

CurrentUserData::CurrentUserData(int id, Value perso, Value pref, Value stats)
    : idUser(id), obPerso(std::move(perso)), obPref(std::move(pref)), obStats(std::move(stats)) {}

std::string CurrentUserData::recordPath(int id, std::string_view file) {
    return "u/" + std::to_string(id) + "/" + std::string(file);
}

Value CurrentUserData::defaultPerso(const std::string& name, const std::string& mail) {
    Value perso = Value::object();
    perso.set("username", name);
    perso.set("usermail", mail);
    for (const char* list : {"tabSeriePerformed", "tabSerieOralPerformed", "tabSeriePiegePerformed",
                             "tabSerieRecyclagePerformed", "lastDiapUseInThema", "lastDiapUseInBlanc"}) {
        perso.set(list, Value::array());
    }
    return perso;
}

Value CurrentUserData::defaultPref() {
    Value pref = Value::object();
    pref.set("alwaysCorr", false);
    pref.set("testMode", "pedago");
    pref.set("timeSpeed", "normal");
    return pref;
}

Value CurrentUserData::defaultStats() {
    Value stats = Value::object();
    stats.set("tabSerieHistoBase", Value::array());
    stats.set("tabPctThema", Value::array());
    stats.set("comportement", emptyCounters());
    stats.set("attention", emptyCounters());
    stats.set("perfomed", emptyPerformed());
    return stats;
}

namespace {

// One record of a profile being selected; see CurrentUserData::load.
platform::Result<Value> loadRecord(int id, std::string_view file, const Value& fallback) {
    const std::string path = CurrentUserData::recordPath(id, file);
    platform::Result<Value> read = RecordFiles::read(path);
    if (read && read->isObject()) {
        return read;
    }
    if (read) {
        read = platform::Error{DataError::CORRUPT, path + " holds " + read->debugString() + ", not a record"};
    }
    if (read.error().code == platform::FileError::NOT_FOUND) {
        platform::trace("profile " + std::to_string(id) + ": " + path +
                        " is missing; it starts from its default");
    } else if (read.error().code == DataError::CORRUPT) {
        platform::Result<std::string> aside = RecordFiles::keepAside(path);
        if (!aside) {
            platform::trace("error: profile " + std::to_string(id) + ": " + read.error().describe() +
                            "; it cannot be kept aside: " + aside.error().describe());
            return aside.error();
        }
        platform::trace("error: profile " + std::to_string(id) + ": " + read.error().describe() +
                        "; kept aside as " + *aside + "; the profile starts from its default " +
                        std::string(file) + " record");
    } else {
        platform::trace("error: profile " + std::to_string(id) + ": " + read.error().describe());
        return read.error();
    }
    if (platform::Status written = RecordFiles::write(path, fallback); !written) {
        platform::trace("error: profile " + std::to_string(id) + ": default " + path +
                        " not written: " + written.error().describe());
    }
    return fallback;
}

}  // namespace

platform::Result<std::shared_ptr<CurrentUserData>> CurrentUserData::load(int id,
                                                                         std::string_view defaultName) {
    platform::Result<Value> perso = loadRecord(id, "perso", defaultPerso(std::string(defaultName), ""));
    if (!perso) {
        return perso.error();
    }
    platform::Result<Value> pref = loadRecord(id, "pref", defaultPref());
    if (!pref) {
        return pref.error();
    }
    platform::Result<Value> stats = loadRecord(id, "stats", defaultStats());
    if (!stats) {
        return stats.error();
    }
    auto profile =
        std::make_shared<CurrentUserData>(id, std::move(*perso), std::move(*pref), std::move(*stats));
    profile->checkUpdate2018();
    return profile;
}

platform::Status CurrentUserData::writeRecord(std::string_view file, const Value& record) const {
    const std::string path = recordPath(idUser, file);
    platform::Status written = RecordFiles::write(path, record);
    if (!written) {
        platform::trace("error: profile " + std::to_string(idUser) + ": " + path +
                        " not written: " + written.error().describe());
    }
    return written;
}

platform::Status CurrentUserData::checkUpdate2018() {
    if (obPerso.has("update042018")) {
        return platform::Status::success();
    }
    obPerso.set("update042018", true);
    obStats.set("update042018", true);
    for (const char* list :
         {"lastDiapUseInThema", "lastDiapUseInBlanc", "tabSeriePerformed", "tabSerieOralPerformed",
          "tabSeriePiegePerformed", "tabSerieRecyclagePerformed"}) {
        obPerso.set(list, Value::array());
    }
    platform::Status perso = writeRecord("perso", obPerso);
    platform::Status stats = writeRecord("stats", obStats);
    return perso ? stats : perso;
}

platform::Status CurrentUserData::changePrefs() {
    return writeRecord("pref", obPref);
}

platform::Status CurrentUserData::updateNewTypeSeriePerformed() {
    obPerso.set("tabSeriePiegePerformed", Value::array());
    obPerso.set("tabSerieRecyclagePerformed", Value::array());
    return writeRecord("perso", obPerso);
}

CurrentUserData::Questions CurrentUserData::questionsOf(const Value& answerRecord) {
    Questions questions;
    for (const platform::ValueMember& member : answerRecord.members()) {
        const std::string& name = member.name;
        const bool decimal =
            !name.empty() && name.size() <= 9 && name.front() != '0' &&
            std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (decimal && member.value.isObject()) {
            questions.emplace_back(std::stoi(name), &member.value);
        }
    }
    std::sort(questions.begin(), questions.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return questions;
}

int CurrentUserData::returnNumFault(const Value& answerRecord) {
    int faults = 0;
    for (const auto& [number, entry] : questionsOf(answerRecord)) {
        faults += isExactly(entry->get("reponseCorrecte"), false) ? 1 : 0;
    }
    return faults;
}

Value& CurrentUserData::modThemaOld(Value& answerRecord, std::string_view prefix) {
    std::vector<std::pair<std::string, std::string>> changes;
    for (const auto& [number, entry] : questionsOf(answerRecord)) {
        const Value& code = entry->get("themecode");
        if (code.isString() && !code.text().starts_with(prefix)) {
            changes.emplace_back(std::to_string(number), std::string(prefix) + code.text());
        }
    }
    for (auto& [name, code] : changes) {
        answerRecord.edit(name).set("themecode", std::move(code));
    }
    return answerRecord;
}

void CurrentUserData::updateDoneList(Value& perso, const char* listName, const Value& seriesId, bool passed) {
    Value& list = arrayMember(perso, listName);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.at(i).get("id").strictEquals(seriesId)) {
            if (!isExactly(list.at(i).get("reussi"), true)) {
                list.edit(i).set("reussi", passed);
            }
            return;
        }
    }
    Value entry = Value::object();
    entry.set("id", seriesId);
    entry.set("reussi", passed);
    list.push(std::move(entry));
}

void CurrentUserData::updateTabSeriePerformed(Value& perso, const Value& seriesId, bool passed) {
    updateDoneList(perso, "tabSeriePerformed", seriesId, passed);
}

void CurrentUserData::updateTabSerieOralPerformed(Value& perso, const Value& seriesId, bool passed) {
    updateDoneList(perso, "tabSerieOralPerformed", seriesId, passed);
}

void CurrentUserData::updateTabSeriePiegePerformed(Value& perso, const Value& seriesId, bool passed) {
    updateDoneList(perso, "tabSeriePiegePerformed", seriesId, passed);
}

void CurrentUserData::updateTabSerieRecyclagePerformed(Value& perso, const Value& seriesId, bool passed) {
    updateDoneList(perso, "tabSerieRecyclagePerformed", seriesId, passed);
}

void CurrentUserData::updateRecentList(Value& perso, const char* listName, const Value& answerRecord) {
    std::vector<Value> ids = arrayMember(perso, listName).elements();
    for (const auto& [number, entry] : questionsOf(answerRecord)) {
        const Value& id = entry->get("idDiapoInterne");
        if (!id.isString() && !id.isNumber()) {
            continue;
        }
        Value text(id.asString());
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](const Value& seen) { return seen.strictEquals(text); }),
                  ids.end());
        ids.push_back(std::move(text));
    }
    if (ids.size() > kMaxRecentQuestions) {
        ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kMaxRecentQuestions));
    }
    perso.set(listName, Value::array(std::move(ids)));
}

void CurrentUserData::updateLastDiapUseInThema(Value& perso, const Value& answerRecord) {
    updateRecentList(perso, "lastDiapUseInThema", answerRecord);
}

void CurrentUserData::updateLastDiapUseInBlanc(Value& perso, const Value& answerRecord) {
    updateRecentList(perso, "lastDiapUseInBlanc", answerRecord);
}

std::size_t CurrentUserData::checkAndReturnThemeCodePosInTabPctThema(Value& tabPctThema,
                                                                     const std::string& themeCode) {
    const Value code(themeCode);
    for (std::size_t i = 0; i < tabPctThema.size(); ++i) {
        if (tabPctThema.at(i).get("id").strictEquals(code)) {
            return i;
        }
    }
    Value counter = Value::object();
    counter.set("id", themeCode);
    counter.set("nbb", 0);
    counter.set("nbg", 0);
    tabPctThema.push(std::move(counter));
    return tabPctThema.size() - 1;
}

void CurrentUserData::updateTabPctThema(Value& stats, const Value& answerRecord) {
    Value& tabPctThema = arrayMember(stats, "tabPctThema");
    for (const auto& [number, entry] : questionsOf(answerRecord)) {
        const Value& codes = entry->get("themecode");
        if (!codes.isString()) {
            continue;
        }
        const Value& right = entry->get("reponseCorrecte");
        std::string_view rest = codes.text();
        while (true) {
            const std::size_t comma = rest.find(',');
            const std::string code(rest.substr(0, comma));
            // An empty piece (",," or a trailing ",") names no theme.
            if (!code.empty()) {
                const std::size_t at = checkAndReturnThemeCodePosInTabPctThema(tabPctThema, code);
                Value& counter = tabPctThema.edit(at);
                if (!counter.isObject()) {
                    counter = Value::object();
                }
                if (isExactly(right, false)) {
                    increment(counter, "nbb");
                } else if (isExactly(right, true)) {
                    increment(counter, "nbg");
                }
            }
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
}

void CurrentUserData::updateComportementAttention(Value& stats, const Value& answerRecord) {
    Value& comportement = containerMember(stats, "comportement", false, emptyCounters());
    for (const auto& [number, entry] : questionsOf(answerRecord)) {
        const Value& early = entry->get("badEcouteQ");
        if (isExactly(early, true)) {
            increment(comportement, "nbb");
        } else if (isExactly(early, false)) {
            increment(comportement, "nbg");
        }
    }
    Value& attention = containerMember(stats, "attention", false, emptyCounters());
    for (const auto& [number, entry] : questionsOf(answerRecord)) {
        const Value& left = entry->get("badEcouteR");
        if (isExactly(left, true)) {
            increment(attention, "nbb");
        } else if (isExactly(left, false)) {
            increment(attention, "nbg");
        }
    }
}

std::int64_t CurrentUserData::uniqueRunTime(const Value& stats) const {
    const std::vector<Value>& history = stats.get("tabSerieHistoBase").elements();
    auto used = [&](std::int64_t time) {
        for (const Value& entry : history) {
            if (entry.get("dateRea").asInt64(-1) == time) {
                return true;
            }
        }
        return RecordFiles::exists(recordPath(idUser, "histoqcm/" + std::to_string(time)));
    };
    // Two runs recorded within one millisecond take the next free millisecond.
    std::int64_t time = RecordFiles::nowMs();
    while (used(time)) {
        ++time;
    }
    return time;
}

platform::Status CurrentUserData::pushStats(Value& answerRecord, std::string_view testType,
                                            const Value& seriesId) {
    const std::string type(testType);
    if (!answerRecord.isObject()) {
        platform::trace("error: test of type " + type + " not recorded: its answer record is " +
                        answerRecord.debugString());
        return platform::Status::failure("bad-record", "the answer record is not an object");
    }
    std::string title;
    const char* counter = nullptr;
    const char* doneList = nullptr;
    if (type == "base") {
        title = "Série n° " + std::to_string(AppData::positionInList(AppData::tabSerieBase, seriesId));
        counter = "s";
        doneList = "tabSeriePerformed";
    } else if (type == "oral") {
        title = (AppData::isTabletLayout ? "Questions orales n° " : "Oral n° ") +
                std::to_string(AppData::positionInList(AppData::tabSerieOral, seriesId));
        counter = "or";
        doneList = "tabSerieOralPerformed";
        modThemaOld(answerRecord, "o");
    } else if (type == "piege") {
        title = "Pièges n° " + std::to_string(AppData::positionInList(AppData::tabSeriePieges, seriesId));
        counter = "pi";
        doneList = "tabSeriePiegePerformed";
    } else if (type == "recyclage") {
        title = "Recyclage n° " + std::to_string(AppData::positionInList(AppData::tabSerieRecycle, seriesId));
        counter = "re";
        doneList = "tabSerieRecyclagePerformed";
    } else if (type == "thema") {
        title = "Thématique";
        counter = "th";
    } else if (type == "exam") {
        title = "Examen";
        counter = "ex";
    } else {
        platform::trace("error: test of unknown type \"" + type + "\" not recorded");
        return platform::Status::failure("bad-type", "unknown test type \"" + type + "\"");
    }

    const int faults = returnNumFault(answerRecord);
    const bool passed = faults <= kMaxFaultsToPass;
    const std::int64_t time = uniqueRunTime(obStats);

    // The changes are made on copies and kept only once the answer record is on disk.
    Value perso = obPerso;
    Value stats = obStats;
    increment(containerMember(stats, "perfomed", false, emptyPerformed()), counter);
    const bool hasSeriesId =
        !seriesId.isUndefined() && !seriesId.isNull() && !(seriesId.isNumber() && seriesId.asNumber() == 0);
    if (doneList != nullptr && hasSeriesId) {
        if (type == "base") {
            updateTabSeriePerformed(perso, seriesId, passed);
        } else if (type == "oral") {
            updateTabSerieOralPerformed(perso, seriesId, passed);
        } else if (type == "piege") {
            updateTabSeriePiegePerformed(perso, seriesId, passed);
        } else {
            updateTabSerieRecyclagePerformed(perso, seriesId, passed);
        }
    }
    if (type == "thema") {
        updateLastDiapUseInThema(perso, answerRecord);
    } else if (type == "exam") {
        updateLastDiapUseInBlanc(perso, answerRecord);
    }
    Value entry = Value::object();
    entry.set("typeserie", type);
    entry.set("s", seriesId);
    entry.set("fautes", faults);
    entry.set("intitule", title);
    entry.set("dateRea", time);
    arrayMember(stats, "tabSerieHistoBase").push(std::move(entry));
    if (type == "base" || type == "exam") {
        updateTabPctThema(stats, answerRecord);
    }
    updateComportementAttention(stats, answerRecord);

    if (platform::Status answers = writeRecord("histoqcm/" + std::to_string(time), answerRecord); !answers) {
        platform::trace("error: test \"" + title + "\" not recorded, its answer record could not be written");
        return answers;
    }
    obPerso = std::move(perso);
    obStats = std::move(stats);
    platform::Status persoWritten = writeRecord("perso", obPerso);
    platform::Status statsWritten = writeRecord("stats", obStats);
    return persoWritten ? statsWritten : persoWritten;
}

}  // namespace appdata
