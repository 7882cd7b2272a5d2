# Reads list properties out of Android.bp so that the host build uses the
# device build's own sources and flags instead of a second copy of them.

# android_bp_list(<out-var> <module-name> <property>)
# Sets out-var to the strings of `property: [ ... ]` inside the module whose
# `name:` is module-name. Fails the configure step when either is missing.
function(android_bp_list out_var module property)
  file(READ "${PROJECT_SOURCE_DIR}/Android.bp" bp)
  # Drop line comments so that a commented-out entry never counts.
  string(REGEX REPLACE "//[^\n]*" "" bp "${bp}")
  string(FIND "${bp}" "name: \"${module}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Android.bp has no module named ${module}")
  endif()
  string(SUBSTRING "${bp}" ${at} -1 rest)
  # The module ends at the first closing brace at the start of a line.
  string(REGEX MATCH "^[^\n]*(\n[^}\n][^\n]*|\n)*" body "${rest}")
  string(REGEX MATCH "\n[ \t]*${property}:[ \t]*\\[[^]]*\\]" list "${body}")
  if(list STREQUAL "")
    message(FATAL_ERROR "Android.bp module ${module} has no ${property}")
  endif()
  string(REGEX MATCHALL "\"[^\"]*\"" quoted "${list}")
  set(items)
  foreach(q IN LISTS quoted)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" item "${q}")
    list(APPEND items "${item}")
  endforeach()
  set(${out_var} "${items}" PARENT_SCOPE)
endfunction()
