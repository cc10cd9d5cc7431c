// Paths and names of the table assets. Only ConfigLoadPath is used at run time; the others
// name where the authoring tool reads and writes.
#pragma once

class ConfigConst {
public:
    ConfigConst() = delete;
    static constexpr const char* ConfigLoadPath = "Config/{0}"; // {0}: the record class's short name
    static constexpr const char* DestinationPath = "Assets/Resources/Config/";
    static constexpr const char* ExcelPath = "Assets/Excel";
    static constexpr const char* ConfigScriptPath = "Assets/Scripts/Config/";
    static constexpr const char* Namespace = "Config.{0}";
};
