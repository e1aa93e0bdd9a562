#pragma once

#include <string>

#include "platform/core/Result.h"

namespace prefs {

// The pending preference choices of the active profile, shared by the preferences popup and the
// preferences screen: the test mode ("exam": corrections at the end; "pedago": each answer
// corrected at once) and the always-correct tick. load() takes the stored values (only the exact
// text "exam" is the exam mode; a missing tick is off), the learner's picks change the pending
// values and mark them touched, and save() writes both keys into the profile's preferences record
// when they were touched. A save that fails puts the record in memory back as it was and leaves
// the choices pending: nothing is ever shown as saved that is not on disk.
class PrefChoices {
  public:
    static constexpr const char* kExam = "exam";
    static constexpr const char* kPedago = "pedago";
    // What the learner is told when the record could not be written.
    static constexpr const char* kSaveFailedTitle = "Préférences";
    static constexpr const char* kSaveFailedText =
        "Tes préférences n'ont pas pu être enregistrées. Réessaie plus tard.";

    void load();
    void pickMode(const std::string& mode);
    void toggleAlwaysCorr();
    // Writes the choices when touched; success when there was nothing to write.
    platform::Status save();

    const std::string& testMode() const { return _testMode; }
    bool exam() const { return _testMode == kExam; }
    bool alwaysCorr() const { return _alwaysCorr; }
    bool touched() const { return _touched; }

  private:
    std::string _testMode = kPedago;
    bool _alwaysCorr = false;
    bool _touched = false;
};

}  // namespace prefs
