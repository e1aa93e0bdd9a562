#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/data/Value.h"
#include "platform/data/XmlElement.h"

namespace appdata {

// The question catalogue of the packs present and the series drawn from it: thematic tests,
// mock exams and the replays of these two kinds. These are operations of the data store.
//
// Draws are uniform, from platform::Random (seeded from the system; a test seeds it with
// platform::Random::seed). A generated series is built from copies of the catalogue's questions
// and written out through the XML helpers; the catalogue itself is never changed by a draw.
class QuestionCatalogue {
  public:
    QuestionCatalogue() = delete;

    static constexpr const char* kNotEnoughQuestions = "Nombre de diapo insuffisant pour ce theme: ";
    static constexpr int kThemaSize = 20;

    // What a replay needs: for a fixed series its recorded series id, for a generated test the
    // series XML rebuilt from its questions; and the stored answer record.
    struct HistoSpecial {
        platform::Value serie;
        platform::Value answerRecord;
    };

    // Rebuilds the live catalogue (DataFixe::fullDiapoXML) and tabIdSerieDb from the pack files
    // in the pack folder. Errors: "not-ready", or the listing's error (nothing changes then).
    static platform::Status doFullXML();
    // The sorted stems of the pack files that the last rebuild indexed ("1", "10001", "p3"), so
    // that the pack check can tell one trap pack from another.
    static const std::vector<std::string>& indexedPacks();

    // A thematic test of 20 questions over tabThemeIdSelected, avoiding lastDiapUseInThema.
    // Errors: "no-theme" when no theme is ticked; "not-enough-questions" with the message
    // kNotEnoughQuestions + the code when a theme has too few questions.
    static platform::Result<std::string> getSerieThema();
    // A mock exam of 40 questions over the ten themes, avoiding lastDiapUseInBlanc; the same
    // errors.
    static platform::Result<std::string> getSerieExam();
    // The replay of the history entry at position idSerieSelected of the active profile. Errors
    // (with a message the launcher can show): "no-profile", "no-history-entry", "bad-pack-id",
    // "replay-record-missing", "replay-record-damaged", "replay-question-missing".
    static platform::Result<HistoSpecial> getSerieHistoSpecial();

    // Draws one series: counts[i] questions of theme codes[i], taking back recent questions only
    // when a theme has too few others. The total plays no part.
    static platform::Result<std::string> genereSerie(const std::vector<std::string>& codes,
                                                     const std::vector<int>& counts,
                                                     const std::vector<std::string>& recent, int total = 0);

    // The counts of a thematic test over n codes: 20 spread evenly, the first codes one more.
    static std::vector<int> themaCounts(std::size_t n);
    // The counts of a mock exam by theme code, in the order of themeCodeBaseSerie: the base
    // quotas and five more questions spread at random within each code's adjustments.
    static std::vector<int> examCounts();

    // Forgets the last rebuild; for tests.
    static void reset();

  private:
    static std::vector<std::string> recentList(const char* listName);
    // The position in candidates of a uniform pick among those not excluded; there is one.
    static std::size_t returnRandomDiapo(const std::vector<platform::XmlElement>& candidates,
                                         std::vector<bool>& excluded, std::size_t left);
};

}  // namespace appdata
