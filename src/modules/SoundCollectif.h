#pragma once

#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace platform {
class Library;
class SoundChannel;
}  // namespace platform

namespace modules {

// The voice announcer of a classroom run: a spoken lead-in ("sQ" for a question, "sC" for a
// correction) followed by the spoken number ("s" + the number), then "qrok"; or the spoken right
// letters ("sR" + the letters in A-B-C-D order), then "brpsok". Sounds come from the run's
// library. A new announcement or stopSound() ends the current one at once, without its event.
// A sound the library lacks is logged and skipped, its announcement ending as if it had played,
// so that whoever waits for the event never stalls.
class SoundCollectif : public platform::EventDispatcher {
  public:
    static constexpr const char* ON_PREQUESTREPPLAYED = "qrok";
    static constexpr const char* ON_BRPSPLAYED = "brpsok";

    explicit SoundCollectif(const platform::Library& pLibrary, double pVolume = 1);
    ~SoundCollectif() override;

    void playPreQuestion(int pNumber);
    void playPreReponse(int pNumber);
    // The right letters, such as a slide's brps; repeats and characters other than A to D are
    // dropped and the rest put in order before the sound is looked up.
    void playBRPS(const std::string& pLetters);
    void stopSound();
    void setVolume(double pVolume);

    double volume() const { return _volume; }
    int currentNumber() const { return _number; }
    // The letters' sound name playBRPS looks up, "sR" + the letters in order.
    static std::string brpsSoundName(const std::string& pLetters);

  private:
    enum Channel { LeadInQuestion, LeadInCorrection, Number, Letters, ChannelCount };

    void playLeadIn(Channel pChannel, const char* pSound, int pNumber);
    // Plays the named sound on the channel and calls pDone when it completes (or at once, on
    // the next turn, when the sound is missing).
    void play(Channel pChannel, const std::string& pName, std::function<void()> pDone);

    const platform::Library& _library;
    double _volume = 1;
    int _number = 0;
    std::shared_ptr<platform::SoundChannel> _channels[ChannelCount];
    // A new announcement expires the token of the one before, so a late completion is dropped.
    std::shared_ptr<int> _announcement = std::make_shared<int>(0);
};

}  // namespace modules
