// What a roulette prize pays: coins, or a shop item of the kind won nowhere else.
#pragma once

enum class EAwardType { Coin = 0, Skin = 1 };
