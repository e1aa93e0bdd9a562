#include "src/appdata/QuestionCatalogue.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "platform/core/TraceLog.h"
#include "platform/data/NumberText.h"
#include "platform/data/XmlDocument.h"
#include "platform/device/Random.h"
#include "platform/storage/FileError.h"
#include "src/appdata/AppData.h"
#include "src/appdata/CurrentUserData.h"
#include "src/appdata/PackFolder.h"
#include "src/data/CatalogueParts.h"
#include "src/data/DataFixe.h"

namespace appdata {

namespace {

using platform::Value;
using platform::XmlElement;

std::vector<std::string> gIndexedPacks;

struct Quota {
    int base;
    int lowest;
    int highest;
};

// The mock exam quotas, in the order of themeCodeBaseSerie; the base counts add up to 35.
constexpr Quota kExamQuotas[] = {{3, -1, 1}, {10, -2, 2}, {4, -1, 1}, {5, 0, 1}, {3, 0, 1},
                                 {1, 0, 0},  {2, 0, 1},   {3, 0, 1},  {2, 0, 1}, {2, 0, 1}};
constexpr int kExamExtra = 5;
// The spread ends after a few visits with near certainty; this bound only keeps it finite.
constexpr int kMaxExamVisits = 1000;

std::string joined(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) {
        if (!text.empty()) {
            text += ',';
        }
        text += code;
    }
    return text;
}

platform::Error notEnough(const std::string& code) {
    platform::Error error{"not-enough-questions", QuestionCatalogue::kNotEnoughQuestions + code};
    platform::trace("error: series not drawn: " + error.message);
    return error;
}

// A series document with its `info` element.
platform::XmlDocument newSerie(const std::vector<std::string>& themes) {
    platform::XmlDocument serie = platform::XmlDocument::create("morvanixml");
    serie.root().appendChild("info").setAttribute("themes", joined(themes));
    return serie;
}

void appendQuestion(platform::XmlDocument& serie, const XmlElement& question, int number) {
    serie.root().appendCopy(question).setAttribute("nodiapo", std::to_string(number));
}

// The codes in display order, each once; codes that are not theme codes come last.
std::vector<std::string> inDisplayOrder(const std::vector<std::string>& ticked) {
    std::vector<std::string> codes;
    for (const std::string& code : AppData::themeCodeBaseSerie) {
        if (std::find(ticked.begin(), ticked.end(), code) != ticked.end()) {
            codes.push_back(code);
        }
    }
    for (const std::string& code : ticked) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

// The text of a whole non-negative number, as a record file name takes it.
std::optional<std::string> wholeNumberText(const Value& value) {
    if (!value.isNumber()) {
        return std::nullopt;
    }
    const double number = value.asNumber();
    if (!std::isfinite(number) || number < 0 || std::floor(number) != number || number > 9.0e15) {
        return std::nullopt;
    }
    return platform::NumberText::format(number);
}

platform::Error replayError(std::string code, std::string message, const std::string& cause) {
    platform::trace("error: replay: " + cause);
    return platform::Error{std::move(code), std::move(message)};
}

}  // namespace

const std::vector<std::string>& QuestionCatalogue::indexedPacks() {
    return gIndexedPacks;
}

void QuestionCatalogue::reset() {
    gIndexedPacks.clear();
    data::DataFixe::setFullDiapoXML(platform::XmlDocument::create("fulldiapos"));
}

platform::Status QuestionCatalogue::doFullXML() {
    platform::Result<std::vector<std::string>> packs = PackFolder::listSeriesPacks();
    if (!packs) {
        return packs.error();
    }
    platform::XmlDocument catalogue = platform::XmlDocument::create("fulldiapos");
    XmlElement root = catalogue.root();
    std::vector<int> numbers;
    std::vector<std::string> stems;
    for (const std::string& name : *packs) {
        std::string id = PackFolder::stemOf(name);
        const std::optional<std::size_t> part = data::CatalogueParts::partOfPack(id);
        // Two files with one id ("s3.db" and "s3.db.old") add the pack's questions once.
        if (part && std::find(stems.begin(), stems.end(), id) == stems.end()) {
            for (const XmlElement& question : data::DataFixe::partQuestions(*part, id)) {
                root.appendCopy(question);
            }
        }
        numbers.push_back(PackFolder::packNumber(id));
        stems.push_back(std::move(id));
    }
    std::sort(numbers.begin(), numbers.end(),
              [](int a, int b) { return std::to_string(a) < std::to_string(b); });
    std::sort(stems.begin(), stems.end());
    AppData::tabIdSerieDb = std::move(numbers);
    gIndexedPacks = std::move(stems);
    data::DataFixe::setFullDiapoXML(std::move(catalogue));
    return platform::Status::success();
}

std::vector<int> QuestionCatalogue::themaCounts(std::size_t n) {
    if (n == 0) {
        return {};
    }
    const int each = kThemaSize / static_cast<int>(n);
    const int extra = kThemaSize - static_cast<int>(n) * each;
    std::vector<int> counts(n, each);
    for (int i = 0; i < extra; ++i) {
        ++counts[static_cast<std::size_t>(i)];
    }
    return counts;
}

std::vector<int> QuestionCatalogue::examCounts() {
    constexpr std::size_t kCodes = std::size(kExamQuotas);
    std::vector<int> counts;
    std::vector<int> lowest;
    std::vector<int> highest;
    for (const Quota& quota : kExamQuotas) {
        counts.push_back(quota.base);
        lowest.push_back(quota.lowest);
        highest.push_back(quota.highest);
    }
    int left = kExamExtra;
    for (int visit = 0; left > 0 && visit < kMaxExamVisits; ++visit) {
        for (std::size_t i = 0; i < kCodes && left > 0; ++i) {
            const int top = std::min(highest[i], left);
            const int k = lowest[i] + platform::Random::below(top - lowest[i] + 1);
            left -= k;
            if (k < 0) {
                lowest[i] -= k;
            } else {
                highest[i] -= k;
            }
            counts[i] += k;
        }
    }
    // Only reached after kMaxExamVisits visits: the rest goes where room is left, in order.
    for (std::size_t i = 0; i < kCodes && left > 0; ++i) {
        const int k = std::min(highest[i], left);
        highest[i] -= k;
        counts[i] += k;
        left -= k;
    }
    return counts;
}

std::size_t QuestionCatalogue::returnRandomDiapo(const std::vector<XmlElement>& candidates,
                                                 std::vector<bool>& excluded, std::size_t left) {
    std::size_t skip = static_cast<std::size_t>(platform::Random::below(static_cast<int>(left)));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!excluded[i] && skip-- == 0) {
            excluded[i] = true;
            return i;
        }
    }
    return candidates.size();
}

platform::Result<std::string> QuestionCatalogue::genereSerie(const std::vector<std::string>& codes,
                                                             const std::vector<int>& counts,
                                                             const std::vector<std::string>& recent, int) {
    if (codes.size() != counts.size()) {
        return platform::Error{"bad-counts", "one count per theme code is needed"};
    }
    const std::unordered_set<std::string_view> recentIds(recent.begin(), recent.end());
    std::unordered_set<std::string> inSerie;
    std::vector<XmlElement> pool;
    for (std::size_t c = 0; c < codes.size(); ++c) {
        const std::vector<XmlElement>& questions = data::DataFixe::questionsOfTheme(codes[c]);
        const int wanted = std::max(counts[c], 0);
        if (questions.size() < static_cast<std::size_t>(wanted)) {
            return notEnough(codes[c]);
        }
        // The questions that may still be drawn: each id once, none already in the series.
        std::vector<XmlElement> candidates;
        std::vector<std::string> ids;
        std::unordered_set<std::string> seen;
        for (const XmlElement& question : questions) {
            std::string id = question.attribute("diapoid");
            if (!inSerie.contains(id) && seen.insert(id).second) {
                candidates.push_back(question);
                ids.push_back(std::move(id));
            }
        }
        // Recent questions are excluded; when too few others are left, the first recent ones
        // in catalogue order are taken back.
        std::vector<bool> excluded(candidates.size(), false);
        std::size_t recentCount = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (recentIds.contains(ids[i])) {
                excluded[i] = true;
                ++recentCount;
            }
        }
        std::size_t available = candidates.size() - recentCount;
        for (std::size_t i = 0; i < candidates.size() && available < static_cast<std::size_t>(wanted); ++i) {
            if (excluded[i]) {
                excluded[i] = false;
                ++available;
            }
        }
        if (available < static_cast<std::size_t>(wanted)) {
            return notEnough(codes[c]);
        }
        for (int n = 0; n < wanted; ++n) {
            const std::size_t picked = returnRandomDiapo(candidates, excluded, available--);
            inSerie.insert(ids[picked]);
            pool.push_back(candidates[picked]);
        }
    }
    platform::XmlDocument serie = newSerie(codes);
    for (int number = 1; !pool.empty(); ++number) {
        const std::size_t at =
            static_cast<std::size_t>(platform::Random::below(static_cast<int>(pool.size())));
        appendQuestion(serie, pool[at], number);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return serie.toString();
}

std::vector<std::string> QuestionCatalogue::recentList(const char* listName) {
    std::vector<std::string> ids;
    std::shared_ptr<CurrentUserData> profile = AppData::currentUserData();
    if (!profile) {
        return ids;
    }
    for (const Value& id : profile->obPerso.get(listName).elements()) {
        if (id.isString() || id.isNumber()) {
            ids.push_back(id.asString());
        }
    }
    return ids;
}

platform::Result<std::string> QuestionCatalogue::getSerieThema() {
    const std::vector<std::string> codes = inDisplayOrder(AppData::tabThemeIdSelected);
    if (codes.empty()) {
        return platform::Error{"no-theme", "Aucun thème n'est choisi."};
    }
    return genereSerie(codes, themaCounts(codes.size()), recentList("lastDiapUseInThema"), kThemaSize);
}

platform::Result<std::string> QuestionCatalogue::getSerieExam() {
    return genereSerie(AppData::themeCodeBaseSerie, examCounts(), recentList("lastDiapUseInBlanc"), 40);
}

platform::Result<QuestionCatalogue::HistoSpecial> QuestionCatalogue::getSerieHistoSpecial() {
    const std::string unavailable = "Ce test ne peut pas être revu.";
    std::shared_ptr<CurrentUserData> profile = AppData::currentUserData();
    if (!profile) {
        return replayError("no-profile", unavailable, "no active profile");
    }
    const Value& history = profile->obStats.get("tabSerieHistoBase");
    const std::optional<std::string> position = wholeNumberText(AppData::idSerieSelected);
    const double at = AppData::idSerieSelected.asNumber(-1);
    if (!position || at >= static_cast<double>(history.size()) ||
        !history.at(static_cast<std::size_t>(at)).isObject()) {
        return replayError("no-history-entry", unavailable,
                           "no history entry at " + AppData::idSerieSelected.debugString());
    }
    const Value& entry = history.at(static_cast<std::size_t>(at));
    const std::optional<std::string> date = wholeNumberText(entry.get("dateRea"));
    if (!date) {
        return replayError("replay-record-damaged", "Les réponses de ce test sont illisibles.",
                           "the entry's dateRea is " + entry.get("dateRea").debugString());
    }
    const std::string path = CurrentUserData::recordPath(profile->idUser, "histoqcm/" + *date);
    platform::Result<Value> record = AppData::readObjectOnAppStorage(path);
    if (!record) {
        const bool missing = record.error().code == platform::FileError::NOT_FOUND;
        return replayError(missing ? "replay-record-missing" : "replay-record-damaged",
                           missing ? "Les réponses de ce test ne sont plus disponibles."
                                   : "Les réponses de ce test sont illisibles.",
                           record.error().describe());
    }
    if (!record->isObject() || !record->get("1").isObject()) {
        return replayError("replay-record-damaged", "Les réponses de ce test sont illisibles.",
                           path + " holds " + record->debugString());
    }
    if (AppData::modeSerie != "histo") {
        const Value& serie = entry.get("s");
        const std::optional<std::string> id = PackFolder::packIdText(serie);
        if (!id || !PackFolder::isKnownPackId(*id)) {
            return replayError("bad-pack-id", unavailable,
                               "the entry names the series " + serie.debugString());
        }
        return HistoSpecial{serie, std::move(*record)};
    }
    std::vector<std::string> themes;
    for (int j = 1; record->has(std::to_string(j)); ++j) {
        const std::string code = record->get(std::to_string(j)).get("themecode").asString();
        if (std::find(themes.begin(), themes.end(), code) == themes.end()) {
            themes.push_back(code);
        }
    }
    platform::XmlDocument serie = newSerie(themes);
    for (int j = 1; record->has(std::to_string(j)); ++j) {
        const std::string id = record->get(std::to_string(j)).get("idDiapoInterne").asString();
        const XmlElement question = data::DataFixe::questionById(id);
        if (!question) {
            return replayError("replay-question-missing",
                               "Des questions de ce test ne sont plus disponibles : téléchargez à nouveau "
                               "les séries pour le revoir.",
                               "question " + std::to_string(j) + " (" + id + ") is not in the catalogue");
        }
        appendQuestion(serie, question, j);
    }
    return HistoSpecial{Value(serie.toString()), std::move(*record)};
}

}  // namespace appdata
