/*
 * Shows one shared text bubble beside a point and closes it on a press. ShowTooltip stores the
 * text, point and side and parks the bubble away from its place. A real-time timer then lets
 * RefitBubble size it to the text, and when Update's countdown ends, Place moves it beside the
 * point and allows closing. Sizing has to precede placing, because the on-screen correction reads
 * the bubble's size.
 */
#include "ui/widgets/PopupTooltip.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/LanguageManager.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/WidgetHooks.h"

#include <vector>

thread_local PopupTooltip* PopupTooltip::sharedPopupTooltip = nullptr;

namespace {

constexpr float kPointerDepth = 10;
constexpr std::string_view kTitleOpen = "<b><color=#221607>";
constexpr std::string_view kTitleClose = "</color></b>";

// Empty parts are kept: "a  b" split at spaces gives "a", "" and "b", and an empty text gives one
// empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  while (true) {
    size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(from));
      return parts;
    }
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

// The pivot is the point of the bubble that lands on the target, and the offset then pushes it
// away. For TOP the middle of the bottom edge sits one gap above the point.
struct Placement {
  Vec2 pivot;
  Vec2 offset;  // in gaps
};

Placement PlacementFor(EnumTooltipPosition side) {
  switch (side) {
    case EnumTooltipPosition::TOP: return {{0.5f, 0}, {0, 1}};
    case EnumTooltipPosition::BOTTOM: return {{0.5f, 1}, {0, -1}};
    case EnumTooltipPosition::LEFT: return {{1, 0.5f}, {-1, 0}};
    case EnumTooltipPosition::RIGHT: return {{0, 0.5f}, {1, 0}};
  }
  return {{0.5f, 0}, {0, 1}};
}

}  // namespace

// Breaks each line after every kWordsPerLine words, counting afresh on each line; doubled spaces
// count as empty words. The first line becomes a bold coloured title only when another line
// follows, so "Feature Locked\nUnlocked at level 5" gets a title and a one-line text does not.
std::string PopupTooltip::WrapText(std::string_view text) {
  const std::vector<std::string_view> lines = Split(text, '\n');
  std::string wrapped;
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) wrapped += '\n';
    std::string line;
    const std::vector<std::string_view> words = Split(lines[l], ' ');
    for (size_t w = 0; w < words.size(); ++w) {
      if (w > 0) line += w % kWordsPerLine == 0 ? '\n' : ' ';
      line += words[w];
    }
    if (l == 0 && lines.size() > 1) {
      wrapped += kTitleOpen;
      wrapped += line;
      wrapped += kTitleClose;
    } else {
      wrapped += line;
    }
  }
  return wrapped;
}

void PopupTooltip::Awake() {
  if (sharedPopupTooltip != nullptr && sharedPopupTooltip != this) Log::Debug("a second tooltip replaces the shared one");
  sharedPopupTooltip = this;
}

void PopupTooltip::OnDestroy() {
  // A tooltip that has been replaced must not clear the pointer to its successor.
  if (sharedPopupTooltip == this) sharedPopupTooltip = nullptr;
}

float PopupTooltip::WorldUnit() const {
  const bool onCanvas = GetNode() != nullptr && GetNode()->GetInParent<Canvas>() != nullptr;
  return onCanvas ? ScreenFit::ScreenUnitsPerWorldUnit(ScreenFit::CurrentScreenSize()) : 1.0f;
}

Vec3 PopupTooltip::PointerWorldPosition() const {
  Engine* engine = Engine::Shared();
  if (engine == nullptr) return {};
  const Input& input = engine->input;
  const bool onCanvas = GetNode() != nullptr && GetNode()->GetInParent<Canvas>() != nullptr;
  // On a canvas, screen positions serve as world positions, so the pointer needs no camera and
  // only z comes from the node.
  if (onCanvas) return {input.PointerPosition(), GetNode()->Position().z};
  if (const Camera* camera = input.MainCamera()) {
    return camera->ScreenToWorldPoint(input.PointerPosition(), kPointerDepth, input.ScreenSize());
  }
  return {input.PointerPosition(), kPointerDepth};
}

void PopupTooltip::ShowTooltip(std::string_view text) { ShowTooltip(text, PointerWorldPosition(), EnumTooltipPosition::TOP); }

void PopupTooltip::ShowTooltip(std::string_view text, Vec3 worldPosition) {
  ShowTooltip(text, worldPosition, EnumTooltipPosition::TOP);
}

void PopupTooltip::ShowTooltip(std::string_view text, Vec3 worldPosition, EnumTooltipPosition side) {
  Node* node = GetNode();
  if (node == nullptr) return;
  // The tooltip cannot be closed until Place has run, so an early press, such as the one that
  // opened it, does not hide it.
  canclose = false;
  node->SetActive(true);
  // The root is reset before the bubble is parked: the bubble is its child, and moving the root
  // afterwards would shift it.
  node->SetLocalPosition({0, 0, 0});
  node->SetAsLastSibling();
  node->SetLocalScale(1);
  ExtensionMethod::ScaleTo(node, 1.0f, kPopSeconds);
  if (TextTooltip != nullptr) TextTooltip->text = WrapText(text);
  sizeFitterOn = false;
  storedPost = worldPosition;
  storedAdjust = side;
  if (bg != nullptr) bg->GetNode()->SetPosition(kParked * WorldUnit());
  timeDelay = kCloseAfter;
  // Showing again while a refit is pending restarts both waits, so an old timer cannot size the
  // bubble early.
  CancelInvoke("Refit");
  // kRefitAfter has to be shorter than kCloseAfter, or Place would work with the previous size.
  // The real clock keeps this wait in step with the unscaled countdown in Update.
  Invoke(
      "Refit", kRefitAfter,
      [this] {
        sizeFitterOn = true;
        RefitBubble();
      },
      Clock::Real);
}

void PopupTooltip::ShowLockTooltip(int level, Vec3 worldPosition) {
  ShowTooltip("Feature Locked\nUnlocked at level " + std::to_string(level), worldPosition, EnumTooltipPosition::BOTTOM);
  // This pop scales the bubble while ShowTooltip's scales the root, so the two do not write the
  // same scale.
  if (bg != nullptr) ExtensionMethod::ScaleRebound(bg->GetNode(), kLockPop, kLockPopSeconds);
}

void PopupTooltip::RefitBubble() {
  if (!sizeFitterOn || bg == nullptr || TextTooltip == nullptr) return;
  const Vec2 text = WidgetHooks::MeasureText(*TextTooltip);
  // Padding counts on both sides: a text 200 wide with padding 10 gives a bubble 220 wide.
  bg->sizeDelta = text + padding * 2;
}

void PopupTooltip::Update(float dt) {
  // Zero means hidden or already placed, so Place runs once per showing.
  if (timeDelay <= 0) return;
  Engine* engine = Engine::Shared();
  timeDelay -= engine != nullptr ? engine->time.UnscaledDeltaTime() : dt;
  if (timeDelay <= 0) Place();
}

void PopupTooltip::Place() {
  timeDelay = 0;
  if (bg != nullptr) {
    const Placement placement = PlacementFor(storedAdjust);
    // The pivot is set before the position and before KeepOnScreen, since the bubble's local rect
    // depends on it.
    bg->pivot = placement.pivot;
    const float gap = kGap * WorldUnit();
    bg->GetNode()->SetPosition(storedPost + Vec3{placement.offset.x * gap, placement.offset.y * gap, 0});
    KeepOnScreen();
  }
  // Set even without a bubble, so the tooltip can still be dismissed.
  canclose = true;
}

namespace {
// How far to move the span [low, high] so that it lies within [0, limit]; a
// span wider than the limit is centred on it.
float ShiftInto(float low, float high, float limit) {
  // Tested first because no shift could bring both edges inside. With limit 1000, [0, 1200] moves
  // by -100 to [-100, 1100], while [-20, 180] moves by 20 and [900, 1100] by -100.
  if (high - low > limit) return (limit - (high - low)) * 0.5f - low;
  if (low < 0) return -low;
  if (high > limit) return limit - high;
  return 0;
}
}  // namespace

void PopupTooltip::KeepOnScreen() {
  Node* node = GetNode();
  // Off a canvas, positions are not in screen units, so comparing them with the screen size would
  // be meaningless.
  if (bg == nullptr || node == nullptr || node->GetInParent<Canvas>() == nullptr) return;
  Node* bubble = bg->GetNode();
  // The bubble's resting size: a pop running on it does not push it about.
  const Vec3 scale = bubble->Parent() != nullptr ? bubble->Parent()->LossyScale() : Vec3{1, 1, 1};
  const Rect local = bg->LocalRect();
  const Vec3 at = bubble->Position();
  const Vec2 low{at.x + local.x * scale.x, at.y + local.y * scale.y};
  const Vec2 high{low.x + local.width * scale.x, low.y + local.height * scale.y};
  const Vec2 screen = ScreenFit::CurrentScreenSize();
  const Vec3 shift{ShiftInto(low.x, high.x, screen.x), ShiftInto(low.y, high.y, screen.y), 0};
  if (shift.x != 0 || shift.y != 0) bubble->SetPosition(at + shift);
}

void PopupTooltip::HidePopup() {
  // Both the timer and the countdown are stopped, so neither sizes nor places the bubble after it
  // is hidden.
  CancelInvoke("Refit");
  timeDelay = 0;
  canclose = false;
  if (Node* node = GetNode()) node->SetActive(false);
}

void PopupTooltip::ButtonClick(std::string_view what) {
  if (what == "PopupTooltip" && canclose) HidePopup();
}

bool SimpleTooltipButton::OnPointerDown(const PointerEvent&) {
  PopupTooltip* tooltip = PopupTooltip::sharedPopupTooltip;
  if (tooltip == nullptr) return true;
  tooltip->ShowTooltip(LanguageManager::GetString(stringTooltip), tooltip->PointerWorldPosition(), tooltipPost);
  return true;
}

// Builds the tooltip under the canvas and leaves it hidden until ShowTooltip activates it. The
// root covers its parent, so a press anywhere on it can close the tooltip. The returned pointer
// belongs to the root node and is valid only while that lives; a null canvas gives null.
PopupTooltip* BuildPopupTooltip(Node* canvas) {
  if (canvas == nullptr) return nullptr;
  Node* root = canvas->CreateChild("PopupTooltip");
  root->Add<RectTransform>()->StretchOverParent();
  root->Add<UIImage>()->color = Color::Clear();  // catches the press that closes it
  auto* button = root->Add<GenericButtonBehaviour>();
  button->clickOnMouseUp = false;
  button->disableScaleAnimation = true;

  Node* bubble = root->CreateChild("bg");
  auto* bubbleRect = bubble->Add<RectTransform>();
  // A starting size only; RefitBubble replaces it on each showing.
  bubbleRect->sizeDelta = {240, 80};
  bubble->Add<UIImage>()->sprite = "UI/Panel";

  Node* label = bubble->CreateChild("TextTooltip");
  label->Add<RectTransform>()->StretchOverParent();
  auto* text = label->Add<UIText>();
  text->fontSize = 22;
  text->color = Color::FromBytes(34, 22, 7);
  text->raycastTarget = false;

  auto* tooltip = root->Add<PopupTooltip>();
  tooltip->bg = bubbleRect;
  tooltip->TextTooltip = text;
  root->SetActive(false);
  return tooltip;
}
