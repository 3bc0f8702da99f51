// Pooled scene objects: the effects that play many times a move are made once and used again.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/view/BonusLightningHelper.h"
#include "platform/templates/Template.h"

namespace Kavro::Match3 {

class CacheOfReusableObjects;

// Its lifetime is renewed on every return, so a Handle to it, or a delay that it owns, never reaches its next user.
class ReusableObject : public Component {
public:
    void Initialize(std::weak_ptr<CacheOfReusableObjects> cache) { _cache = std::move(cache); }

    // Returning an inactive object is logged. One that is idle in its pool already stays there once, so that it
    // never has two users; any other goes back.
    void ReturnToCache();

private:
    std::weak_ptr<CacheOfReusableObjects> _cache;
};

// An effect: playing it restarts every animator and particle system in it.
// Attribute: tinted, the ids of the graphics that take the colour of what the effect is played for.
class ReusableFxBase : public ReusableObject {
public:
    void Play();

    void SetTint(Color tint);

    // Lends the image "ghost", if there is one, the picture of a view that is about to go.
    void Imitate(const Node& view);

protected:
    void Configure(const TemplateElement& element) override { element.Read("tinted", _tinted); }
    virtual void OnPlay() {}

private:
    std::vector<std::string> _tinted;
};

// An effect that returns by itself. Attributes: duration; whenTaken, to count it from the moment it is taken from
// its cache, for an effect that is shown without being played.
class ReusableFxTimed : public ReusableFxBase {
protected:
    void Configure(const TemplateElement& element) override;
    void OnEnable() override;
    void OnPlay() override;

private:
    void ReturnLater();

    float _duration = 1;
    bool _whenTaken = false;
};

// The idle instances of one template, first in, first out.
class CacheOfReusableObjects : public std::enable_shared_from_this<CacheOfReusableObjects> {
public:
    CacheOfReusableObjects(Template prefab, const std::string& path, Node& root);

    void FillCache(size_t targetCount);

    // Active, and transformed as in the template.
    ReusableObject& GetInstanceFromCache(Node* parent);
    void ReturnInstanceToCache(ReusableObject& instance);
    bool HoldsIdle(const ReusableObject& instance) const;

    // Destroys the idle instances; those in use are left alone.
    void Free();

private:
    Template _prefab;
    Handle<Node> _holder;
    std::deque<Handle<Node>> _idle;

    Vec2 _scale{1};
    float _rotation = 0;
    float _alpha = 1;
};

// A beam, one unit long along x, that is stretched between two points, with a bolt along it.
class FxPointToPointBeam : public ReusableFxBase {
public:
    void Play(Vec3 start, Vec3 end);
    void Stop() { ReturnToCache(); }

private:
    Ref<Node> _beam{this, "beam"};
    Ref<BonusLightningHelper> _bolt{this, "bolt"};
    Ref<Node> _impact{this, "impact"};
};

}  // namespace Kavro::Match3
