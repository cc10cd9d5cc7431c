// The schemas of the game's seven tables, field for field as the game's record classes
// (src/Config) persist them. The game's loader checks every asset against its own
// classes, so a drift between the two shows up as a failing table test.
#pragma once

#include "Platform/Serialization/TableSchema.h"

#include <string_view>
#include <vector>

const std::vector<TableSchema>& GameTableSchemas();
// The schema whose record short name is `name` ("ShopData"), or nullptr.
const TableSchema* FindGameTableSchema(std::string_view name);
