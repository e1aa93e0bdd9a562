#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Value.h"

namespace appdata {

// The records of the active profile: the personal record (done lists, recent-question lists),
// the preferences and the statistics (history, per-theme and listening counters, tests per
// type). Other components read and change them in place, then call the operation that writes
// them. Each record is written whole, with every member it holds, known or not.
class CurrentUserData {
  public:
    // A recent-question list keeps at most this many question ids.
    static constexpr std::size_t kMaxRecentQuestions = 120;
    // A test is passed with at most this many wrong answers.
    static constexpr int kMaxFaultsToPass = 5;

    // Reads "u/<id>/perso", "pref" and "stats", in this order, then runs checkUpdate2018.
    // A record file that is missing starts from its default record (with defaultName as the
    // name); one that cannot be decoded is kept aside under a new name and starts from its
    // default; both are written back at once. Any other read failure fails the load, so that no
    // record is ever replaced by a default because it could not be read just now.
    static platform::Result<std::shared_ptr<CurrentUserData>> load(int id, std::string_view defaultName);

    CurrentUserData(int id, platform::Value perso, platform::Value pref, platform::Value stats);

    int idUser;
    platform::Value obPerso;
    platform::Value obPref;
    platform::Value obStats;

    // Once per profile: empties the done lists and the recent-question lists and marks both the
    // personal record and the statistics, then writes them.
    platform::Status checkUpdate2018();
    platform::Status changePrefs();
    // Empties the trap and refresher done lists and writes the personal record.
    platform::Status updateNewTypeSeriePerformed();

    // Records a finished test of testType ("base", "oral", "piege", "recyclage", "thema" or
    // "exam"): done list, recent-question list, history entry, theme and listening counters,
    // tests per type. The answer-record file is written first, then the personal record, then
    // the statistics, so that the history never names a missing answer record; when the answer
    // record cannot be written nothing is recorded. Failures are written to the trace log and
    // returned; the caller may go on regardless. For an oral test the theme codes of
    // answerRecord get the prefix "o" in place.
    platform::Status pushStats(platform::Value& answerRecord, std::string_view testType,
                               const platform::Value& seriesId = platform::Value(0));

    static platform::Value defaultPerso(const std::string& name, const std::string& mail);
    static platform::Value defaultPref();
    static platform::Value defaultStats();
    // "u/<id>/<file>".
    static std::string recordPath(int id, std::string_view file);

  private:
    // The entries of an answer record that stand for questions, in question-number order.
    using Questions = std::vector<std::pair<int, const platform::Value*>>;

    platform::Status writeRecord(std::string_view file, const platform::Value& record) const;
    std::int64_t uniqueRunTime(const platform::Value& stats) const;

    static Questions questionsOf(const platform::Value& answerRecord);
    static int returnNumFault(const platform::Value& answerRecord);
    static platform::Value& modThemaOld(platform::Value& answerRecord, std::string_view prefix);
    static void updateDoneList(platform::Value& perso, const char* listName, const platform::Value& seriesId,
                               bool passed);
    static void updateTabSeriePerformed(platform::Value& perso, const platform::Value& seriesId, bool passed);
    static void updateTabSerieOralPerformed(platform::Value& perso, const platform::Value& seriesId,
                                            bool passed);
    static void updateTabSeriePiegePerformed(platform::Value& perso, const platform::Value& seriesId,
                                             bool passed);
    static void updateTabSerieRecyclagePerformed(platform::Value& perso, const platform::Value& seriesId,
                                                 bool passed);
    static void updateRecentList(platform::Value& perso, const char* listName,
                                 const platform::Value& answerRecord);
    static void updateLastDiapUseInThema(platform::Value& perso, const platform::Value& answerRecord);
    static void updateLastDiapUseInBlanc(platform::Value& perso, const platform::Value& answerRecord);
    static void updateTabPctThema(platform::Value& stats, const platform::Value& answerRecord);
    static std::size_t checkAndReturnThemeCodePosInTabPctThema(platform::Value& tabPctThema,
                                                               const std::string& themeCode);
    static void updateComportementAttention(platform::Value& stats, const platform::Value& answerRecord);
};

}  // namespace appdata
