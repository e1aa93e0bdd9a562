/*
 * Chains library sounds into spoken announcements and dispatches one event when an announcement
 * runs to its end. playLeadIn() and playBRPS() first call stopSound(), which replaces the token
 * _announcement, then play(), which ties its completion to the new token. A completion whose token
 * has expired does nothing, so an announcement that was cut short does not send its event.
 */
#include "src/modules/SoundCollectif.h"

#include "platform/clip/ClipSounds.h"
#include "platform/clip/Library.h"
#include "platform/core/EventLoop.h"
#include "platform/core/TraceLog.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace modules {

SoundCollectif::SoundCollectif(const platform::Library& pLibrary, double pVolume)
    : _library(pLibrary), _volume(pVolume) {
    // The two lead-ins are decoded once, now.
    for (const char* name : {"sQ", "sC"}) {
        if (auto entry = _library.sound(name)) {
            (void)platform::ClipSounds::decoded(entry);
        }
    }
}

SoundCollectif::~SoundCollectif() {
    stopSound();
}

std::string SoundCollectif::brpsSoundName(const std::string& pLetters) {
    // "DBBA" gives "sRABD", and a string without any of the four capitals gives just "sR".
    std::string name = "sR";
    for (char letter : {'A', 'B', 'C', 'D'}) {
        if (pLetters.find(letter) != std::string::npos) {
            name += letter;
        }
    }
    return name;
}

void SoundCollectif::playPreQuestion(int pNumber) {
    playLeadIn(LeadInQuestion, "sQ", pNumber);
}

void SoundCollectif::playPreReponse(int pNumber) {
    playLeadIn(LeadInCorrection, "sC", pNumber);
}

void SoundCollectif::playLeadIn(Channel pChannel, const char* pSound, int pNumber) {
    // This has to come before play(), which takes the token made here; stopping afterwards would
    // expire it and the number would never follow.
    stopSound();
    _number = pNumber;
    // For question 7 this plays "sQ", then "s7", then dispatches ON_PREQUESTREPPLAYED. The second
    // play() is not preceded by stopSound(), so both sounds share one token.
    play(pChannel, pSound, [this, pNumber] {
        play(Number, "s" + std::to_string(pNumber),
             [this] { dispatchEvent(platform::Event(ON_PREQUESTREPPLAYED)); });
    });
}

void SoundCollectif::playBRPS(const std::string& pLetters) {
    stopSound();
    play(Letters, brpsSoundName(pLetters), [this] { dispatchEvent(platform::Event(ON_BRPSPLAYED)); });
}

void SoundCollectif::stopSound() {
    // The token is replaced first, so a completion raised while a channel is being stopped is
    // already ignored.
    _announcement = std::make_shared<int>(0);
    for (auto& channel : _channels) {
        if (channel) {
            channel->stop();
        }
    }
}

void SoundCollectif::setVolume(double pVolume) {
    // Kept for sounds started later; the loop adjusts the channels already made.
    _volume = pVolume;
    for (auto& channel : _channels) {
        if (channel) {
            channel->setSoundTransform(platform::SoundTransform{_volume, 0});
        }
    }
}

void SoundCollectif::play(Channel pChannel, const std::string& pName, std::function<void()> pDone) {
    std::weak_ptr<int> announcement = _announcement;
    auto finish = [announcement, done = std::move(pDone)](platform::Event&) {
        if (!announcement.expired()) {
            done();
        }
    };
    std::shared_ptr<platform::SoundChannel> channel;
    platform::Result<platform::Sound> sound = platform::ClipSounds::decoded(_library.sound(pName));
    if (sound) {
        channel = sound->play(0, 0, platform::SoundTransform{_volume, 0});
    }
    if (!channel) {
        platform::trace("error: announcer: no sound \"" + pName + "\" to play; going on without it");
        // The skip is put off to the loop, so the caller gets control back before pDone runs, as
        // it does with a sound that really plays.
        platform::mainLoop().callLater(
            0,
            [finish] {
                platform::Event skipped(platform::Event::SOUND_COMPLETE);
                finish(skipped);
            },
            announcement);
        return;
    }
    channel->addEventListener(platform::Event::SOUND_COMPLETE, finish);
    _channels[pChannel] = std::move(channel);
}

}  // namespace modules
