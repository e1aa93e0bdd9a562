#include "src/qcmdata/User.h"

#include <array>

#include "platform/core/TraceLog.h"
#include "src/qcmdata/Coaching.h"

namespace qcmdata {

namespace {

constexpr std::string_view kLetters = "ABCD";

bool isFalse(const platform::Value& value) {
    return value.isBoolean() && !value.asBool();
}

bool isTrue(const platform::Value& value) {
    return value.isBoolean() && value.asBool();
}

// The letters A to D that the text holds, each once, in the order A, B, C, D.
std::array<bool, 4> lettersIn(std::string_view text) {
    std::array<bool, 4> ticked{};
    for (char c : text) {
        const std::size_t at = kLetters.find(c);
        if (at != std::string_view::npos) {
            ticked[at] = true;
        }
    }
    return ticked;
}

std::string lettersText(const std::array<bool, 4>& ticked) {
    std::string text;
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        if (ticked[i]) {
            text += kLetters[i];
        }
    }
    return text;
}

bool isTickedArray(const platform::Value& value) {
    if (!value.isArray() || value.size() != 4) {
        return false;
    }
    for (const platform::Value& element : value.elements()) {
        if (!element.isBoolean()) {
            return false;
        }
    }
    return true;
}

}  // namespace

User::User(std::string pName) : prenom(std::move(pName)), statistiques(platform::Value::object()) {}

void User::pushStats(int pIdQuest, std::string_view pType, platform::Value pData) {
    const bool listening = pType == "badEcouteQ" || pType == "badEcouteR";
    // Booleans stand for themselves; any other value is a listening-position record.
    if (listening && !pData.isBoolean()) {
        pData = platform::Value(isTooEarly(pData));
    }
    if (!statistiques.isObject()) {
        statistiques = platform::Value::object();
    }
    platform::Value& entry = statistiques.edit(std::to_string(pIdQuest));
    if (!entry.isObject()) {
        entry = platform::Value::object();
    }
    if (pType == "reponseCorrecte" && isFalse(pData)) {
        ++_nbFautes;
    } else if (pType == "badEcouteQ" && isTrue(pData)) {
        ++_nbBadEcouteQ;
    } else if (pType == "badEcouteR" && isTrue(pData)) {
        ++_nbBadEcouteR;
    }
    entry.set(pType, std::move(pData));
}

int User::getStatsBadRpByTheme(const std::vector<int>& pTabIdDiapo) const {
    int bad = 0;
    for (int number : pTabIdDiapo) {
        if (!isTrue(statistiques.get(std::to_string(number)).get("reponseCorrecte"))) {
            ++bad;
        }
    }
    return bad;
}

void User::setHistoryStats(platform::Value pObStats) {
    if (!pObStats.isObject()) {
        platform::trace("error: stored answer record is not an object (" + pObStats.debugString() +
                        "); the replay shows no answers");
        pObStats = platform::Value::object();
    }
    platform::Value record = platform::Value::object();
    for (const platform::ValueMember& member : pObStats.members()) {
        record.set(member.name, normalizedEntry(member.value));
    }
    statistiques = std::move(record);
    for (int number = 1; statistiques.has(std::to_string(number)); ++number) {
        if (isFalse(statistiques.get(std::to_string(number)).get("reponseCorrecte"))) {
            ++_nbFautes;
        }
    }
}

std::string User::returnMsgCoaching(std::string_view pSerieType) const {
    return Coaching::advice(pSerieType, _nbFautes, _nbBadEcouteQ, _nbBadEcouteR);
}

bool User::isTooEarly(const platform::Value& listeningPosition) {
    const platform::Value& kind = listeningPosition.at(0);
    const platform::Value& current = listeningPosition.at(1);
    const platform::Value& total = listeningPosition.at(2);
    if (!listeningPosition.isArray() || !kind.isString() || !current.isNumber() || !total.isNumber()) {
        return false;
    }
    const double left = total.asNumber() - current.asNumber();
    if (kind.text() == "son") {
        return left > 1000;
    }
    if (kind.text() == "movieAVM1") {
        return left > 5;
    }
    if (kind.text() == "movie") {
        const platform::Value& frameRate = listeningPosition.at(3);
        return frameRate.isNumber() && left > frameRate.asNumber();
    }
    return false;
}

platform::Value User::normalizedEntry(const platform::Value& entry) {
    if (!entry.isObject()) {
        return platform::Value::object();
    }
    platform::Value safe = entry;
    const platform::Value& letters = entry.get("reponseUtilisateur");
    const platform::Value& tickedArray = entry.get("reponseUtilisateurBool");
    std::array<bool, 4> ticked{};
    if (letters.isString()) {
        ticked = lettersIn(letters.text());
    } else if (isTickedArray(tickedArray)) {
        for (std::size_t i = 0; i < ticked.size(); ++i) {
            ticked[i] = tickedArray.at(i).asBool();
        }
    }
    const std::string cleanLetters = lettersText(ticked);
    if (!letters.isString() || letters.text() != cleanLetters) {
        safe.set("reponseUtilisateur", cleanLetters);
    }
    if (!isTickedArray(tickedArray)) {
        platform::Value rebuilt = platform::Value::array();
        for (bool state : ticked) {
            rebuilt.push(state);
        }
        safe.set("reponseUtilisateurBool", std::move(rebuilt));
    }
    const platform::Value& right = entry.get("brps");
    const std::string cleanRight = lettersText(lettersIn(right.isString() ? right.text() : std::string()));
    if (!right.isString() || right.text() != cleanRight) {
        safe.set("brps", cleanRight);
    }
    return safe;
}

}  // namespace qcmdata
