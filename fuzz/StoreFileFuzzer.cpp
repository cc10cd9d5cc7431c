// Fuzzes the store file's reader: arbitrary bytes through the strict decoder and the salvage
// of a damaged image; whatever decodes must encode to the same bytes and decode again.
#include "Platform/Storage/KeyValueFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KeyValueMap entries;
    std::string error;
    if (KeyValueFile::Decode(data, size, entries, error)) {
        // A good file is canonical: sorted unique keys, so encoding gives the bytes back.
        std::vector<uint8_t> again;
        KeyValueFile::Encode(entries, again);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    KeyValueMap salvaged;
    const size_t n = KeyValueFile::Salvage(data, size, salvaged);
    if (n != salvaged.size()) std::abort();
    std::vector<uint8_t> image;
    KeyValueFile::Encode(salvaged, image);
    KeyValueMap reread;
    if (!KeyValueFile::Decode(image.data(), image.size(), reread, error) || reread.size() != salvaged.size())
        std::abort();
    return 0;
}
