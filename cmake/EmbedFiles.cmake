# cmake -DINPUT_DIR=DIR -DOUTPUT=FILE.cpp -DNAMESPACE=NS -DFUNCTION=NAME -DHEADER=H -P EmbedFiles.cmake
#
# Writes a C++ source that holds every file of INPUT_DIR (not its subfolders)
# as bytes, for a program that serves them from its binary: NAMESPACE::FUNCTION()
# answers the list of {name, bytes}, sorted by name (declared in HEADER).
file(GLOB files RELATIVE "${INPUT_DIR}" "${INPUT_DIR}/*")
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name ${files})
  if(IS_DIRECTORY "${INPUT_DIR}/${name}")
    continue()
  endif()
  file(READ "${INPUT_DIR}/${name}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # A trailing zero keeps the array of an empty file from having no elements.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(([^,]*,){24})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "constexpr unsigned char kFile${index}[] = {\n    ${bytes}0};\n")
  string(APPEND entries "      {\"${name}\", std::string_view(reinterpret_cast<const char*>(kFile${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(content "// Made by cmake/EmbedFiles.cmake from ${INPUT_DIR}; not to be edited.
#include \"${HEADER}\"

namespace ${NAMESPACE} {
namespace {

${arrays}
}  // namespace

const std::vector<EmbeddedFile>& ${FUNCTION}() {
  static const std::vector<EmbeddedFile> files = {
${entries}  };
  return files;
}

}  // namespace ${NAMESPACE}
")
# Only a changed content is written, so an unchanged front end compiles nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
