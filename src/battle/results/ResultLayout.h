#pragma once
// The node trees of the three popups: panels, texts, stars and buttons, in
// design pixels of the battle's interface canvas (1280 x 720), each popup
// stretched over the canvas, built hidden with its fields wired. Each
// returns the popup behaviour.
class Node;
class PopupLose;
class PopupPause;
class PopupWin;

namespace ResultLayout {
PopupWin* BuildPopupWin(Node& canvas);
PopupLose* BuildPopupLose(Node& canvas);
PopupPause* BuildPopupPause(Node& canvas);
}  // namespace ResultLayout
