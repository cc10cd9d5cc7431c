// One table source to its asset bytes, as `tablec build` does it; shared with the window's
// hot reload so both turn a CSV into the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TableCompile {

// The whole file; false when it cannot be read.
bool ReadFile(const std::filesystem::path& path, std::string& out);

// Compiles SRC_DIR/<Record>.csv into the bytes of Config/<Record>.bytes. False with a message
// that starts with the file and, where it applies, the line ("data/tables/ShopData.csv:7:3: ...").
bool Compile(const std::filesystem::path& csv, std::vector<uint8_t>& bytes, std::string& error);

// Writes only when the content changed (through a temporary file and a rename), so unchanged
// assets keep their time stamps.
bool WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace TableCompile
