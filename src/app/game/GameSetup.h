#pragma once
// The game's start-up, shared by the window and the screenshot run: the
// bindings of the managers this executable provides, the scenes, the game
// manager on the profile's directory, and the stage to start with.
#include <memory>
#include <string>
#include <string_view>

class BossManager;
class Engine;
class IAudioBackend;
class _Stage;

namespace GameSetup {

// The persistent-data directory: dataDirectory when given (created when
// missing), else the per-user one; the preference file is opened there.
// Returns the directory text, ending with '/'; "" when it cannot be used.
std::string UseDataDirectory(const std::string& dataDirectory);

// Binds the sound manager to this audio device (null: silent), the
// particle manager and the stage list's manager, gives the widgets the
// fonts' text sizes and the sprites' pixel sizes, and registers the battle
// scene and the stage list scene ("Scenes/SceneMain" until the main menu
// exists).
void Prepare(Engine& engine, IAudioBackend* audio);

// Creates the game manager on the data directory and runs its first frame,
// so every manager has started. Null when it did not start.
BossManager* StartManager(Engine& engine, const std::string& dataDirectory);

// "D-N" as dungeon and stage numbers; false unless both are whole numbers
// (dungeon 1 to 3, stage 1 to 99).
bool ParseStageText(std::string_view text, int* dungeon, int* number);

// The stage a run starts with: `stageText` when given, else the first
// stage, as a new player starts. The stage list's own record when it has
// one (so a win counts), otherwise a new stage kept in `own`. Null for an
// unknown stage.
_Stage* ChooseStage(const std::string& stageText, std::unique_ptr<_Stage>& own);

// A new player (level 1, no experience) goes straight into the first
// battle; anyone else starts on the stage list.
bool IsNewPlayer(const BossManager& manager);

}  // namespace GameSetup
