// The catalogues built into the programs: the text of each po/LANG.po, made
// into a source file by the build (cmake/catalogues.cmake).
#pragma once

#include <cstddef>
#include <string_view>

namespace mq {

struct BuiltInCatalogue {
    std::string_view code;  // "de"
    std::string_view po;    // the .po file's text
};

extern const BuiltInCatalogue BuiltInCatalogues[];
extern const std::size_t BuiltInCatalogueCount;

}  // namespace mq
