#pragma once

#include <memory>
#include <string>

#include "src/tirvel/display/RubManager.h"

namespace platform {
class DisplayObjectContainer;
}  // namespace platform

namespace rubs {

// The listening advice, screen [6,4]: how often the learner waits for the end of the question's
// narration before answering, and listens to the whole correction before going on, each as a
// percentage with a happy or sad face and a sentence of advice.
class StatsComportement : public tirvel::display::RubManager {
  public:
    static constexpr const char* kSymbol = "mcStatComportement";
    static constexpr const char* kTitle = "Conseils";

    explicit StatsComportement(const tirvel::display::RubNode& pData);
    ~StatsComportement() override;

    void setSize(double pW, double pH) override;

    // The whole percentage of answers given after the narration (or corrections heard to their
    // end), 0 without any.
    static int percentOf(int pGood, int pBad);
    static const char* questionAdvice(int pPercent);
    static const char* correctionAdvice(int pPercent);
    // The happy face from 90 %.
    static bool happy(int pPercent) { return pPercent >= 90; }

    std::shared_ptr<platform::DisplayObjectContainer> artwork() const { return _art; }

  private:
    void build();
    void createStats();
    void fill(const char* pCounter, const char* pPct, const char* pFace, const char* pText,
              const char* (*pAdvice)(int));

    std::shared_ptr<platform::DisplayObjectContainer> _art;
};

}  // namespace rubs
