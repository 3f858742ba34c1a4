/*
 * Creates, advances and retires tweens for nodes and materials. The static creation functions go
 * through SharedTweenManager: they drop the tween of the same kind on the same target, take a
 * record from the pool and store the start value. Advance then walks ArrayListTween; Run writes
 * interpolated values until the time exceeds the duration, and Finish writes the end value or
 * starts a follow-up tween. While a pass is running, removal only marks records, and Compact
 * recycles them once the outermost pass ends, so indexes and record references stay valid while
 * callbacks create or remove tweens.
 */
#include "ui/TweenManager.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"

#include <cmath>

thread_local TweenManager* TweenManager::SharedTweenManager = nullptr;

// Assigning a fresh record releases the callback with its captures and resets removed_ and
// arcReady_. Append sets just five fields and relies on the rest being at their defaults.
void TweenObject::Clear() { *this = TweenObject{}; }

namespace {

using Kind = TweenEnum;

// Where a fade writes its alpha: the material, else the sprite, else the
// image, else the text.
Color* FadeTarget(TweenObject& tween, Material* material) {
  if (material != nullptr) return &material->color;
  if (tween.AnimationSprite != nullptr) return &tween.AnimationSprite->color;
  if (tween.AnimationImage != nullptr) return &tween.AnimationImage->color;
  if (tween.AnimationText != nullptr) return &tween.AnimationText->color;
  return nullptr;
}

Color* ColorTarget(TweenObject& tween) { return FadeTarget(tween, nullptr); }

// Components the node lacks leave a null pointer, which FadeTarget passes over. With all three
// null the tween still runs its time and its callback but writes nothing.
void LookUpGraphics(TweenObject& tween, Node* node) {
  tween.AnimationSprite = node->Get<SpriteRenderer>();
  tween.AnimationImage = node->Get<UIImage>();
  tween.AnimationText = node->Get<UIText>();
}

// At t = 1 rounding can leave this slightly off the end, so Finish writes the stored end value
// itself.
Vec3 LerpVec(Vec3 start, Vec3 end, float t) { return start + (end - start) * t; }

Color LerpColor(Color start, Color end, float t) {
  return {start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t, start.b + (end.b - start.b) * t,
          start.a + (end.a - start.a) * t};
}

bool DrawsHalf() { return Random::Shared().Range(0, 100) < 50; }

}  // namespace

// Spherical interpolation along the shorter arc from the start rotation to the
// end rotation (as Quat::Slerp), with the arc worked out once per tween.
Quat TweenManager::ArcRotation(TweenObject& tween, float t) {
  if (!tween.arcReady_) {
    Quat a = Quat::FromEuler(tween.StartVariable);
    Quat b = Quat::FromEuler(tween.EndVariable);
    float cosAngle = Quat::Dot(a, b);
    // A quaternion and its negative are the same rotation, and a negative dot product means this
    // pair spans the longer arc. Flipping b turns a dot of -0.5 (120 degrees apart) into 0.5 (60
    // degrees).
    if (cosAngle < 0) {
      b = Quat{-b.x, -b.y, -b.z, -b.w};
      cosAngle = -cosAngle;
    }
    tween.arcStart_ = a;
    tween.arcEnd_ = b;
    // Above 0.9995 (less than about 0.032 radians apart) the sine is too small to divide by, and
    // rounding could push the cosine past 1, where acos gives NaN. An angle of 0 selects the plain
    // weights 1 - t and t below.
    tween.arcAngle_ = cosAngle > 0.9995f ? 0.0f : std::acos(cosAngle);
    tween.arcInvSin_ = tween.arcAngle_ > 0 ? 1.0f / std::sin(tween.arcAngle_) : 0.0f;
    tween.arcReady_ = true;
  }
  const Quat& a = tween.arcStart_;
  const Quat& b = tween.arcEnd_;
  float wa = 1 - t;
  float wb = t;
  if (tween.arcAngle_ > 0) {
    // With an arc of 60 degrees and t = 0.5 both weights are sin(30) / sin(60), about 0.577 rather
    // than 0.5.
    wa = std::sin(wa * tween.arcAngle_) * tween.arcInvSin_;
    wb = std::sin(wb * tween.arcAngle_) * tween.arcInvSin_;
  }
  // SetLocalRotation normalises.
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

TweenManager::TweenManager() { SharedTweenManager = this; }

TweenManager::~TweenManager() {
  // A newer manager may have taken the shared pointer already; destroying the older one must not
  // clear it.
  if (SharedTweenManager == this) SharedTweenManager = nullptr;
}

// --- creation --------------------------------------------------------------

TweenObject* TweenManager::CreateTween(Node* node, TweenEnum kind, Vec3 target, float duration, float delay,
                                       Callback callback) {
  // Callers that adjust fields on the returned record must check for null first.
  if (SharedTweenManager == nullptr || node == nullptr) {
    Log::Debug("tween: no {} for a tween of kind {}", node ? "tween manager" : "node", static_cast<int>(kind));
    return nullptr;
  }
  return SharedTweenManager->NewNodeTween(node, kind, target, duration, delay, std::move(callback));
}

TweenObject* TweenManager::CreateTween(Node* node, TweenEnum kind, float duration) {
  return CreateTween(node, kind, Vec3{0, 0, 0}, duration, 0, nullptr);
}

TweenObject* TweenManager::CreateTween(Node* node, TweenEnum kind, Vec3 target, float duration,
                                       Callback callback) {
  return CreateTween(node, kind, target, duration, 0, std::move(callback));
}

TweenObject* TweenManager::CreateTween(Node* node, TweenEnum kind, Vec2 target, float duration,
                                       Callback callback) {
  // A target of (2, 3) becomes (2, 3, 2) for the two scale kinds and (2, 3, 1) for the others.
  float z = (kind == Kind::SCALE || kind == Kind::SCALE_REBOUND) ? target.x : 1.0f;
  return CreateTween(node, kind, Vec3{target.x, target.y, z}, duration, 0, std::move(callback));
}

TweenObject* TweenManager::CreateTween(const std::shared_ptr<Material>& material, TweenEnum kind, Vec3 target,
                                       float duration, Callback callback) {
  if (SharedTweenManager == nullptr || material == nullptr) {
    Log::Debug("tween: no {} for a material tween", material ? "tween manager" : "material");
    return nullptr;
  }
  TweenManager& self = *SharedTweenManager;
  self.RemoveMatching(material.get(), kind);
  TweenObject* tween = self.Append(kind, duration, 0, std::move(callback));
  // AnimationObject stays empty, and that is how Advance and Run tell a material tween from a node
  // tween.
  tween->AnimationMaterial = material;
  tween->EndVariable = target;
  if (kind == Kind::FADE) tween->StartVariable.x = material->color.a;
  return tween;
}

// A colour has four components and does not fit the Vec3 start and end, so this path fills
// StartColor and EndColor instead of going through NewNodeTween.
void TweenManager::CreateTweenColor(Node* node, Color target, float duration, float delay, Callback callback) {
  if (SharedTweenManager == nullptr || node == nullptr) {
    Log::Debug("tween: no {} for a colour tween", node ? "tween manager" : "node");
    return;
  }
  TweenManager& self = *SharedTweenManager;
  self.RemoveMatching(node->Ref(), Kind::COLOR);
  TweenObject* tween = self.Append(Kind::COLOR, duration, delay, std::move(callback));
  tween->AnimationObject = node->Ref();
  tween->EndColor = target;
  LookUpGraphics(*tween, node);
  if (const Color* start = ColorTarget(*tween)) tween->StartColor = *start;
}

TweenObject* TweenManager::NewNodeTween(Node* node, TweenEnum kind, Vec3 target, float duration, float delay,
                                        Callback callback) {
  // This has to come before Append, or the new tween would match its own node and kind and be
  // removed. Finish also gets here during a pass, where the old tween is only marked.
  RemoveMatching(node->Ref(), kind);
  TweenObject* tween = Append(kind, duration, delay, std::move(callback));
  tween->AnimationObject = node->Ref();
  tween->EndVariable = target;

  // The start is what the node shows now, even when a delay comes first.
  switch (kind) {
    case Kind::MOVE:
    case Kind::MOVE_REBOUND:
    case Kind::CUSTOM_ATTACK_UNIT:
    case Kind::CUSTOM_ATTACK_UNIT_RETURN:
    // These two kinds act as timers: the position is recorded but Run and Finish never write it.
    case Kind::DISABLE:
    case Kind::ENABLE:
      tween->StartVariable = node->LocalPosition();
      break;
    case Kind::MOVEWORLD:
    case Kind::MOVEWORLD_REBOUND:
      tween->StartVariable = node->Position();
      break;
    case Kind::MOVEANCHOR:
      if (const RectTransform* rect = node->Get<RectTransform>()) {
        tween->StartVariable = Vec3{rect->AnchoredPosition(), 0};
      } else {
        // The tween is kept all the same, so its callback still runs after the duration.
        Log::Debug("tween: '{}' has no UI rectangle to move", node->Name());
      }
      break;
    case Kind::SCALE:
    case Kind::SCALE_REBOUND:
      tween->StartVariable = node->LocalScale();
      break;
    case Kind::ROTATE:
    case Kind::ROTATE_REBOUND:
      tween->StartVariable = node->EulerAngles();
      break;
    case Kind::FADE: {
      LookUpGraphics(*tween, node);
      const Color* start = ColorTarget(*tween);
      tween->StartVariable.x = start ? start->a : 0.0f;
      break;
    }
    case Kind::SHAKE: {
      // The target is a kick: each axis flips its sign on a draw below 50 of 100.
      Vec3 start = node->LocalPosition();
      float x = target.x;
      float y = target.y;
      if (DrawsHalf()) x = -x;
      if (DrawsHalf()) y = -y;
      tween->StartVariable = start;
      // From (2, 5, 0) with a kick of (0.3, 0.1) and only x flipped, the end is (1.7, 5.1, 0). Run
      // plays it backwards, from this end to the start.
      tween->EndVariable = Vec3{start.x + x, start.y + y, start.z};
      break;
    }
    // The colours are set by CreateTweenColor. A COLOR tween made through CreateTween has no
    // graphics looked up and writes nothing.
    case Kind::COLOR:
      break;
  }
  return tween;
}

TweenObject* TweenManager::Append(TweenEnum kind, float duration, float delay, Callback callback) {
  TweenObject* tween;
  if (free_.empty()) {
    // Each record is allocated on its own, so growing records_ never moves one that the list or a
    // caller points at.
    records_.push_back(std::make_unique<TweenObject>());
    tween = records_.back().get();
  } else {
    // Records in free_ were cleared before they were put there, by Remove or Compact.
    tween = free_.back();
    free_.pop_back();
  }
  tween->AnimationType = kind;
  tween->AnimationTime = duration;
  tween->animationDelay = delay;
  tween->currentTime = 0;
  tween->CallbackFunction = std::move(callback);
  ArrayListTween.push_back(tween);
  return tween;
}

// --- removal ---------------------------------------------------------------

void TweenManager::Remove(TweenObject* tween) {
  // Marking a tween twice in one pass would count it twice in removedInPass_ and make RunningCount
  // too low.
  if (tween->removed_) return;
  if (passDepth_ > 0) {
    // The pass walks the list by index: leave a hole, close it afterwards.
    tween->removed_ = true;
    // Releases the captured state now instead of at Compact.
    tween->CallbackFunction = nullptr;
    ++removedInPass_;
    return;
  }
  // No pass is using list indexes here, so the entry can be erased at once, keeping the others in
  // order.
  for (std::size_t i = ArrayListTween.size(); i-- > 0;) {
    if (ArrayListTween[i] == tween) {
      ArrayListTween.erase(ArrayListTween.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  tween->Clear();
  // From here on the next Append may hand this record out again, so older pointers to it are
  // stale.
  free_.push_back(tween);
}

void TweenManager::RemoveMatching(const NodeRef& node, TweenEnum kind) {
  // Walking down from the end keeps the remaining indexes right when Remove erases entry i.
  for (std::size_t i = ArrayListTween.size(); i-- > 0;) {
    TweenObject* tween = ArrayListTween[i];
    if (!tween->removed_ && tween->AnimationType == kind && tween->AnimationObject == node) Remove(tween);
  }
}

void TweenManager::RemoveMatching(const Material* material, TweenEnum kind) {
  for (std::size_t i = ArrayListTween.size(); i-- > 0;) {
    TweenObject* tween = ArrayListTween[i];
    // Node tweens hold an empty weak_ptr, which counts as expired, so they are skipped here.
    if (!tween->removed_ && tween->AnimationType == kind && !tween->AnimationMaterial.expired() &&
        tween->AnimationMaterial.lock().get() == material) {
      Remove(tween);
    }
  }
}

void TweenManager::RemoveAllTween() {
  if (SharedTweenManager == nullptr) return;
  TweenManager& self = *SharedTweenManager;
  // Called from a callback, this only marks the tweens; the running pass then skips them and
  // Compact recycles them.
  for (std::size_t i = self.ArrayListTween.size(); i-- > 0;) self.Remove(self.ArrayListTween[i]);
}

void TweenManager::RemoveAllTween(Node* node) {
  if (SharedTweenManager == nullptr || node == nullptr) return;
  TweenManager& self = *SharedTweenManager;
  NodeRef ref = node->Ref();
  for (std::size_t i = self.ArrayListTween.size(); i-- > 0;) {
    TweenObject* tween = self.ArrayListTween[i];
    if (!tween->removed_ && tween->AnimationObject == ref) self.Remove(tween);
  }
}

// Slides the kept tweens forward in place, so [A, removed, B] becomes [A, B] and the oldest-first
// order holds. It shifts indexes, so it must not run while a pass is walking the list.
void TweenManager::Compact() {
  std::size_t kept = 0;
  for (TweenObject* tween : ArrayListTween) {
    if (tween->removed_) {
      tween->Clear();
      free_.push_back(tween);
    } else {
      ArrayListTween[kept++] = tween;
    }
  }
  ArrayListTween.resize(kept);
  removedInPass_ = 0;
}

int TweenManager::RunningCount() const {
  // Every tween that left during a pass is counted in removedInPass_.
  return static_cast<int>(ArrayListTween.size()) - removedInPass_;
}

// --- the frame ---------------------------------------------------------------

void TweenManager::Advance(float dt) {
  // No game time passed (paused): nothing moves, nothing finishes.
  if (!(dt > 0)) return;
  // A depth rather than a flag, so an Advance called from a callback does not close the holes
  // under the outer pass.
  ++passDepth_;
  // Newest first; tweens appended during the pass sit past the starting
  // size and wait for the next frame.
  for (std::size_t i = ArrayListTween.size(); i-- > 0;) {
    // This refers to the record, not to the list slot, so it stays valid when a follow-up or
    // callback appends and the list reallocates.
    TweenObject& tween = *ArrayListTween[i];
    if (tween.removed_) continue;
    Node* node = tween.AnimationObject.Get();
    std::shared_ptr<Material> material;
    // The shared_ptr keeps the material alive through Finish, even if the callback drops its last
    // other owner.
    if (node == nullptr) material = tween.AnimationMaterial.lock();
    if (node == nullptr && material == nullptr) {
      // Its node or material is gone: it could never finish, so it goes
      // without its callback.
      Remove(&tween);
      continue;
    }
    // Overshoot is not carried into the running time. A delay of 0.05 with frames of 0.03 goes to
    // 0.02, then -0.01, and the tween first moves on the third frame.
    if (tween.animationDelay > 0) {
      tween.animationDelay -= dt;
      continue;
    }
    // The time is compared before it is advanced. A duration of 1.0 with frames of 0.4 runs at
    // 0.4, 0.8 and 1.2 (clamped), then finishes on the fourth frame; a zero duration still gets
    // one Run.
    if (tween.currentTime <= tween.AnimationTime) {
      Run(tween, node, material.get(), dt);
      continue;
    }
    // Marked by hand because Remove would discard the callback that Finish still needs. It must
    // happen before Finish, so that a removal made by the follow-up or the callback skips this
    // tween and does not count it again.
    tween.removed_ = true;
    ++removedInPass_;
    Finish(tween, node, material.get());
  }
  if (--passDepth_ == 0 && removedInPass_ > 0) Compact();
}

void TweenManager::Run(TweenObject& tween, Node* node, Material* material, float dt) {
  tween.currentTime += dt;
  // A zero duration jumps straight to the end (and never divides by zero).
  float t = tween.AnimationTime > 0 ? Clamp01(tween.currentTime / tween.AnimationTime) : 1.0f;
  Vec3 value = LerpVec(tween.StartVariable, tween.EndVariable, t);

  // No node means a material tween, and kinds other than FADE write nothing to a material.
  if (node == nullptr) {
    if (tween.AnimationType == Kind::FADE && material != nullptr) {
      material->color.a = tween.StartVariable.x + (tween.EndVariable.x - tween.StartVariable.x) * t;
    }
    return;
  }
  switch (tween.AnimationType) {
    case Kind::MOVE:
    case Kind::MOVE_REBOUND:
    case Kind::CUSTOM_ATTACK_UNIT:
    case Kind::CUSTOM_ATTACK_UNIT_RETURN:
      node->SetLocalPosition(value);
      break;
    case Kind::MOVEWORLD:
    case Kind::MOVEWORLD_REBOUND:
      node->SetPosition(value);
      break;
    case Kind::MOVEANCHOR:
      if (RectTransform* rect = node->Get<RectTransform>()) rect->SetAnchoredPosition(value.XY());
      break;
    case Kind::SCALE:
    case Kind::SCALE_REBOUND:
      node->SetLocalScale(value);
      break;
    case Kind::ROTATE:
    case Kind::ROTATE_REBOUND:
      // Blending quaternions takes the short way round: about one axis, 350 to 10 degrees turns 20
      // degrees through zero, where blending the angles would turn back through 340.
      node->SetLocalRotation(ArcRotation(tween, t));
      break;
    case Kind::FADE:
      // The material is null here, since Advance locks it only when there is no node, so the alpha
      // goes to the node's own graphic.
      if (Color* color = FadeTarget(tween, material)) {
        color->a = tween.StartVariable.x + (tween.EndVariable.x - tween.StartVariable.x) * t;
      }
      break;
    case Kind::SHAKE: {
      // From the kicked position straight back to the start.
      Vec3 back = LerpVec(tween.EndVariable, tween.StartVariable, t);
      node->SetLocalPosition(Vec3{back.x, back.y, tween.StartVariable.z});
      break;
    }
    case Kind::COLOR:
      if (Color* color = ColorTarget(tween)) *color = LerpColor(tween.StartColor, tween.EndColor, t);
      break;
    case Kind::DISABLE:
    case Kind::ENABLE:
      break;
  }
}

void TweenManager::Finish(TweenObject& tween, Node* node, Material* material) {
  Callback callback = std::move(tween.CallbackFunction);
  const Vec3 start = tween.StartVariable;
  const Vec3 end = tween.EndVariable;
  const float duration = tween.AnimationTime;
  // The side of the pull-back: +0.35 along x by default, -0.35 when reversed.
  const float pullBack = tween.isReversed ? -CustomUnitAttackPostX : CustomUnitAttackPostX;
  // A moved-from std::function is left in an unspecified state, so this flag, not the function,
  // tells whether the callback was passed on.
  bool handedOn = false;

  if (node == nullptr) {
    if (tween.AnimationType == Kind::FADE && material != nullptr) material->color.a = end.x;
  } else {
    switch (tween.AnimationType) {
      case Kind::MOVE:
        node->SetLocalPosition(end);
        break;
      case Kind::MOVEWORLD:
        node->SetPosition(end);
        break;
      case Kind::MOVEANCHOR:
        if (RectTransform* rect = node->Get<RectTransform>()) rect->SetAnchoredPosition(end.XY());
        break;
      case Kind::SCALE:
        node->SetLocalScale(end);
        break;
      case Kind::ROTATE:
        node->SetLocalRotation(Quat::FromEuler(end));
        break;
      case Kind::FADE:
        if (Color* color = FadeTarget(tween, material)) color->a = end.x;
        break;
      case Kind::SHAKE:
        node->SetLocalPosition(start);
        node->SetLocalRotation(Quat::Identity());
        break;
      case Kind::COLOR:
        if (Color* color = ColorTarget(tween)) *color = tween.EndColor;
        break;
      case Kind::MOVE_REBOUND:
        // The way back is an ordinary MOVE with the same duration, so 0.5 seconds there means
        // another 0.5 back. It starts from where the node is now and replaces a MOVE already
        // running on it.
        NewNodeTween(node, Kind::MOVE, start, duration, 0, std::move(callback));
        handedOn = true;
        break;
      case Kind::MOVEWORLD_REBOUND:
        NewNodeTween(node, Kind::MOVEWORLD, start, duration, 0, std::move(callback));
        handedOn = true;
        break;
      case Kind::ROTATE_REBOUND:
        NewNodeTween(node, Kind::ROTATE, start, duration, 0, std::move(callback));
        handedOn = true;
        break;
      case Kind::SCALE_REBOUND: {
        // Back to unit scale unless a second target was given.
        const Vec3 second = tween.EndVariable_2;
        // Only x and y are tested, so a second target of (0, 0, 5) counts as none.
        Vec3 target = (second.x != 0 || second.y != 0) ? second : Vec3{1, 1, start.z};
        NewNodeTween(node, Kind::SCALE, target, duration, 0, std::move(callback));
        handedOn = true;
        break;
      }
      case Kind::CUSTOM_ATTACK_UNIT: {
        bool reversed = tween.isReversed;
        // A lunge that started at x = 2 and lasted 0.36 seconds pulls back to 2.35, or 1.65 when
        // reversed, in 0.2 seconds.
        TweenObject* back = NewNodeTween(node, Kind::CUSTOM_ATTACK_UNIT_RETURN,
                                         Vec3{start.x + pullBack, start.y, 1}, duration / 1.8f, 0,
                                         std::move(callback));
        // The return phase works out pullBack from its own record. Without the flag a reversed
        // lunge would end at 1.65 - 0.35 = 1.3 instead of back at 2.
        back->isReversed = reversed;
        handedOn = true;
        break;
      }
      case Kind::CUSTOM_ATTACK_UNIT_RETURN:
        // Back onto the lunge's start, as long as the pull-back took.
        NewNodeTween(node, Kind::MOVE, Vec3{end.x - pullBack, end.y, 1}, duration, 0, std::move(callback));
        handedOn = true;
        break;
      case Kind::DISABLE:
        node->SetActive(false);
        break;
      case Kind::ENABLE:
        node->SetActive(true);
        break;
    }
  }
  // Runs after the end value is written and the tween is marked removed, so the callback can start
  // the same kind on this node again. An empty function is skipped because calling one throws.
  if (!handedOn && callback) callback();
}
