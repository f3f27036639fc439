# The translations built into the programs: every po/LANG.po becomes a string
# of one generated source file, so the desktop programs, the tools and the
# browser build all carry the same catalogues without files to find. The
# build configures again when a catalogue changes.
function(mq_catalogue_source var)
  file(GLOB catalogues CONFIGURE_DEPENDS ${MQ_ROOT}/po/*.po)
  list(SORT catalogues)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${catalogues})
  set(entries "")
  foreach(po ${catalogues})
    get_filename_component(code ${po} NAME_WE)
    file(READ ${po} text)
    # The programs need no entry of the desktop entry or the software centre
    # alone, and no comment but the flags ("#, fuzzy"): those entries, the
    # places, the translators' notes and the obsolete entries stay out.
    string(REGEX REPLACE "\n#: packaging/[^\n]*(\n[^\n]+)*" "" text "${text}")
    string(REGEX REPLACE "(^|\n)#[:.~| ][^\n]*" "" text "${text}")
    string(APPEND entries "    {\"${code}\", R\"mq_po(${text})mq_po\"},\n")
  endforeach()
  list(LENGTH catalogues count)
  set(out ${CMAKE_BINARY_DIR}/generated/builtin_catalogues.cpp)
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT
"// Made by the build from po/*.po (cmake/catalogues.cmake): do not edit.
#include \"text/builtin_catalogues.h\"

namespace mq {

const BuiltInCatalogue BuiltInCatalogues[] = {
@entries@};
const std::size_t BuiltInCatalogueCount = @count@;

}  // namespace mq
")
  set(${var} ${out} PARENT_SCOPE)
endfunction()
