# Header-only libraries from the host's Debian packages, each an INTERFACE
# target whose include folder, in the build tree, holds only what is copied
# from the host's: a cross build (MinGW, Emscripten) that were given the
# host's /usr/include would find the host's C and C++ headers there too.
#   target: the target made; name: its cache entry, D88EXTRACT_<name>_DIR;
#   header: the header found; copied: what is copied from the folder it is
#   found in (a file or a folder); package: the Debian package that has it.
function(d88_host_headers target name header copied package)
  find_path(D88EXTRACT_${name}_DIR ${header} PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT D88EXTRACT_${name}_DIR)
    message(FATAL_ERROR "${header} not found (Debian: ${package})")
  endif()
  set(include ${CMAKE_BINARY_DIR}/host-headers/${target})
  file(COPY ${D88EXTRACT_${name}_DIR}/${copied} DESTINATION ${include})
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${include})
endfunction()
