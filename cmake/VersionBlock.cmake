# The editor's version block and the JSON library's licence notice, generated at configure time.
# The block is compiled into every executable given to zab_embed_version_block, in the ELF
# section that FileVersion reads back from the file.
include_guard(GLOBAL)

# Kept in the cache so that zab_embed_version_block works from any folder.
set(ZAB_VERSION_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated CACHE INTERNAL "")

# Four parts, as version numbers of executables are shown.
set(ZAB_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
if(NOT "${PROJECT_VERSION_TWEAK}" STREQUAL "")
  set(ZAB_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
endif()
set(ZAB_FILE_VERSION "${ZAB_FILE_VERSION}" CACHE INTERNAL "")
set(ZAB_COMPANY_NAME "ORVANE")
set(ZAB_LEGAL_COPYRIGHT "Copyright (C) 2024 ORVANE. All rights reserved." CACHE INTERNAL "")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_block.cpp.in ${ZAB_VERSION_GENERATED_DIR}/version_block.cpp @ONLY)

# The notice exactly as the installed header carries it: its first comment block.
file(READ ${PICOJSON_INCLUDE_DIR}/picojson.h ZAB_PICOJSON_HEAD LIMIT 8192)
string(FIND "${ZAB_PICOJSON_HEAD}" "/*" notice_begin)
string(FIND "${ZAB_PICOJSON_HEAD}" "*/" notice_end)
if(notice_begin LESS 0 OR notice_end LESS notice_begin)
  message(FATAL_ERROR "picojson.h carries no licence comment at its top")
endif()
math(EXPR notice_begin "${notice_begin} + 2")
math(EXPR notice_length "${notice_end} - ${notice_begin}")
string(SUBSTRING "${ZAB_PICOJSON_HEAD}" ${notice_begin} ${notice_length} ZAB_PICOJSON_NOTICE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/picojson_notice.cpp.in ${ZAB_VERSION_GENERATED_DIR}/picojson_notice.cpp @ONLY)
target_sources(zab_app PRIVATE ${ZAB_VERSION_GENERATED_DIR}/picojson_notice.cpp)

# Executables are linked whole, unlike the objects of a static library, so the block goes there.
function(zab_embed_version_block target)
  target_sources(${target} PRIVATE ${ZAB_VERSION_GENERATED_DIR}/version_block.cpp)
  target_compile_definitions(${target} PRIVATE ZAB_FILE_VERSION="${ZAB_FILE_VERSION}"
    ZAB_LEGAL_COPYRIGHT="${ZAB_LEGAL_COPYRIGHT}")
endfunction()

if(TARGET AddressBookEditor)
  zab_embed_version_block(AddressBookEditor)
endif()
