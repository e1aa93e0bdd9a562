#pragma once

#include <string>
#include <string_view>

namespace qcmdata {

// The advice shown on the results screen: a text chosen by the kind of series and the run's
// number of faults, followed by one remark for each listening habit that needs work. Each
// remark comes after kRemarkSeparator, which the results screen splits on.
class Coaching {
  public:
    static constexpr std::string_view kRemarkSeparator = "\n\n ";
    // More answers than this given before the end of the narration earn a remark; the same
    // for corrections left before their end.
    static constexpr int kBadListeningLimit = 10;

    static std::string advice(std::string_view serieType, int faults, int badEcouteQ, int badEcouteR);
    // The text of the kind's row that holds the number of faults; empty for other kinds.
    static std::string_view adviceForFaults(std::string_view serieType, int faults);
};

}  // namespace qcmdata
