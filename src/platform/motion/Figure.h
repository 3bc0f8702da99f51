// A skeletal figure: a tree of sprites whose clips code plays and queues on tracks. Later tracks lie over earlier ones.
#pragma once

#include <deque>

#include "platform/motion/ClipPlayer.h"

namespace Kavro {

struct FigureAnimation {
    std::string name;
    bool loop = false;
    // For the first of a track, the wait before it plays. For a queued one, the time from the start of the one before
    // it; 0 or less counts back from that one's end.
    float delay = 0;
    float timeScale = 1;
    // Each time it reaches its end; an unknown animation ends at once.
    Callback<> completed = {};
};

class Figure : public ClipPlayer {
public:
    // Replaces all that the track plays and has queued.
    void SetAnimation(size_t track, FigureAnimation animation);
    void SetAnimation(std::string name, bool loop) { SetAnimation(0, {std::move(name), loop}); }
    void AddAnimation(size_t track, FigureAnimation animation);

protected:
    void Awake() override;

private:
    struct Track {
        std::deque<FigureAnimation> queue;  // the front one is playing
        float wait = 0;
    };

    void LateUpdate() override;
    void PlayFront(size_t track);
    void AdvanceTrack(size_t track);

    std::array<Track, ClipSet::MaxLayers> _tracks;
};

}  // namespace Kavro
