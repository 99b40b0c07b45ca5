// Numbers typed into the panel's edit fields, read the way the fixed-field decoders read theirs.
#pragma once

#include "panel/ControlPanel.h"

#include <cstdint>

// Reads a %d-style number from the text of control id (at most 254 characters). Returns false
// and leaves target unchanged when the text holds no number.
bool ReadControlNumber(const ControlPanel& panel, int id, int32_t& target);

// Takes SnrOffset from a "Mod:" text; a text without a number keeps the earlier value.
void TakeSnrOffset(const wchar_t* text);
// The same from the panel's "Mod:" field.
void ReadSnrOffset(const ControlPanel& panel);
