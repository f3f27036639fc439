// The browser page's own texts (its buttons, their hints, its status line)
// in the language in use, from the same catalogues as the program's.
#pragma once

#include <string>

namespace mq {

// {"lang":"de","texts":{"Full screen":"Vollbild",...}}: each English text of
// the page with its translation, for the page to show and keep.
std::string pageTextsJson();

}  // namespace mq
