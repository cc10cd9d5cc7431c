// Helpers shared by the serialization tests: fixture files, the table schemas the Mono
// fixture program declares, and running that program when Mono is installed.
#pragma once

#include "Platform/Serialization/TableSchema.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SerializationTest {
std::string FixturePath(const std::string& name); // tests/fixtures/nrbf/<name>
std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Every fixture base name (without extension).
const std::vector<std::string>& FixtureNames();
// The schema of a record class short name ("ShopData"), as the fixture program declares it.
TableSchema SchemaFor(const std::string& recordShortName);
// "ShopData_Large" -> "ShopData".
std::string RecordOf(const std::string& fixtureName);

// True when mono and mcs are installed.
bool HaveMono();
// Compiles the fixture program once per process; the path of the built program, or empty.
std::string FixtureProgram();
// Runs "mono <program> dump <file>"; its standard output, or false.
bool MonoDump(const std::string& file, std::string& json);
std::string TempDir();
} // namespace SerializationTest
