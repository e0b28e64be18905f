# Stages the build's programs and data folder for the Windows zip and setup,
# the programs without their debugging information and the licence as
# LICENSE.txt, and writes the setup's file lists: what install_files.nsh
# puts in place, uninstall_files.nsh removes again, so the two cannot drift
# apart.
# Arguments: -DBIN_DIR=<bin folder> -DLICENSE_FILE=<LICENSE> -DOUT_DIR=<folder>
#            -DSTRIP=<the cross toolchain's strip>

function(nsis_text out path)
  string(FIND "${path}" "\"" quote)
  if(NOT quote EQUAL -1)
    message(FATAL_ERROR "a quote in a file name: ${path}")
  endif()
  string(REPLACE "$" "$$" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The programs, the data folder and the licence: nothing else of bin/.
set(files brelo_chess.exe brelo_uci.exe)
file(GLOB_RECURSE data RELATIVE ${BIN_DIR} ${BIN_DIR}/data/*)
list(SORT data)
list(APPEND files ${data})
set(stage ${OUT_DIR}/stage)
file(REMOVE_RECURSE ${stage})
foreach(f IN LISTS files)
  if(NOT EXISTS ${BIN_DIR}/${f})
    message(FATAL_ERROR "missing ${BIN_DIR}/${f}: build the programs first")
  endif()
  get_filename_component(dir ${stage}/${f} DIRECTORY)
  file(COPY ${BIN_DIR}/${f} DESTINATION ${dir})
  if(f MATCHES "\\.exe$" OR f STREQUAL "data/app.so")
    execute_process(COMMAND ${STRIP} ${stage}/${f} RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR "cannot strip ${stage}/${f}")
    endif()
  endif()
endforeach()

# Windows opens a .txt file, with Windows line ends even in older editors.
file(READ ${LICENSE_FILE} license)
string(REPLACE "\r\n" "\n" license "${license}")
string(REPLACE "\n" "\r\n" license "${license}")
file(WRITE ${stage}/LICENSE.txt "${license}")
nsis_text(license_source "${stage}/LICENSE.txt")

set(install "SetOutPath \"$INSTDIR\"\nFile \"${license_source}\"\n")
set(uninstall "Delete \"$INSTDIR\\LICENSE.txt\"\n")
set(folders "")
set(current "")
foreach(f IN LISTS files)
  get_filename_component(dir ${f} DIRECTORY)
  string(REPLACE "/" "\\" windows ${f})
  string(REPLACE "/" "\\" windows_dir "${dir}")
  nsis_text(windows "${windows}")
  nsis_text(windows_dir "${windows_dir}")
  nsis_text(source "${stage}/${f}")
  if(NOT dir STREQUAL current)
    set(current ${dir})
    if(dir STREQUAL "")
      string(APPEND install "SetOutPath \"$INSTDIR\"\n")
    else()
      string(APPEND install "SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
    endif()
  endif()
  string(APPEND install "File \"${source}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${windows}\"\n")
  # Every folder on the way, for the uninstaller to remove once empty.
  while(NOT dir STREQUAL "")
    list(APPEND folders "${dir}")
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
endforeach()

# Deepest folders first, so that each is empty when its turn comes.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(dir IN LISTS folders)
  string(REPLACE "/" "\\" windows_dir ${dir})
  nsis_text(windows_dir "${windows_dir}")
  string(APPEND uninstall "RMDir \"$INSTDIR\\${windows_dir}\"\n")
endforeach()

file(WRITE ${OUT_DIR}/install_files.nsh "${install}")
file(WRITE ${OUT_DIR}/uninstall_files.nsh "${uninstall}")
