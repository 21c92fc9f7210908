#pragma once
// The game's classes by name (vornik/Classes.h): the entities and scenes
// under their own names ("Player", "PlayScene"), the classes of statics
// ("XBOX_GAMEPAD", the embedded assets, "lime.AssetData").

/// Adds the game's classes to the engine's registry; later calls do nothing.
/// The program's start-up calls it before anything else.
void registerGameClasses();
