/*
 * Checks which audio source each sound plays on, how loud it is, and what happens when plays
 * overlap, are delayed, muted, stopped or lack their clip. Every test goes through the one shared
 * SoundManager, which the fixture initializes again: models are added to the library, played by
 * id, and then looked at through the manager's list of sources. Playback moves on with the stage's
 * frames, and one test listens to the mixed output instead.
 */
#include <gmock/gmock.h>

#include "core/sound/SoundManager.h"
#include "platform/scene/Stage.h"
#include "platform/storage/Resources.h"
#include "support/DiskAudio.h"
#include "support/ExpectedErrors.h"
#include "support/Wav.h"

namespace Kavro {
namespace {

using namespace testing;

class Sounds : public Test {
protected:
    Sounds() {
        // "noise.wav" exists but holds no WAV data, which makes it a damaged clip as opposed to an
        // absent one.
        Resources::Mount(Resources::MemorySource({{"second.wav", SteadyWav(1)}, {"noise.wav", "noise"}}));
        // The function given here turns an id into its library name. It throws for Arma, to show
        // that a failing lookup is logged and does not escape from Play.
        _manager.Initialize(
            [](SoundIds id) { return id == SoundIds::Arma ? throw std::out_of_range("no template") : EnumName(id); });
    }

    void AddClick(SoundRepeatingType repeating) {
        _manager.AddToLibrary(
            {.Id = "Click", .ClipName = "second", .RepeatingType = repeating, .Volume = 0.5f, .OneShot = true});
    }

    // The source of the one sound that a test plays; the unnamed effect source while nothing has played.
    const AudioSource& Source() const {
        const auto& sources = _manager.Sources();
        const auto named =
            std::ranges::find_if(sources, [](const SoundSource& source) { return !source.Id().empty(); });
        // Before anything has played there are two unnamed sources: music at 0 and effects at 1.
        return (named != sources.end() ? *named : sources.at(1)).Audio;
    }

    SoundManager& _manager = SoundManager::Instance();
};

TEST_F(Sounds, SmartVolumeFallsAsPlaysOverlap) {
    AddClick(SoundRepeatingType::SmartVolume);
    for (int i = 0; i < 3; ++i) {
        // The clip outlasts the short steps, so the second and third play start while earlier ones
        // still sound, and each gets a lower scale.
        _manager.Play(SoundIds::Click);
        Stage::Step(0.1f);
    }
    EXPECT_THAT(Source().PlayingScales(), ElementsAre(1, 0.625f, 0.5f));
    // The model's own volume reaches a source only through a fade, which one-shots never have.
    EXPECT_EQ(Source().Volume(), 1);

    // By now all three plays have ended, so the next one starts at full scale again.
    Stage::Run(1.2f);
    _manager.Play(SoundIds::Click);
    EXPECT_THAT(Source().PlayingScales(), ElementsAre(1));
}

TEST_F(Sounds, NoRepeatingCollapsesThePlaysOfOneFrame) {
    AddClick(SoundRepeatingType::NoRepeating);
    _manager.Play(SoundIds::Click);
    _manager.Play(SoundIds::Click);
    _manager.Play(SoundIds::Click, 0.5f);

    Stage::Run(0.6f);
    // The two immediate plays count as one. The third starts half a second later, while the first
    // is still sounding, which makes two.
    EXPECT_EQ(Source().PlayingScales().size(), 2u);
}

TEST_F(Sounds, StoppingCancelsDelayedPlays) {
    AddClick(SoundRepeatingType::Default);
    _manager.Play(SoundIds::Click, 0.3f);
    // The delayed play has not started yet, so Stop has to reach the waiting request and not just
    // a sounding source.
    _manager.Stop(SoundIds::Click);

    Stage::Run(0.5f);
    EXPECT_FALSE(Source().IsPlaying());
}

TEST_F(Sounds, MusicFadesFromWhereItIsAndStopsAtSilence) {
    _manager.AddToLibrary(
        {.Id = "TownTheme", .ClipName = "second", .Type = SoundType::Music, .Volume = 0.5f, .Loop = true});
    _manager.SetMuteMusic(true);
    SoundModel* theme = _manager.GetModel(SoundIds::TownTheme);
    theme->SetFadeVolume(0, theme->Volume, 100);
    _manager.Play(theme);
    // A muted source still plays and fades, as the volumes below show.
    EXPECT_TRUE(Source().IsMuted());
    Stage::Step(0.1f);
    EXPECT_EQ(Source().Volume(), 0.5f);

    theme->SetFadeVolume(0, 0.8f, 2);
    _manager.Play(theme);
    // The new fade names 0 as its start, yet the source stays at 0.5 right after Play: a running
    // source fades from its present volume and does not jump.
    EXPECT_EQ(Source().Volume(), 0.5f);
    Stage::Run(3);
    EXPECT_EQ(Source().Volume(), 0.8f);
    EXPECT_TRUE(Source().IsPlaying());

    theme->SetFadeVolume(0, 2);
    _manager.Play(theme);
    Stage::Run(3);
    // The theme loops and would not end by itself; reaching silence is what stops it.
    EXPECT_FALSE(Source().IsPlaying());
}

TEST_F(Sounds, EachMuteSilencesWhatItShouldOnTheDevice) {
    const auto output = OpenDiskDevice();
    // The levels 1000 and 100 add up to 1100 when both sound, so a single number tells which of
    // them is heard. The tick does not loop and lasts two seconds, longer than the six listens of
    // 0.12 together.
    Resources::Mount(Resources::MemorySource({{"hum.wav", SteadyWav(0.2f, 1000)}, {"tick.wav", SteadyWav(2, 100)}}));
    _manager.AddToLibrary({.Id = "TownTheme", .ClipName = "hum", .Type = SoundType::Music, .Loop = true});
    _manager.AddToLibrary({.Id = "Click", .ClipName = "tick", .OneShot = true});
    _manager.Play(SoundIds::TownTheme);
    _manager.Play(SoundIds::Click);

    const auto heard = [&](bool muteSounds, bool muteMusic, bool muteSfx) {
        _manager.SetMuteSounds(muteSounds);
        _manager.SetMuteMusic(muteMusic);
        _manager.SetMuteSfx(muteSfx);
        return LevelsHeardNext(output, 0.12f);
    };
    EXPECT_THAT(heard(false, false, false), ElementsAre(1100));
    EXPECT_THAT(heard(false, false, true), ElementsAre(1000));
    EXPECT_THAT(heard(false, true, false), ElementsAre(100));
    EXPECT_THAT(heard(false, true, true), ElementsAre(0));
    // This one mute silences music and effects alike, with the other two off.
    EXPECT_THAT(heard(true, false, false), ElementsAre(0));
    // Both come back without being played again, so muting did not stop them.
    EXPECT_THAT(heard(false, false, false), ElementsAre(1100));
    CloseDiskDevice();
}

// A clip that cannot be had is an error at every call that wants it. A name the library lacks is a warning and a
// silent stand-in of that name, which still takes a source of its own, as every model played does, so that stopping it
// stops what plays there.
TEST_F(Sounds, WhatIsMissingOrDamagedIsLoggedAndPlaysNothing) {
    _manager.AddToLibrary({.Id = "Block", .ClipName = "absent"});
    _manager.AddToLibrary({.Id = "Line", .ClipName = "noise"});
    _manager.AddToLibraryWithBundleId({.Id = "CryptexWin", .ClipName = "win"}, "offer");
    // Five lines are expected from these four texts, since Block is asked for twice and fails each
    // time.
    const ExpectedErrors errors{"no template", "Clip not loaded by name: absent", "Clip not loaded by name: noise",
                                "Audio clip: win can't be loaded for bundle: offer"};

    for (const auto id :
         {SoundIds::None, SoundIds::Arma, SoundIds::Block, SoundIds::Block, SoundIds::Line, SoundIds::Freeze})
        _manager.Play(id);
    _manager.PlayForBundle("offer", OfferSoundId::CryptexWin);
    _manager.PlayForBundle("offer", OfferSoundId::CryptexOpen);
    _manager.PlayForBundle("none", OfferSoundId::CryptexOpen);
    EXPECT_EQ(errors.Lines().size(), 5u);

    const SoundModel* freeze = _manager.GetModel(SoundIds::Freeze);
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->Id, "Freeze");
    EXPECT_EQ(freeze->ClipName, "");
    EXPECT_EQ(freeze->Type, SoundType::Sfx);
    EXPECT_EQ(_manager.GetModel(SoundIds::None), nullptr);
    EXPECT_EQ(_manager.GetBundleModel("none", OfferSoundId::CryptexOpen), nullptr);
    ASSERT_NE(_manager.GetBundleModel("offer", OfferSoundId::CryptexOpen), nullptr);

    std::vector<std::string> names;
    for (const SoundSource& source : _manager.Sources()) {
        EXPECT_FALSE(source.Audio.IsPlaying()) << source.Id();
        names.push_back(source.Id());
    }
    // The empty name is the music source, untouched here. Block took over the unnamed effect
    // source and later names got new ones; None and Arma never got as far as claiming one.
    EXPECT_THAT(names, ElementsAre("", "Block", "Line", "Freeze", "CryptexWin", "CryptexOpen"));
}

TEST_F(Sounds, EachSoundKeepsTheSourceItFirstClaimed) {
    AddClick(SoundRepeatingType::Default);
    _manager.AddToLibrary({.Id = "Line", .ClipName = "second", .OneShot = true});
    // Gives a valid clip for whatever bundle and name are asked for, so both bundle sounds below
    // can play.
    _manager.SetBundleClips([](const std::string&, const std::string&) { return std::optional(SteadyWav(1)); });
    _manager.AddToLibraryWithBundleId({.Id = "CryptexWin", .ClipName = "win", .Type = SoundType::Music}, "tune");
    _manager.AddToLibraryWithBundleId({.Id = "CryptexWin", .ClipName = "win", .OneShot = true}, "ping");
    const auto names = [&] {
        // Holds copies of type and name, so a result does not depend on sources added later.
        std::vector<std::pair<SoundType, std::string>> named;
        for (const SoundSource& source : _manager.Sources()) named.emplace_back(source.Type, source.Id());
        return named;
    };
    EXPECT_THAT(names(), ElementsAre(Pair(SoundType::Music, ""), Pair(SoundType::Sfx, "")));

    // The first effect takes the unnamed effect source, the first music the unnamed music one; music and an effect of
    // one name never share.
    _manager.Play(SoundIds::Click);
    _manager.Play(SoundIds::Line);
    _manager.Play(SoundIds::Click);
    _manager.PlayForBundle("tune", OfferSoundId::CryptexWin);
    _manager.PlayForBundle("ping", OfferSoundId::CryptexWin);
    // The second play of Click adds no source. CryptexWin appears twice, once as music from "tune"
    // and once as an effect from "ping".
    EXPECT_THAT(names(), ElementsAre(Pair(SoundType::Music, "CryptexWin"), Pair(SoundType::Sfx, "Click"),
                                     Pair(SoundType::Sfx, "Line"), Pair(SoundType::Sfx, "CryptexWin")));

    // Stopping one sound leaves the others playing.
    _manager.Stop(SoundIds::Click);
    // The places follow the list just checked: 1 is Click, 2 is Line and 0 is the music.
    EXPECT_FALSE(_manager.Sources()[1].Audio.IsPlaying());
    EXPECT_TRUE(_manager.Sources()[2].Audio.IsPlaying());
    EXPECT_TRUE(_manager.Sources()[0].Audio.IsPlaying());
}

}  // namespace
}  // namespace Kavro
