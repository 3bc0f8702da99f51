/*
 * Runs a queue of animations on each track and hands the front one to the clip layer of the same
 * index. Each frame the tracks advance first and are then posed together. A queue that has been
 * filled never runs empty again, since the front is removed only when another waits behind it.
 */
#include "platform/motion/Figure.h"

#include "platform/base/Clock.h"
#include "platform/templates/Template.h"

namespace Kavro {

KAVRO_COMPONENT(Figure);

void Figure::Awake() {
    ClipPlayer::Awake();
    for (size_t track = 0; track < _tracks.size(); ++track) {
        if (const Clip* clip = DefaultClip(track)) SetAnimation(track, {clip->name, clip->loop});
    }
}

void Figure::SetAnimation(size_t track, FigureAnimation animation) {
    _tracks.at(track).wait = animation.delay;
    _tracks[track].queue = {std::move(animation)};
    PlayFront(track);
    Pose();
}

void Figure::AddAnimation(size_t track, FigureAnimation animation) {
    if (_tracks.at(track).queue.empty()) return SetAnimation(track, std::move(animation));
    _tracks[track].queue.push_back(std::move(animation));
}

void Figure::PlayFront(size_t track) {
    // Static because the layer keeps a pointer to the clip after this call returns.
    static const Clip Nothing;
    const FigureAnimation& animation = _tracks[track].queue.front();
    const Clip* clip = _set->Find(animation.name);
    Begin(track, clip ? clip : &Nothing, animation.loop);
    _layers[track].speed = animation.timeScale;
}

void Figure::LateUpdate() {
    for (size_t track = 0; track < _tracks.size(); ++track) {
        if (!_tracks[track].queue.empty()) AdvanceTrack(track);
    }
    Pose();
}

void Figure::AdvanceTrack(size_t track) {
    auto& [queue, wait] = _tracks[track];
    if (wait > 0) {
        wait -= Time.deltaTime * Speed();
        return;
    }

    const Playback& playback = _layers[track];
    const bool hadEnded = playback.reachedEnd && !(playback.loop && playback.clip->length > 0);
    // Copied, because the callback may call SetAnimation(), which replaces the queue that holds
    // it.
    const Callback<> completed = queue.front().completed;
    Advance(track, Time.deltaTime);
    if (playback.reachedEnd && !hadEnded) completed();

    if (queue.size() < 2 || playback.fresh) return;
    const float delay = queue[1].delay;
    // With a clip of length 1, a delay of 0.4 switches at 0.4 and a delay of -0.2 at 0.8.
    if (playback.time >= (delay > 0 ? delay : playback.clip->length + delay)) {
        queue.pop_front();
        PlayFront(track);
    }
}

}  // namespace Kavro
