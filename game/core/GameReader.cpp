/*
 * Hands a scene file name straight to the engine's scene reader.
 */
#include "game/core/GameReader.h"

#include "engine/scenefile/SceneReader.h"

engine::Node* GameReader::getNodeFile(const std::string& fileName) { return engine::SceneReader::createNode(fileName); }
