# The tool given a UTF-8 file name on its command line, as a shell gives it: the name reaches the
# file system as itself and comes back on standard output as the same bytes, with "\n" alone.
# Under an emulator (a Windows build under Wine) the names are given as Windows writes them:
# a drive letter and backslashes.
#   -DCLI=path -DLEVEL=path -DDIR=path [-DEMULATOR="wine|..."]
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(name "Cañón ☃")
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
file(COPY_FILE "${LEVEL}" "${DIR}/${name}.cubrik")
set(in "${DIR}/${name}.cubrik")
set(out "${DIR}/${name}.rdl")
if(emulator)
  string(REPLACE "/" "\\" in "Z:${in}")
  string(REPLACE "/" "\\" out "Z:${out}")
endif()
execute_process(COMMAND ${emulator} "${CLI}" export "${in}" --rdl "${out}"
                RESULT_VARIABLE code OUTPUT_VARIABLE printed ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\nerror output:\n${err}")
endif()
if(NOT printed STREQUAL "${out}\n")
  message(FATAL_ERROR "printed '${printed}', expected '${out}\\n'")
endif()
if(NOT EXISTS "${DIR}/${name}.rdl")
  file(GLOB made "${DIR}/*")
  message(FATAL_ERROR "${DIR}/${name}.rdl wasn't written; the folder holds: ${made}")
endif()
