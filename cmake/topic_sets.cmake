# The ready-made topic sets built into the programs: the titles and word lists
# of content/ (English) and of every content/LANG/ (the set chosen for that
# language), as written in their sources, in one generated source file. The
# menu offers them in Topics and the browser's first visit starts from one.
function(mq_topic_set_source var)
  set(folders ${MQ_ROOT}/content)
  file(GLOB languages LIST_DIRECTORIES true CONFIGURE_DEPENDS ${MQ_ROOT}/content/*)
  list(SORT languages)
  foreach(f ${languages})
    if(IS_DIRECTORY ${f} AND EXISTS ${f}/titles.txt)
      list(APPEND folders ${f})
    endif()
  endforeach()
  set(entries "")
  foreach(folder ${folders})
    if(folder STREQUAL ${MQ_ROOT}/content)
      set(code en)
    else()
      get_filename_component(code ${folder} NAME)
    endif()
    set(texts "")
    foreach(name titles title0 title1 title2 title3 title4 title5 title6 title7)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/${name}.txt)
      file(READ ${folder}/${name}.txt text)
      string(APPEND texts "R\"mq_topics(${text})mq_topics\", ")
    endforeach()
    string(APPEND entries "    {\"${code}\", {${texts}}},\n")
  endforeach()
  list(LENGTH folders count)
  set(out ${CMAKE_BINARY_DIR}/generated/builtin_topics.cpp)
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT
"// Made by the build from content/ and content/LANG/ (cmake/topic_sets.cmake): do not edit.
#include \"data/topic_sets.h\"

namespace mq {

const BuiltInTopicSet BuiltInTopicSets[] = {
@entries@};
const std::size_t BuiltInTopicSetCount = @count@;

}  // namespace mq
")
  set(${var} ${out} PARENT_SCOPE)
endfunction()
