#pragma once
// Scenes in a page's address: the panel's entries as the fragment of the
// page's address (after the '#'), which a browser keeps to itself, so that a
// link to the page on any static host opens a scene, the same picture to
// the bit as the scene's file (SceneFile.h). Version 1, one line:
//
//   v=1&left=-300&right=300&bottom=-300&horizontal=20&vertical=30
//      &weights=100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100
//
// Members are name=value, separated by '&', each given once, in any order;
// every one is needed and no other is read. The names stand as written; each
// value is percent-encoded UTF-8 (RFC 3986), which is decoded exactly: '+'
// is a plus, never a space, and a '%' stands only before two hexadecimal
// digits. The edges are the texts typed, as in a file, any Unicode text an
// edit holds; written, every byte of them but the unreserved characters
// (letters, digits, "-._~") is encoded, so that "-300" and "1e-5" stay
// readable and '&', '#', '%', '=' and spaces cannot end a member. The angles
// and the weights are whole numbers in decimal, within the spin edits'
// ranges (SceneFile.h's rules, so that an address holds exactly what a file
// can); "weights" holds the sixteen weights row by row, weights[i][j] of a
// file the (4i + j + 1)th, separated by ','.

#include "app/SceneFile.h"
#include "core/SceneParameters.h"

#include <QString>

#include <optional>

inline constexpr int kSceneAddressVersion = 1;

// The fragment, without the '#', that holds entries SceneProblem lets through.
QString SceneFragment(const ParameterEntries &entries);

// The entries a fragment holds, without its '#'; the error says what is
// wrong, in words that follow "... cannot be read: ".
SceneReading ParseSceneFragment(const QString &fragment);

// The scene in a page's address; none where the address has no fragment or
// an empty one. The error says that the address holds it and what is wrong.
std::optional<SceneReading> ReadSceneAddress(const QString &address);

// The page's address with the entries as its fragment, in place of the one
// it had: the link that opens the page with that scene.
QString SceneLink(const QString &pageAddress, const ParameterEntries &entries);
