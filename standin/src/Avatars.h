#pragma once

#include <string>

// Sender avatars as PNG: notification icons must decode without an SVG image plugin.
namespace demo {

// /avatars/<key>.png for a sender name; the key is a hash, so any name gives a safe path.
std::string avatarPath(const std::string& name);
// Any hex key draws a picture; its colour follows from the key.
std::string avatarPng(const std::string& key);

} // namespace demo
