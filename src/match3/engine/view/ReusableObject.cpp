/*
 * Recycles scene objects through a queue of idle instances per template. An object leaves the
 * front of the queue with its template's look restored, is used, and comes back through
 * ReturnToCache to the end. The pool's inactive holder node is the parent of whatever is idle, and
 * that parent is also how a second return is recognised. Timed effects start their own return,
 * either when taken or when played.
 */
#include "match3/engine/view/ReusableObject.h"

#include <cmath>

#include "core/log/GameLogger.h"
#include "platform/draw/Image.h"
#include "platform/motion/Animator.h"
#include "platform/motion/Particles.h"
#include "platform/scene/Routine.h"

namespace Kavro::Match3 {

KAVRO_COMPONENT(ReusableObject);
KAVRO_COMPONENT(ReusableFxBase);
KAVRO_COMPONENT(ReusableFxTimed);
KAVRO_COMPONENT(FxPointToPointBeam);

namespace {

constexpr size_t PoolGrowth = 2;

}  // namespace

// An inactive node usually means a second return, which is logged. It stops there if the pool is
// gone or already holds the object, since queueing it twice would hand it to two users. An object
// that was merely hidden goes back as usual. With no pool left, an active object is destroyed.
void ReusableObject::ReturnToCache() {
    Node& node = GetNode();
    const auto cache = _cache.lock();
    if (!node.IsActiveSelf()) {
        GameLogger::LogError(node.Name());
        if (!cache || cache->HoldsIdle(*this)) return;
    }

    Renew();
    if (cache) {
        cache->ReturnInstanceToCache(*this);
    } else {
        node.Destroy();
    }
}

void ReusableFxBase::Play() {
    for (Animator* animator : GetNode().GetAllInChildren<Animator>()) animator->Restart();
    for (Particles* particles : GetNode().GetAllInChildren<Particles>()) particles->Play();
    OnPlay();
}

void ReusableFxBase::SetTint(Color tint) {
    for (const std::string& id : _tinted) GetNode().ById(id).Require<Graphic>().SetColor(tint);
}

// Without a picture in the view the ghost is emptied, or a reused effect would show the one from
// its last use.
void ReusableFxBase::Imitate(const Node& view) {
    Node* ghost = GetNode().FindById("ghost");
    const Image* picture = view.GetInChildren<Image>();
    if (ghost) ghost->Require<Image>().SetSprite(picture ? picture->GetSprite() : Sprite());
}

void ReusableFxTimed::Configure(const TemplateElement& element) {
    ReusableFxBase::Configure(element);
    element.Read("duration", _duration);
    element.Read("whenTaken", _whenTaken);
}

// The flag picks one of two moments for the timer, here or in OnPlay, so one use does not start
// both.
void ReusableFxTimed::OnEnable() {
    ReusableFxBase::OnEnable();
    if (_whenTaken) ReturnLater();
}

void ReusableFxTimed::OnPlay() {
    if (!_whenTaken) ReturnLater();
}

void ReusableFxTimed::ReturnLater() {
    RunAfter(this, _duration, [this] { ReturnToCache(); });
}

CacheOfReusableObjects::CacheOfReusableObjects(Template prefab, const std::string& path, Node& root)
    : _prefab(std::move(prefab)), _holder(Node::Create("ReusableCache " + path, &root)) {
    _holder->SetActive(false);
}

// The look is read from a fresh instance, before any user can change it. A template without a
// reusable component is logged and given a plain effect, so that Require below succeeds.
void CacheOfReusableObjects::FillCache(size_t targetCount) {
    while (_idle.size() < targetCount) {
        Node& node = _prefab.Instantiate(_holder.Get());
        if (!node.Get<ReusableObject>()) {
            GameLogger::LogError("Try use caching for not reusable object: " + _prefab.Name());
            node.Add<ReusableFxBase>();
        }
        _scale = node.Scale();
        _rotation = node.Rotation();
        _alpha = node.Alpha();

        auto& instance = node.Require<ReusableObject>();
        instance.Initialize(weak_from_this());
        ReturnInstanceToCache(instance);
    }
}

// Users fade, turn and scale instances freely, so those values are put back here. Activation comes
// last, so that OnEnable finds the object in its final place and look.
ReusableObject& CacheOfReusableObjects::GetInstanceFromCache(Node* parent) {
    if (_idle.empty()) FillCache(PoolGrowth);

    Node& node = *_idle.front();
    _idle.pop_front();

    node.SetScale(_scale);
    node.SetRotation(_rotation);
    node.SetAlpha(_alpha);
    node.SetParent(parent);
    node.SetActive(true);
    return node.Require<ReusableObject>();
}

void CacheOfReusableObjects::ReturnInstanceToCache(ReusableObject& instance) {
    Node& node = instance.GetNode();
    node.SetActive(false);
    node.SetParent(_holder.Get());
    node.SetPosition(Vec2(0));
    node.SetZ(0);
    _idle.emplace_back(node);
}

bool CacheOfReusableObjects::HoldsIdle(const ReusableObject& instance) const {
    return instance.GetNode().Parent() == _holder.Get();
}

// Objects in use hang under other parents, so they are not destroyed here.
void CacheOfReusableObjects::Free() {
    _idle.clear();
    if (_holder) _holder->DestroyChildren();
}

// The parts lie along the node's own x axis, so turning the node aims them all. From (0, 0) to (3,
// 4) the length is 5 and the angle about 53 degrees. Depth comes from the start alone.
void FxPointToPointBeam::Play(Vec3 start, Vec3 end) {
    const Vec2 way = end - start;
    const float length = glm::length(way);

    GetNode().SetWorldPosition(start);
    GetNode().SetRotation(std::atan2(way.y, way.x) * RadToDeg);
    _beam->SetScale({length, 1});
    _bolt->SetEndPos({length, 0});
    _impact->SetPosition({length, 0});
    ReusableFxBase::Play();
}

}  // namespace Kavro::Match3
