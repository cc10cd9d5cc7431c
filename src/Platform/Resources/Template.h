// A parsed template (prefab) file: the object tree Resources::Instantiate builds from. Loaded
// and cached by Resources::LoadTemplate; its structure was checked when it was loaded.
#pragma once

#include <memory>
#include <string>

class Template {
public:
    struct Document; // the parsed file, private to Resources
    Template(std::string path, std::unique_ptr<Document> document);
    ~Template();
    Template(const Template&) = delete; // cached once per path
    Template& operator=(const Template&) = delete;

    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] const Document& document() const { return *_document; }

private:
    std::string _path;
    std::unique_ptr<Document> _document;
};
