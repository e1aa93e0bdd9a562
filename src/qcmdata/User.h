#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"

namespace qcmdata {

// The answer recorder of one quiz run. The question loop records, question by question, what
// happened; the recorder keeps it as the answer record, counts the faults and the answers given
// too early, and chooses the advice of the results screen.
//
// The answer record is an object with one entry per question, keyed by the question number in
// decimal ("1" to N). Each entry holds `idDiapoInterne`, `themecode`, `brps`,
// `reponseUtilisateur` (the ticked letters, in the order A to D), `reponseUtilisateurBool` (four
// Booleans), `reponseCorrecte`, and when they apply `badEcouteQ` and `badEcouteR`.
class User {
  public:
    explicit User(std::string pName);

    // The learner's first name, from the engine configuration; kept and shown nowhere.
    std::string prenom;
    // The answer record of the run, read directly by the question loop and the results screen.
    platform::Value statistiques;

    // Records pData under the key pType for question pIdQuest. For "badEcouteQ" and
    // "badEcouteR", a value other than false is a listening-position record, stored as whether
    // the answer came too early.
    void pushStats(int pIdQuest, std::string_view pType, platform::Value pData);
    // How many of the given questions have a `reponseCorrecte` that is not true.
    int getStatsBadRpByTheme(const std::vector<int>& pTabIdDiapo) const;
    // The answer record itself, not a copy: the recording step may change it in place.
    platform::Value& getStatsToSend() { return statistiques; }
    // A replay: the stored record becomes the run's record, and its faults are counted over the
    // entries 1, 2, ... up to the first number without an entry. Entries are made safe to show
    // (see normalizedEntry).
    void setHistoryStats(platform::Value pObStats);
    std::string returnMsgCoaching(std::string_view pSerieType) const;

    int nbFautes() const { return _nbFautes; }
    int nbBadEcouteQ() const { return _nbBadEcouteQ; }
    int nbBadEcouteR() const { return _nbBadEcouteR; }

    // Whether a listening-position record [kind, position, length(, frame rate)] says that the
    // media had more than its margin left: over 1000 ms of a voice-over or a video ("son"),
    // over 5 frames of an older-format animation ("movieAVM1"), over one second of frames of an
    // animation ("movie"). Any other kind, or missing numbers, give false.
    static bool isTooEarly(const platform::Value& listeningPosition);
    // An entry of a stored record as the review can show it: the letters kept to "A" to "D",
    // the four ticked states rebuilt from the letters when they are missing or malformed.
    static platform::Value normalizedEntry(const platform::Value& entry);

  private:
    int _nbFautes = 0;
    int _nbBadEcouteQ = 0;
    int _nbBadEcouteR = 0;
};

}  // namespace qcmdata
