// Forward declarations of the table store's classes.
#pragma once

namespace Config {
namespace Internal {
class ConfigDataBase;
// Without a default argument here, this declaration alone does not allow writing ConfigBase<>.
template <class T> class ConfigBase;
struct ConfigDataAttribute;
} // namespace Internal
// The underlying type must match the one in the enum's own header, or the two declarations would
// not compile together.
enum class EShopType : int;
enum class EShopTogType : int;
class ConstStringData;
class ConstStringDataConfig;
class TestConfigData;
class TestConfigDataConfig;
class DefaultModelData;
class DefaultModelDataConfig;
class PeopleData;
class PeopleDataConfig;
class ShopData;
class ShopDataConfig;
class SkillData;
class SkillDataConfig;
class StartRewardData;
class StartRewardDataConfig;
} // namespace Config
class ConfigManger;
class ConfigLoadTool;
class ConfigParse;
