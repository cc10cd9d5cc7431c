// The two upgrade groups the menu sells and the profile's ad offers are kept for.
#pragma once

enum class EUpgradeGroupType { FireRate = 0, Damage = 1 };
